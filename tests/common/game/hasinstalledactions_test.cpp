/*
 * Tests a table that files records of a card, an action and an object id under pairs of event and
 * phase. The tests install records directly, then read them back through the layout, through the
 * collecting queries or through the check that asks cards whether they can play. The fixture seats
 * one player, puts recording cards into a real test game and owns the actions. Cards must join the
 * game before they are used, and the player must be seated before that. The expected lists depend
 * on order: entries are sorted by event and, within one event, follow the order of installation.
 */
#include "common/game/card.h"
#include "common/game/hasinstalledactions.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "testsupport/assertions.h"
#include "testsupport/rulestestgame.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What a card saw of the environment it was asked in.
struct PlayabilityQuestion
{
    Action* action = nullptr;
    Card* origin = nullptr;
    Player* player = nullptr;
    int32_t originObject = 0;
    // These defaults, like the three below, are the opposite of what the checking test expects, so
    // a value that was not passed on would show up as a failure.
    bool testingPreconditions = false;
    bool withEnterState = true;
    bool keepAllTargets = true;
    bool flag = false;
};

// A card that answers every playability question with its set answer and
// records the questions.
class AnsweringCard : public Card
{
public:
    bool isActionPlayable(Action* action, EvaluationEnvironment* environment, bool flag) override
    {
        // The braces fill the struct by position, so their order must stay that of the fields. The
        // values are copied now because only the pointer to the environment is given, and the test
        // looks at them after the check has returned.
        mQuestions.push_back({action, environment->getOriginCard(), environment->getPlayer(),
                              environment->getInt(kOriginObjectKey), environment->getTestingPreconditions(),
                              environment->getWithEnterState(), environment->getKeepAllTargets(), flag});
        return mAnswer;
    }

    // Set to false to make the card refuse; the question is recorded either way.
    bool mAnswer = true;
    std::vector<PlayabilityQuestion> mQuestions;
};

class HasInstalledActionsTest : public ::testing::Test
{
protected:
    // The seat gets id 1, which addCard and the checks below name.
    void SetUp() override { mGame.addPlayer(new Player); }

    AnsweringCard* addCard()
    {
        auto* card = new AnsweringCard;
        card->addCardToGameForPlayer(&mGame, 1);
        return card;
    }

    // The vector owns the action, while the caller gets a plain pointer. That pointer survives
    // growth of the vector, because only the unique_ptr moves and not the action itself.
    static Action* makeAction(std::vector<std::unique_ptr<Action>>& actions, int32_t actionID, int32_t type = 0)
    {
        actions.push_back(std::make_unique<Action>());
        actions.back()->setActionID(actionID);
        actions.back()->setActionType(type);
        return actions.back().get();
    }

    // (event, phase, record count) of every entry, in table order.
    static std::vector<std::vector<int32_t>> layout(const HasInstalledActions& table)
    {
        std::vector<std::vector<int32_t>> entries;
        // One event can head several entries, such as 5/20031 and 5/20032, so the phase is read
        // from the entry and not from the key.
        for (const auto& [eventID, entry] : table.getInstalledActions())
            entries.push_back({eventID, entry.phaseID, static_cast<int32_t>(entry.actions.size())});
        return entries;
    }

    // The general log without the cards' own dump lines.
    std::string checkLog()
    {
        std::istringstream lines(mGame.generalLog(true));
        std::string kept;
        for (std::string line; std::getline(lines, line);) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test. getline strips the line break, hence it is added again.
            if (line.rfind("Title:", 0) != 0)
                kept += line + "\n";
        }
        return kept;
    }

    RulesTestGame mGame;
    HasInstalledActions mTable;
    std::vector<std::unique_ptr<Action>> mActions;
};

TEST_F(HasInstalledActionsTest, EntriesAreKeptByEventAndPhase)
{
    Card* card = addCard();
    Action* first = makeAction(mActions, 1);
    Action* second = makeAction(mActions, 2);
    EXPECT_TRUE(mTable.installAction(5, 20031, card, first, 7));
    EXPECT_TRUE(mTable.installAction(5, 20032, card, second, 7));
    EXPECT_TRUE(mTable.installAction(3, 20032, card, second, 7));
    // Installing an identical record again is accepted and adds a second one, which gives the
    // count of 2 for 5/20031.
    EXPECT_TRUE(mTable.installAction(5, 20031, card, first, 7));
    EXPECT_EQ(layout(mTable), (std::vector<std::vector<int32_t>>{{3, 20032, 1}, {5, 20031, 2}, {5, 20032, 1}}));

    // All parts must agree for a removal: here the object id differs, and in the next call the
    // phase has no entry.
    EXPECT_FALSE(mTable.removeInstalledAction(5, 20032, card, second, 8));
    EXPECT_FALSE(mTable.removeInstalledAction(5, 20033, card, second, 7));
    // Taking the last record out drops the whole entry from the layout.
    EXPECT_TRUE(mTable.removeInstalledAction(5, 20032, card, second, 7));
    EXPECT_EQ(layout(mTable), (std::vector<std::vector<int32_t>>{{3, 20032, 1}, {5, 20031, 2}}));
    // Only one of the two equal records goes, so the count falls from 2 to 1.
    EXPECT_TRUE(mTable.removeInstalledAction(5, 20031, card, first, 7));
    EXPECT_EQ(layout(mTable), (std::vector<std::vector<int32_t>>{{3, 20032, 1}, {5, 20031, 1}}));
}

