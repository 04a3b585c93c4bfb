/*
 * Checks what happens to a card when it enters or leaves play, is attached, detached or discarded,
 * and when it takes a second element number. Cards that record their movement hooks show the order
 * in which a bearer and the cards it bears are sent away. Other effects are read from the display
 * actions, the installed actions, the general log and the game's element lookup. Queued actions
 * and log text pile up during setup, so tests that look for one particular effect drain them just
 * before the step they check.
 */
#include "rulescardfixture.h"

#include "common/game/containmenttype.h"
#include "testsupport/assertions.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The first two constants are display action types by which the tests pick their own actions out
// of the queue. The other two are the event and phase under which actions are installed and later
// collected, and both sides must use the same pair.
constexpr int32_t kAttachedAction = 114;
constexpr int32_t kCloneRemovedAction = 121;
constexpr int32_t kAnsweredEvent = 3;
constexpr int32_t kEveryPhase = 27;

// A card that notes every movement hook it is given ("<card>:<hook>:<element>")
// and goes where moveHook sends it, as the game layer's cards do. A card may
// also try to discard another card from its hook.
class RecordingCard : public Card
{
public:
    // The list is held by reference and has to exist whenever a hook runs. It belongs to the
    // fixture below and is destroyed before the members of the base classes, so a destructor of
    // this class must not write to it.
    explicit RecordingCard(std::vector<std::string>& moves) : mMoves(moves) {}

    bool moveHook(PlayElement* element, int32_t mode) override
    {
        // Noted before anything else happens, so the list shows the order in which the hooks were
        // entered, even if the hook goes on to discard another card.
        note("move", element, mode);
        if (mDiscardFromHook)
            mDiscardAnswers.push_back(mDiscardFromHook->moveToDiscardPile());
        // The card really has to move: later checks look at its container and expect the bearer to
        // be empty. The discard hook below only notes the call and leaves the card where it is.
        moveTo(element, kPlayAreaContainmentType);
        return true;
    }

    bool discardMoveHook(PlayElement* element, int32_t mode) override
    {
        note("discard", element, mode);
        return true;
    }

    // Null means that the hook tries no discard. Otherwise each call of moveHook adds one answer
    // to the list below.
    Card* mDiscardFromHook = nullptr;
    std::vector<bool> mDiscardAnswers;

private:
    // The mode follows as a fourth part: card 12 sent to element 5 with mode 2 gives
    // '12:move:5:2'.
    void note(const char* hook, const PlayElement* element, int32_t mode)
    {
        mMoves.push_back(std::to_string(getElementID()) + ":" + hook + ":" + std::to_string(element->getElementID()) +
                         ":" + std::to_string(mode));
    }

    std::vector<std::string>& mMoves;
};

class CardPlayStateTest : public RulesCardTest
{
protected:
    // A recording card of player 1, entered into the game.
    RecordingCard* addRecordingCard()
    {
        // Not deleted by the test: the card is entered into the game, which deletes the elements
        // it still holds when it is destroyed.
        auto* card = new RecordingCard(mMoves);
        card->addCardToGameForPlayer(&mGame, 1);
        return card;
    }

    // The bearer comes first. The card is put in place directly, so no hook is called and nothing
    // is noted in mMoves.
    static void bear(Card* bearer, Card* borne) { borne->moveTo(bearer, kBorneContainmentType); }

    int32_t discardPileID() const { return mPlayer->getPlayArea()->getDiscardPile()->getElementID(); }

    std::vector<std::string> mMoves;
};

