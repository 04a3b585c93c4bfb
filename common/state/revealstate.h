#pragma once

#include "common/all/valuedata.h"
#include "common/game/cardlist.h"
#include "common/state/cancellablestatemachinestate.h"

#include <cstdint>
#include <string>

class Action;
class Card;
class PlayElement;
class Player;

// Reveals cards to one player, or to everybody, in a reveal dialog: the top,
// bottom or random cards of one of the player's piles, a whole pile, the
// cards down to the first one that meets a condition, or the single card the
// environment names as target, second target or origin. The revealing player
// may then choose one of the revealed cards, which is played at once;
// otherwise the revealed cards go back to the state below (kRevealedCards
// and the reveal id).
//
// Only the authority picks the cards: it tells every seat with a reveal
// command followed by a synch point, and the other seats wait for both.
// Each dialog has a reveal id in the game's registry, so that a later
// reveal can add cards to a dialog that is still open.
class RevealState : public CancellableStateMachineState
{
public:
    static constexpr int32_t kClassID = 255;
    // The game screen opens a reveal dialog, adds cards to an open one and
    // closes one.
    static constexpr int32_t kOpenRevealDisplayAction = 106;
    static constexpr int32_t kAddToRevealDisplayAction = 107;
    static constexpr int32_t kCloseRevealDisplayAction = 108;

    // Steps.
    enum Step : int32_t {
        kFinishedRevealState = 0,
        kChoosingRevealState = 1,
        kPlayingRevealState = 2,
        kClosingRevealState = 3,
        kCardsKnownRevealState = 4,
    };

    RevealState();
    explicit RevealState(StateMachine* machine);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    // False on a value it cannot read and on an id that names no player or
    // card.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "RevealState"; }

    bool enterState() override;
    // Shows the known cards and offers the choice, or hands them down.
    bool updateState() override;
    bool restoreState() override;
    bool leaveState() override;
    // The revealing player's button 1 ("close") ends the reveal; anything
    // else is refused.
    bool buttonPressed(int32_t playerID, int32_t buttonID) override;
    bool buttonPressedWithString(int32_t playerID, int32_t buttonID, const std::string& text) override;
    // The authority's synch point after its reveal command: the cards are
    // known. Taken only while a seat that is not the authority waits for it.
    bool synchPointReached(int32_t playerID) override;

    // The authority's revealed cards, appended; taken only while a seat that
    // is not the authority waits for them.
    bool setRevealedCards(const CardList& cards);

    int32_t getStep() const { return mState; }
    int32_t getRevealPlayerID() const { return mRevealPlayerID; }
    int32_t getRevealID() const { return mRevealID; }
    const CardList& getRevealedCards() const { return mRevealedCardList; }
    const IntegerList& getValidTargetIDs() const { return mValidTargetsIDs; }
    Card* getSelectedTarget() const { return mSelectedTarget; }

private:
    void readReturnValueMap();
    bool waitsForAuthority() const;
    // The authority's choice of cards.
    void pickCards(CardList& cards);
    void pickUntilMatch(PlayElement* area, CardList& cards);
    void announceToSeats(const CardList& cards);
    void showRevealedCards();
    void announceReveal();
    bool offerChoice();
    bool handCardsDown();
    bool playChosenCard(Card* card);
    bool closeWithoutChoice();
    void closeDialog();
    void shuffleDrawDeckWhenRevealed();
    bool closeOnButton(int32_t playerID);

    int32_t mRevealPlayerID = 0;
    Player* mRevealPlayer = nullptr;
    int32_t mPlayArea = 0;
    IntegerList mValidTargetsIDs;
    Card* mSelectedTarget = nullptr;
    int32_t mState = kFinishedRevealState;
    ValueData mValidTargetValueData;
    bool mRandom = false;
    int32_t mNumShown = 0;
    bool mGetTarget = true;
    bool mShowAll = false;
    bool mUntil = false;
    ValueData mUntilQuery;
    int32_t mCardDrawPosition = 1;
    CardList mRevealedCardList;
    int32_t mRevealID = 0;
    bool mCloseOnButton = true;
    bool mClosable = true;
};
