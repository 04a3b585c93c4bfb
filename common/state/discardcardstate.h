#pragma once

#include "common/all/valuedata.h"
#include "common/game/cardlist.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

class Card;
class PilePlayArea;

// Discards a number of cards from a pile of a player, from the top or at
// random. Only the authority chooses the cards: it discards one card a step,
// tells every seat which card it was (GameCommand_DiscardCard) and closes
// each step with a synch point, which it also takes itself. Every other side
// applies the reported discards and counts the synch points; a reported
// discard is taken only while it fits what the state asked for. The state
// ends once it has taken as many steps as cards were asked for, one step at
// least, and hands back how many cards were discarded.
class DiscardCardState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 330;
    // How often a random choice is made again to leave the card whose rule
    // discards out of it.
    static constexpr int32_t kMaxRandomRepeats = 1000;

    DiscardCardState();
    explicit DiscardCardState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 2; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "DiscardCardState"; }

    // Takes the parameters from the map on top of the return-value stack;
    // the authority takes the first step at once.
    bool enterState() override;
    // One step done; the last ends the state. With an event to emit, each
    // step lets the players answer it first.
    bool synchPointReached(int32_t playerID) override;
    // Ends the state after the last step, else the authority takes the next.
    bool restoreState() override;
    // Hands back the number of steps taken (kDiscardReturn).
    bool leaveState() override;

    // A discard the authority reports while this side waits in the state: it
    // may be applied when the card lies in the pile the state discards from
    // and no more cards than asked for have been reported; it then counts as
    // discarded. The authority takes no report. A refusal is logged.
    bool takeReportedDiscard(int32_t playerID, int32_t cardID);

    int32_t getPlayerID() const { return mPlayerID; }
    int32_t getOriginCardID() const { return mOriginCardID; }
    int32_t getDiscardReason() const { return mDiscardReason; }
    int32_t getNumCards() const { return mNumCards; }
    int32_t getPlayArea() const { return mPlayArea; }
    bool getRandom() const { return mRandom; }
    bool getCostEffect() const { return mCostEffect; }
    int32_t getEmittedEvent() const { return mEmittedEvent; }
    int32_t getNextCard() const { return mNextCard; }
    int32_t getCardsDiscarded() const { return mCardsDiscarded; }
    const IntegerList& getCardIDs() const { return mCardIDs; }

private:
    void readParameters();
    // The pile of the environment's acting player that the play area names;
    // null when there is none.
    PilePlayArea* sourcePile() const;
    // The authority's step: chooses the cards when none are chosen yet,
    // discards the step's card and closes the step with a synch point.
    void discardNextCard();
    void chooseCards();
    // Chooses again while the choice holds the origin card, as long as the
    // pile has more cards than are asked for.
    void chooseRandomCards(PilePlayArea& pile, const Card* origin, CardList& chosen);
    // Discards the card here and tells every seat.
    void discardAndReport(Card* card);

    int32_t mPlayerID = 0;
    int32_t mOriginCardID = 0;
    // 1 ordinary, 2 kill; carried and stored.
    int32_t mDiscardReason = 0;
    int32_t mNumCards = 0;
    // The pile's play-area code.
    int32_t mPlayArea = 0;
    bool mRandom = false;
    // The discarded cards pay a cost.
    bool mCostEffect = false;
    // Emitted at each step when not 0.
    int32_t mEmittedEvent = 0;
    // Steps taken; not stored.
    int32_t mNextCard = 0;
    // Cards discarded, here or as reported; not stored.
    int32_t mCardsDiscarded = 0;
    // The chosen cards, in pile or random order.
    IntegerList mCardIDs;
};