TEST_F(CardPlayStateTest, EnteringPlayNotesTheTurnAndInstallsTheCardsActions)
{
    // The attribute is copied to the entered-play value only if it is above zero: a missing one, 0
    // and -2 write nothing, 3 is stored as 3.
    struct Case {
        bool hasAttribute;
        int32_t attribute;
        bool writesValue;
    };
    mGame.setTurnNumber(4);
    Action* action = addAction(9601, kAnsweredEvent, kEveryPhase);
    const int32_t scout = addDefinition(7, "Scout")->getArchetypeID();
    for (const Case& row : {Case{false, 0, false}, Case{true, 0, false}, Case{true, -2, false}, Case{true, 3, true}}) {
        SCOPED_TRACE(row.attribute);
        Card* card = addCard(scout);
        if (row.hasAttribute)
            card->setProperty(Card::kEnteredPlayAttributeKey, integerValue(row.attribute));
        // The action is put on the card while it is still out of play. Entering play then has to
        // make it known to the game, where the collection below looks for it.
        card->installAction(kAnsweredEvent, kEveryPhase, card, action, card->getElementID());

        EXPECT_TRUE(card->enterPlay(&mEnvironment));

        EXPECT_TRUE(card->isInPlay());
        ValueData value;
        ASSERT_TRUE(card->getProperty(Card::kTurnEnteredPlayKey, value));
        EXPECT_EQ(value.getValueAsInteger(), 4);
        // The answer of getProperty itself is the check: for the first three rows the property
        // must not exist at all, not merely be zero.
        EXPECT_EQ(card->getProperty(Card::kEnteredPlayValueKey, value), row.writesValue);
        if (row.writesValue) {
            EXPECT_EQ(value.getValueAsInteger(), 3);
        }
        InstalledActionList installed;
        mGame.collectInstalledActions(1, kEveryPhase, kAnsweredEvent, installed);
        // Searched for instead of compared as a whole, because the cards of the earlier rows are
        // still in play with the same action.
        EXPECT_NE(std::find(installed.begin(), installed.end(),
                            InstalledAction{card, action, card->getElementID()}),
                  installed.end());
        EXPECT_NE(mGame.generalLog().find("setting turn entered play on card " + std::to_string(card->getElementID())),
                  std::string::npos);
    }
    // A card without instance data can't enter play and stops at the assertion.
    EXPECT_HV_ASSERT(addCard(0)->enterPlay(&mEnvironment), "card->getInstanceData() != NULL");
}

TEST_F(CardPlayStateTest, LeavingPlayDropsModifiersAndTheCardsActions)
{
    Card* card = addCard(addDefinition(7, "Scout")->getArchetypeID());
    Action* action = addAction(9602, kAnsweredEvent, kEveryPhase);
    card->installAction(kAnsweredEvent, kEveryPhase, card, action, card->getElementID());
    card->enterPlay(&mEnvironment);
    // Ids are kept instead of pointers, because the modifiers are gone after the card has left
    // play and may only be looked up by number.
    const int32_t first = addNumberModifier(card, 40, 2)->getElementID();
    const int32_t second = addNumberModifier(card, 41, 5)->getElementID();
    mGame.generalLog(true);

    EXPECT_TRUE(card->leavePlay(nullptr));

    EXPECT_FALSE(card->isInPlay());
    EXPECT_EQ(mGame.getPlayElement(first), nullptr);
    EXPECT_EQ(mGame.getPlayElement(second), nullptr);
    std::vector<AttributeModifier*> left;
    // Looks from the side of the source as well: the card must no longer list a modifier that came
    // from it.
    card->collectModifiersFrom(mSource, left);
    EXPECT_TRUE(left.empty());
    InstalledActionList installed;
    mGame.collectInstalledActions(1, kEveryPhase, kAnsweredEvent, installed);
    EXPECT_TRUE(installed.empty());
    // The game was asked to drop the commands the card left behind.
    EXPECT_NE(mGame.generalLog().find("Game::removeCommandsFromCard " + std::to_string(card->getElementID())),
              std::string::npos);

    // Puts the card back by setting the flag alone, so that the confirming variant starts from a
    // card in play too.
    card->setInPlay(true);
    EXPECT_TRUE(card->leavePlayAndConfirm(nullptr));
    EXPECT_FALSE(card->isInPlay());
}

// The borne cards go first, the later collected one first, and the bearer
// itself last: through discardMoveHook when discarded, through moveHook when
// sent to the discard pile.
TEST_F(CardPlayStateTest, DiscardingSendsTheBorneCardsAheadLastCollectedFirst)
{
    // Both ways run through the same arrangement and differ only in the hook the bearer itself
    // gets. The borne cards are given moveHook in either case.
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved);
        mMoves.clear();
        RecordingCard* bearer = addRecordingCard();
        RecordingCard* first = addRecordingCard();
        RecordingCard* second = addRecordingCard();
        bear(bearer, first);
        bear(bearer, second);
        // A second level: this card is borne by a borne card. It has to go right before its own
        // bearer, which gives the order second, underFirst, first, bearer.
        RecordingCard* underFirst = addRecordingCard();
        bear(first, underFirst);

        EXPECT_TRUE(moved ? bearer->moveToDiscardPile() : bearer->discard(nullptr));

        const std::string pile = std::to_string(discardPileID()) + ":2";
        const auto id = [](const Card* card) { return std::to_string(card->getElementID()); };
        const std::vector<std::string> expected = {
            id(second) + ":move:" + pile,
            id(underFirst) + ":move:" + pile,
            id(first) + ":move:" + pile,
            id(bearer) + (moved ? ":move:" : ":discard:") + pile,
        };
        EXPECT_EQ(mMoves, expected);
        // Every card directly under the bearer has moved itself to the pile in its hook, so
        // nothing is left hanging on it.
        EXPECT_FALSE(bearer->hasContainedElements());
    }
}