TEST_F(HasInstalledActionsTest, EventOneAndPhase27MatchEverythingAndZeroNothing)
{
    // The wildcards work on both sides: an entry for event 1 answers event 9, and asking for event
    // 1 finds an entry for event 5. Zero wins over a wildcard, so entry 5/27 asked with phase 0
    // gives nothing.
    const struct {
        int32_t entryEvent, entryPhase, askedEvent, askedPhase;
        bool matches;
    } cases[] = {
        {5, 20031, 5, 20031, true}, {5, 20031, 6, 20031, false}, {5, 20031, 5, 20032, false},
        {1, 20031, 9, 20031, true}, {5, 20031, 1, 20031, true},  {5, 27, 5, 20040, true},
        {5, 20031, 5, 27, true},    {0, 20031, 0, 20031, false}, {1, 20031, 0, 20031, false},
        {5, 0, 5, 0, false},        {5, 27, 5, 0, false},
    };
    Card* card = addCard();
    Action* action = makeAction(mActions, 1);
    for (const auto& test : cases) {
        HasInstalledActions table;
        table.installAction(test.entryEvent, test.entryPhase, card, action, 0);
        InstalledActionList found;
        // The call reports success even when no record matches; only the list tells the
        // difference.
        EXPECT_TRUE(table.collectInstalledActions(1, test.askedPhase, test.askedEvent, found));
        EXPECT_EQ(found.size(), test.matches ? 1u : 0u)
            << test.entryEvent << "/" << test.entryPhase << " asked " << test.askedEvent << "/" << test.askedPhase;
    }
}

TEST_F(HasInstalledActionsTest, RecordsOfListedCardsAreCollectedWhenTheirCardPassesTheTest)
{
    Card* listed = addCard();
    Card* refused = addCard();
    Card* unlisted = addCard();
    Action* first = makeAction(mActions, 1);
    Action* second = makeAction(mActions, 2);
    mTable.installAction(5, 20031, listed, first, 0);
    mTable.installAction(5, 20031, refused, first, 0);
    mTable.installAction(5, 20031, unlisted, first, 0);
    mTable.installAction(1, 27, listed, second, 0);
    mTable.installAction(6, 20031, listed, second, 0);
    mTable.installAction(5, 20032, listed, second, 0);
    // Two filters are at work: the third card fails because it is not in this list, the second
    // because the predicate turns it down.
    const CardList cards{listed, refused};
    const auto passes = [refused](const Card& card) { return &card != refused; };

    // Results follow table order, so the 1/27 record comes first although it was installed fourth.
    // Asking 1/27 matches all four entries and yields four records, while 7/20033 is met by the
    // wildcard entry alone.
    const struct {
        int32_t askedEvent, askedPhase;
        InstalledActionList expected;
    } cases[] = {
        {5, 20031, {{listed, second, 0}, {listed, first, 0}}},
        {6, 20031, {{listed, second, 0}, {listed, second, 0}}},
        {1, 27, {{listed, second, 0}, {listed, first, 0}, {listed, second, 0}, {listed, second, 0}}},
        {7, 20033, {{listed, second, 0}}},
        {0, 20031, {}},
    };
    for (const auto& test : cases) {
        InstalledActionList found;
        mTable.collectInstalledActionsOfCards(cards, test.askedPhase, test.askedEvent, passes, found);
        EXPECT_EQ(found, test.expected) << "asked " << test.askedEvent << "/" << test.askedPhase;
    }
}

TEST_F(HasInstalledActionsTest, ClearingACardBlanksItsRecordsButThoseOfType5)
{
    Card* card = addCard();
    Card* other = addCard();
    Action* plain = makeAction(mActions, 1);
    Action* kept = makeAction(mActions, 2, 5);
    mTable.installAction(5, 20031, card, plain, 0);
    mTable.installAction(5, 20031, other, plain, 0);
    mTable.installAction(5, 20031, card, kept, 0);
    mTable.installAction(6, 27, card, plain, 0);
    // Clearing blanks a record in place instead of erasing it, so the entries and their counts
    // stay as they were.
    EXPECT_TRUE(mTable.clearInstalledActionsOfCard(card));

    InstalledActionList found;
    // Event 1 reaches both entries, and phase 20031 also meets phase 27. The blank records are
    // still passed over.
    mTable.collectInstalledActions(2, 20031, 1, found);
    EXPECT_EQ(found, (InstalledActionList{{other, plain, 0}, {card, kept, 0}}));
    EXPECT_EQ(layout(mTable), (std::vector<std::vector<int32_t>>{{5, 20031, 3}, {6, 27, 1}}));

    // Blank records are copied along.
    HasInstalledActions copy;
    EXPECT_TRUE(copy.installActionsFrom(mTable));
    EXPECT_EQ(layout(copy), layout(mTable));
    // The front slot held the plain action of the cleared card and now equals a default record.
    EXPECT_EQ(copy.getInstalledActions().begin()->second.actions.front(), InstalledAction{});
}

