#pragma once

#include "common/all/valuedata.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

class PilePlayArea;
class Player;

// Draws cards from a pile of a player into that player's hand, for a draw
// command. Only the authority picks the cards: it takes them from the top of
// the pile, tells every seat which they are in a state-specific message and
// draws them itself; a seat that is not the authority waits for that message
// and then draws exactly the cards it lists. The cards move one per pass,
// each followed by the draw event; a pass that moves no card (the pile or the
// turn's draw limit cut the draw short) emits the no-draw event instead. At
// the end the drawing player is told the names of the cards drawn and every
// other player their number, and the count goes down to the state below.
class DrawCardState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 365;
    // The event emitted after each card drawn from the pile.
    static constexpr int32_t kCardDrawnEvent = 17;

    enum Step : int32_t {
        kGetCardsDrawCardState = 1,
        kDrawCardDrawCardState = 2,
        kDoneDrawCardState = 3,
    };

    // The state the component factory creates before a read.
    DrawCardState();
    explicit DrawCardState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    // Version 2 adds the number of cards drawn.
    int32_t getVersion() const override { return 2; }
    // A read stops with false at the first field that is missing.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "DrawCardState"; }

    // Takes the draw from the map on top of the return-value stack.
    bool enterState() override;
    // An emitted event is over: the next pass.
    bool restoreState() override;
    // Hands the number of cards drawn down.
    bool leaveState() override;
    // The authority's draw: value 1 the map {0: number asked, 1: limited},
    // value 2 the element ids of the cards. A seat that is not the authority
    // rests waiting for it; it takes the draw for the drawing player alone,
    // when the listed cards lie in the pile, each once, and are no more than
    // were asked for.
    bool stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second) override;

    // The event of a pass that moves no card, limited when the turn's draw
    // limit and not the pile cut the draw short; the game decides, the
    // platform emits 0.
    virtual int32_t getNoDrawEvent(bool limited) { return 0; }
    // Tells the players that a pass drew nothing; the platform says nothing.
    virtual void showNoDrawMessage(int32_t event) {}

    int32_t getDrawingPlayerID() const { return mDrawingPlayerID; }
    int32_t getOriginCardID() const { return mOriginCardID; }
    int32_t getNumberToDraw() const { return mNumberToDraw; }
    int32_t getDrawPosition() const { return mDrawPosition; }
    int32_t getStep() const { return mState; }
    const ValueData& getDrawnCards() const { return mDrawnCards; }
    int32_t getNextCard() const { return mNextCard; }
    bool isLimited() const { return mLimited; }
    int32_t getCardsDrawn() const { return mCardsDrawn; }

private:
    bool nextState();
    bool getCardsStep();
    bool drawCardStep();
    bool doneStep();
    // The pile drawn from, null when the player has none of that code.
    PilePlayArea* drawPile(Player* player) const;
    // The authority picks the cards, introduces them to the drawing player
    // and tells every seat.
    void chooseDrawnCards(PilePlayArea* pile);
    // Whether a seat waiting for the authority may take the draw; a refusal
    // is logged. The word comes from another seat: a draw for another
    // player, more cards than asked for, a card twice or one outside the
    // pile would move cards the authority never drew, and a malformed value
    // would fail an assertion in the network's handler.
    bool acceptsDraw(int32_t playerID, const ValueData* first, const ValueData* second);
    bool refuseDraw(const char* reason, int32_t value);
    // Emits the event of a pass for the drawing player.
    bool pushPassEvent(int32_t eventID, Player* player);
    // The drawing player reads the cards' names, the others their number.
    void announceDraw();

    int32_t mDrawingPlayerID = 0;
    int32_t mOriginCardID = 0;
    int32_t mNumberToDraw = 0;
    // The play-area code of the pile drawn from.
    int32_t mDrawPosition = 0;
    int32_t mState = 0;
    // Integer list of the element ids of the cards to draw, in drawing order,
    // once the draw is known.
    ValueData mDrawnCards;
    // Index into mDrawnCards of the next card to move.
    int32_t mNextCard = 0;
    bool mLimited = false;
    int32_t mCardsDrawn = 0;
};