TEST_F(CardPlayStateTest, ACardBeingDiscardedRefusesToBeSentAgain)
{
    RecordingCard* bearer = addRecordingCard();
    RecordingCard* borne = addRecordingCard();
    bear(bearer, borne);
    // While the bearer is being discarded, its borne card is sent first and tries from its hook to
    // discard the bearer once more.
    borne->mDiscardFromHook = bearer;

    EXPECT_TRUE(bearer->moveToDiscardPile());
    // The inner attempt is refused while the outer one succeeds. Two moves in all, one for each
    // card, show that the bearer was not sent twice.
    EXPECT_EQ(borne->mDiscardAnswers, std::vector<bool>{false});
    EXPECT_EQ(mMoves.size(), 2u);

    // Once discarded the card may be sent again.
    mMoves.clear();
    EXPECT_TRUE(bearer->moveToDiscardPile());
    // The borne card already left in the first round, so only the bearer's own move is noted.
    EXPECT_EQ(mMoves.size(), 1u);
}

TEST_F(CardPlayStateTest, DiscardingNeedsTheOwnersDiscardPile)
{
    // No player sits in seat 2, so the owner of this card can't be found and both ways of
    // discarding assert.
    Card* strangers = mGame.addCard(2);
    EXPECT_HV_ASSERT(strangers->moveToDiscardPile(), "player");
    EXPECT_HV_ASSERT(strangers->discard(nullptr), "player");
    // Seating the observer writes no command log here.
    mGame.setLoggingEnabled(false);
    mGame.addObserver(4);
    mGame.setLoggingEnabled(true);
    // The observer does exist as a player but has no discard pile, so here the second assertion is
    // the one that stops the discard.
    Card* observers = mGame.addCard(4);
    EXPECT_HV_ASSERT(observers->discard(nullptr), "discardPile");

    // A discard that fails on a borne card leaves the bearer free to be
    // discarded once the borne card's owner is there.
    RecordingCard* bearer = addRecordingCard();
    RecordingCard* borne = addRecordingCard();
    bear(bearer, borne);
    // Changing the owner after the card is borne makes the failure arise inside the bearer's
    // discard, when the bearer already counts as being discarded.
    borne->setPlayerID(2);
    EXPECT_HV_ASSERT(bearer->moveToDiscardPile(), "player");
    // The borne card fails before its hook is called, so nothing may be noted. If the bearer
    // stayed marked as being discarded, the second attempt below would be refused.
    EXPECT_TRUE(mMoves.empty());
    borne->setPlayerID(1);
    EXPECT_TRUE(bearer->moveToDiscardPile());
    EXPECT_EQ(mMoves.size(), 2u);
}

TEST_F(CardPlayStateTest, AttachingToAPlayAreaOnlyMovesTheCard)
{
    RecordingCard* card = addRecordingCard();
    // Without this, actions queued while the card was made could be taken for an effect of the
    // attachment.
    takeDisplayActions();
    EXPECT_TRUE(card->attachTo(mTurn->mBoard));
    EXPECT_EQ(mMoves, std::vector<std::string>{std::to_string(card->getElementID()) + ":move:" +
                                               std::to_string(mTurn->mBoard->getElementID()) + ":2"});
    EXPECT_TRUE(takeDisplayActions(kAttachedAction).empty());
}