TEST_F(HasInstalledActionsTest, CheckingAsksEachCandidateInAPreparedEnvironment)
{
    AnsweringCard* card = addCard();
    AnsweringCard* borrower = addCard();
    AnsweringCard* notCandidate = addCard();
    Action* own = makeAction(mActions, 11);
    Action* borrowed = makeAction(mActions, 12);
    mTable.installAction(5, 20031, card, own, card->getElementID());
    // The object id is that of the other card, which makes this a borrowed action. Only then does
    // the environment carry an origin object; for a card's own action it stays 0.
    mTable.installAction(5, 20031, borrower, borrowed, card->getElementID());
    mTable.installAction(5, 27, card, borrowed, card->getElementID());
    mTable.installAction(5, 20031, notCandidate, own, notCandidate->getElementID());
    borrower->mAnswer = false;
    // The text is dropped on purpose, so that the comparison at the end sees only what the check
    // writes.
    mGame.generalLog(true);

    CardList playable;
    EXPECT_TRUE(mTable.checkInstalledActions(1, 20031, 5, playable, {card, borrower}, &mGame, false));
    // The card is listed once per accepted record, here for 5/20031 and 5/27, without removing
    // duplicates.
    EXPECT_EQ(playable, (CardList{card, card}));
    EXPECT_TRUE(notCandidate->mQuestions.empty());
    ASSERT_EQ(card->mQuestions.size(), 2u);
    ASSERT_EQ(borrower->mQuestions.size(), 1u);
    const PlayabilityQuestion& asked = borrower->mQuestions.front();
    EXPECT_EQ(asked.action, borrowed);
    EXPECT_EQ(asked.origin, borrower);
    EXPECT_EQ(asked.player, mGame.getPlayer(1));
    EXPECT_EQ(asked.originObject, card->getElementID());
    EXPECT_TRUE(asked.testingPreconditions);
    EXPECT_FALSE(asked.withEnterState);
    EXPECT_FALSE(asked.keepAllTargets);
    EXPECT_TRUE(asked.flag);
    EXPECT_EQ(card->mQuestions.front().originObject, 0);

    const std::string cardID = std::to_string(card->getElementID());
    const std::string borrowerID = std::to_string(borrower->getElementID());
    // The refused action lacks the "Accepted and pushing." line, and the line naming the source
    // card appears only for the borrowed action.
    EXPECT_EQ(checkLog(), "Checking action 11 on card " + cardID + "\nAction: 11, NULL\nAccepted and pushing.\n(Done)\n"
                          "Action is from " + cardID + "\nChecking action 12 on card " + borrowerID +
                          "\nAction: 12, NULL\n(Done)\n"
                          "Checking action 12 on card " + cardID + "\nAction: 12, NULL\nAccepted and pushing.\n(Done)\n");
}

TEST_F(HasInstalledActionsTest, AutomaticActionsAreCheckedOnlyWhenAskedFor)
{
    AnsweringCard* card = addCard();
    Action* automatic = makeAction(mActions, 11);
    automatic->setAutomatic(true);
    mTable.installAction(5, 20031, card, automatic, card->getElementID());

    CardList playable;
    mTable.checkInstalledActions(1, 20031, 5, playable, {card}, &mGame, false);
    // The automatic action is skipped before its card is asked, not refused by it; the card would
    // have answered yes.
    EXPECT_TRUE(card->mQuestions.empty());
    EXPECT_TRUE(playable.empty());
    mTable.checkInstalledActions(1, 20031, 5, playable, {card}, &mGame, true);
    EXPECT_EQ(playable, (CardList{card}));
}

// A seat the game does not know cannot prepare the environment: an error,
// where the environment would be prepared through a null player.
TEST_F(HasInstalledActionsTest, CheckingForAPlayerTheGameLacksIsAnError)
{
    AnsweringCard* card = addCard();
    mTable.installAction(5, 20031, card, makeAction(mActions, 11), card->getElementID());
    CardList playable;
    // Only seat 1 is taken, so id 7 finds no player. The installed record matches the event and
    // phase, which means the card would be asked if the check got that far.
    EXPECT_HV_ASSERT(mTable.checkInstalledActions(7, 20031, 5, playable, {card}, &mGame, false), "player");
    EXPECT_TRUE(card->mQuestions.empty());
}

} // namespace