TEST_F(CardPlayStateTest, AttachingToACardMakesTheCardBorneByIt)
{
    mGame.setGameID(5);
    Card* card = addCardInPlay();
    Card* formerBearer = addCardInPlay();
    Card* bearer = addCardInPlay();
    takeDisplayActions();

    ASSERT_TRUE(card->attachTo(formerBearer));
    auto attached = takeDisplayActions(kAttachedAction);
    ASSERT_EQ(attached.size(), 1u);
    // The arguments are the game id, the card, the container it left, the container it went to,
    // and 1. The card came from the board, so the board is the third.
    const std::vector<int32_t> expected = {5, card->getElementID(), mTurn->mBoard->getElementID(),
                                           formerBearer->getElementID(), 1};
    ASSERT_EQ(attached[0]->getNumArgs(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(attached[0]->getArg(i).getValueAsInteger(), expected[i]) << i;
    EXPECT_EQ(card->getContainingElement(), formerBearer);
    EXPECT_EQ(card->getCurrentContainmentType(), kBorneContainmentType);

    // Moving on to another bearer takes back what the card gave the former.
    AttributeModifier* given = newModifier(40, integerValue(2), kStaticAttributeModifierType, card);
    formerBearer->addModifier(40, given, &mEnvironment);
    // The number is noted before the move because the modifier no longer exists afterwards.
    const int32_t givenID = given->getElementID();
    const int32_t keptID = addNumberModifier(formerBearer, 40, 3)->getElementID();
    mGame.generalLog(true);
    ASSERT_TRUE(card->attachTo(bearer));
    attached = takeDisplayActions(kAttachedAction);
    ASSERT_EQ(attached.size(), 1u);
    // The container left is now the former bearer and no longer the board, which shows that the
    // argument is taken before the card moves.
    EXPECT_EQ(attached[0]->getArg(2).getValueAsInteger(), formerBearer->getElementID());
    EXPECT_EQ(card->getContainingElement(), bearer);
    EXPECT_FALSE(formerBearer->hasContainedElements());
    EXPECT_EQ(mGame.getPlayElement(givenID), nullptr);
    EXPECT_NE(mGame.getPlayElement(keptID), nullptr);
    EXPECT_NE(mGame.generalLog().find("DOING ATTACHTO"), std::string::npos);
    // The commands the card installed while borne by the former bearer go too.
    EXPECT_NE(mGame.generalLog().find("Game::removeCommandsFromCard " + std::to_string(card->getElementID())),
              std::string::npos);
}

TEST_F(CardPlayStateTest, DetachingTakesTheModifiersBackAndDiscardsTheCard)
{
    RecordingCard* card = addRecordingCard();
    Card* bearer = addCardInPlay();
    bear(bearer, card);
    // As when moving to another bearer, a modifier from the card itself is set beside one from
    // another source, to show that detaching takes back just the card's own.
    AttributeModifier* given = newModifier(40, integerValue(2), kStaticAttributeModifierType, card);
    bearer->addModifier(40, given, &mEnvironment);
    const int32_t givenID = given->getElementID();
    const int32_t keptID = addNumberModifier(bearer, 40, 3)->getElementID();

    EXPECT_TRUE(card->detachFrom(bearer));

    EXPECT_EQ(mGame.getPlayElement(givenID), nullptr);
    EXPECT_NE(mGame.getPlayElement(keptID), nullptr);
    EXPECT_EQ(mMoves, std::vector<std::string>{std::to_string(card->getElementID()) + ":move:" +
                                               std::to_string(discardPileID()) + ":2"});
    // The discard goes through moveHook, and since this hook moves the card for real, its
    // container can be checked as well.
    EXPECT_EQ(card->getContainingElement(), mPlayer->getPlayArea()->getDiscardPile());
}

TEST_F(CardPlayStateTest, ContainedCardsAreThoseOfTheType)
{
    Card* bearer = addCard(0);
    Card* borne = addCard(0);
    Card* stacked = addCard(0);
    // A play area can be contained under the same type as a borne card. It is no card and must be
    // missing from the list.
    auto* area = new PlayArea;
    area->addToGame(&mGame);
    bear(bearer, borne);
    stacked->moveTo(bearer, kStackedContainmentType);
    area->moveTo(bearer, kBorneContainmentType);
    CardList cards;
    bearer->getContainedCards(kBorneContainmentType, cards);
    EXPECT_EQ(cards, CardList{borne});
    // The list is not cleared in between: the call appends, so the borne card of the first call
    // stays in front of the stacked one.
    bearer->getContainedCards(kStackedContainmentType, cards);
    EXPECT_EQ(cards, (CardList{borne, stacked}));
}

TEST_F(CardPlayStateTest, ClonesAreKeptUnderTheOwnersNextNumber)
{
    mGame.setGameID(5);
    Card* card = addCard(0);
    // This only looks at the number without using it up, so takeNewElementID has to return the
    // same one and move the counter on to it.
    const int32_t expected = mGame.getNextElementNumber(1);
    const int32_t number = card->takeNewElementID();
    EXPECT_EQ(number, expected);
    EXPECT_EQ(mGame.getElementCounter(1), expected);
    // The new number is a further entry for the same card, not a new card.
    EXPECT_EQ(mGame.getPlayElement(number), card);
    takeDisplayActions();

    // Given the clone's number, this drops that entry and tells the display about it with the game
    // id and the number.
    EXPECT_TRUE(card->removeCardFromGame(number));
    EXPECT_EQ(mGame.getPlayElement(number), nullptr);
    const auto removed = takeDisplayActions(kCloneRemovedAction);
    ASSERT_EQ(removed.size(), 1u);
    ASSERT_EQ(removed[0]->getNumArgs(), 2u);
    EXPECT_EQ(removed[0]->getArg(0).getValueAsInteger(), 5);
    EXPECT_EQ(removed[0]->getArg(1).getValueAsInteger(), number);
}

} // namespace
