#include "common/client/displayaction.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/game/vxcardfixture.h"
#include "rules/networking/game_command/vxgamecommand_clockcommand.h"
#include "rules/networking/game_command/vxgamecommand_listitemselected.h"
#include "rules/state/vxlistselectstate.h"
#include "rules/state/vxplanningphasestate.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Players 1 (the local player) and 2 and a neutral seat 3, in a turn whose
// machine runs the planning phase; a node of player 1 to choose an artifact
// technology for.
class ListSelectTest : public VXCardTest
{
protected:
    void SetUp() override
    {
        VXCardTest::SetUp();
        addPlayer();
        addPlayer();
        addPlayer(true);
        mGame.setMyPlayerID(1);
        mGame.setServerMode(true);
        mNode = addNode(1, define(20, {}))->getElementID();
        mMachine = static_cast<VXGameTurn*>(mGame.getCurrentTurn())->createStateMachine();
        mMachine->pushState(new VXPlanningPhaseState(mMachine));
        startGeneralLog();
        mGame.deleteDisplayActions();
    }

    // Pushes the state with the lists: player id -> list key -> items.
    VXListSelectState* push(const std::vector<std::pair<int32_t, std::vector<std::pair<int32_t, IntegerList>>>>& lists)
    {
        ValueData value;
        value.ensureIntValueMap();
        for (const auto& [playerID, playerLists] : lists) {
            auto entry = std::make_unique<ValueData>();
            entry->ensureIntValueMap();
            for (const auto& [listKey, items] : playerLists) {
                auto list = std::make_unique<ValueData>();
                list->ensureIntegerList();
                list->getValueAsIntegerList() = items;
                entry->getValueAsIntValueMap()[listKey] = std::move(list);
            }
            value.getValueAsIntValueMap()[playerID] = std::move(entry);
        }
        auto* rvm = new ReturnValueMap;
        rvm->setValue(kValueListReturn, value);
        mMachine->pushReturnValueMap(rvm);
        auto* state = new VXListSelectState(mMachine);
        mMachine->pushState(state);
        return state;
    }

    // The answers the state handed down: player id -> list key -> item.
    std::map<int32_t, std::map<int32_t, int32_t>> takeAnswers()
    {
        std::unique_ptr<ReturnValueMap> rvm(mMachine->popReturnValueMap());
        std::map<int32_t, std::map<int32_t, int32_t>> answers;
        if (!rvm || !rvm->getValue(kValueListReturn))
            return answers;
        for (const auto& [playerID, choices] : rvm->getValue(kValueListReturn)->getValueAsIntValueMap()) {
            for (const auto& [listKey, item] : choices->getValueAsIntValueMap())
                answers[playerID][listKey] = item->getValueAsInteger();
        }
        return answers;
    }

    bool listStateIsCurrent() const
    {
        return dynamic_cast<VXListSelectState*>(mMachine->getCurrentState()) != nullptr;
    }

    int32_t mNode = 0;
    StateMachine* mMachine = nullptr;
};

TEST_F(ListSelectTest, WithoutListsOfPlayersWhoTakePartTheStateEndsAtOnce)
{
    push({{3, {{-1, {1, 2}}}}, {9, {{-1, {1}}}}});
    EXPECT_FALSE(listStateIsCurrent());
    EXPECT_NE(takeGeneralLog().find("didn't get any lists"), std::string::npos);
    EXPECT_TRUE(takeAnswers().empty());
    EXPECT_EQ(mMachine->getReturnValueMapCount(), 0u);
}

// The lists of the neutral seat and of an id that names no player wait for
// nobody beside a player's: his one answer ends the state.
TEST_F(ListSelectTest, ASeatThatTakesNoPartIsNotWaitedForBesideAPlayer)
{
    const int32_t holder = holderID(1);
    push({{1, {{holder, {20002, 20003}}}}, {3, {{-1, {1, 2}}}}, {9, {{-1, {1}}}}});
    ASSERT_TRUE(listStateIsCurrent());
    EXPECT_TRUE(mGame.listItemSelected(1, 0, 20003, true));
    EXPECT_FALSE(listStateIsCurrent());
    EXPECT_EQ(takeAnswers(), (std::map<int32_t, std::map<int32_t, int32_t>>{{1, {{holder, 20003}}}}));
    EXPECT_EQ(mMachine->getReturnValueMapCount(), 0u);
}

TEST_F(ListSelectTest, TheAnswersOfEveryPlayerToEveryListAreHandedBack)
{
    const int32_t holder = holderID(1);
    push({{1, {{holder, {20002, 20003}}, {mNode, {20006, 20003}}}}, {2, {{-1, {}}}}});
    ASSERT_TRUE(listStateIsCurrent());
    // Only the local player's dialogs are shown: his research list, then
    // the artifact list of his node.
    std::vector<std::vector<int32_t>> dialogs;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() == 20025)
            dialogs.push_back({20025, action->getArg(1).getValueAsInteger(), action->getArg(3).getValueAsInteger()});
        if (action->getType() == 20026)
            dialogs.push_back({20026, action->getArg(1).getValueAsInteger()});
    }
    EXPECT_EQ(dialogs, (std::vector<std::vector<int32_t>>{{20025, mGame.getNextBreakthroughTurn(), holder},
                                                           {20026, mNode}}));
    // List key 0 is the research list; the game hands the answers over.
    EXPECT_TRUE(mGame.listItemSelected(1, 0, 20003, true));
    EXPECT_TRUE(listStateIsCurrent());
    EXPECT_TRUE(mGame.listItemSelected(1, mNode, 20006, true));
    auto* state = static_cast<VXListSelectState*>(mMachine->getCurrentState());
    EXPECT_TRUE(state->haveAllChoicesForPlayer(1));
    EXPECT_FALSE(state->haveAllChoicesForPlayer(2));
    EXPECT_TRUE(listStateIsCurrent());
    EXPECT_TRUE(mGame.listItemSelected(2, -1, 3, false));
    EXPECT_FALSE(listStateIsCurrent());
    EXPECT_EQ(takeAnswers(), (std::map<int32_t, std::map<int32_t, int32_t>>{{1, {{holder, 20003}, {mNode, 20006}}},
                                                                           {2, {{-1, 3}}}}));
}

// A player's clock stops with his last answer while another seat still has
// to choose, and runs on after an answer that leaves him a list to answer: a
// duration clock runs again for every seat once all have answered, a
// classic clock stops for each seat that has answered all its lists.
TEST_F(ListSelectTest, AnAnswerStopsItsPlayersClock)
{
    const struct {
        const char* name;
        bool classic;
        std::map<int32_t, bool> afterAll;
    } cases[] = {{"duration", false, {{1, true}, {2, true}}}, {"classic", true, {{1, false}, {2, false}}}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        mGame.setDuration(testCase.classic ? 0 : 600);
        mGame.setClassicTimer(testCase.classic ? 60 : 0);
        for (const int32_t playerID : {1, 2})
            mGame.setClockRunning(playerID, testCase.classic);
        push({{1, {{holderID(1), {20002, 20003}}, {mNode, {20006}}}}, {2, {{-1, {}}}}});
        ASSERT_TRUE(listStateIsCurrent());
        EXPECT_EQ(mGame.getClockRunning(), (std::map<int32_t, bool>{{1, true}, {2, true}}));
        EXPECT_TRUE(mGame.listItemSelected(1, mNode, 20006, true));
        EXPECT_EQ(mGame.getClockRunning(), (std::map<int32_t, bool>{{1, true}, {2, true}}));
        EXPECT_TRUE(mGame.listItemSelected(1, 0, 20003, true));
        EXPECT_EQ(mGame.getClockRunning(), (std::map<int32_t, bool>{{1, false}, {2, true}}));
        EXPECT_TRUE(mGame.listItemSelected(2, -1, 3, false));
        EXPECT_FALSE(listStateIsCurrent());
        EXPECT_EQ(mGame.getClockRunning(), testCase.afterAll);
        takeAnswers();
    }
}

// A keyword of the holder card bars its option: the dialog is told the
// barred options' ids and leaves them out, the computer is offered the
// choice values of the others, of the two war options the one that fits
// the galaxy.
TEST_F(ListSelectTest, ThePowerPlaysOfferedAreThoseTheHolderCardsKeywordsDoNotBar)
{
    const struct {
        IntegerList keywords;
        bool atWar;
        IntegerList barredOptions;
        IntegerList choices;
    } cases[] = {
        {{}, false, {}, {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}},
        {{}, true, {}, {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}},
        {{20167, 20168, 20163}, false, {9, 2, 3}, {2, 3, 4, 10, 11, 13, 14}},
        {{20167}, true, {2}, {0, 1, 2, 3, 4, 10, 11, 12, 13, 14}},
        {{20160, 20170}, true, {1, 5}, {1, 2, 4, 10, 11, 12, 13, 14}},
        {{20160, 20161, 20162, 20163, 20164, 20165, 20166, 20167, 20168, 20169, 20170},
         true,
         {1, 10, 11, 9, 8, 7, 6, 2, 3, 4, 5},
         {}},
    };
    Card* holder = mGame.getPlayer(1)->getHolderCard();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.keywords.size());
        holder->setProperty(Card::kKeywordsKey, integerListValue(testCase.keywords));
        IntegerList options;
        VXListSelectState::getPowerPlayOptions(holder, options);
        EXPECT_EQ(options, testCase.barredOptions);
        IntegerList choices;
        VXListSelectState::getComputerPowerPlayOptions(holder, testCase.atWar, choices);
        EXPECT_EQ(choices, testCase.choices);
    }
    // The local player's power-play dialog is told the barred ones; a
    // barred choice is refused, an offered one taken (no galaxy: peace).
    holder->setProperty(Card::kKeywordsKey, integerListValue(cases[2].keywords));
    mGame.deleteDisplayActions();
    push({{1, {{-1, {}}}}});
    const DisplayActionList& shown = mGame.getDisplayActions();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()->getType(), 20030);
    EXPECT_EQ(shown.back()->getArg(1).getValueAsIntegerList(), cases[2].barredOptions);
    for (const int32_t barred : {0, 1, 12}) {
        mGame.listItemSelected(1, -1, barred, true);
        ASSERT_TRUE(listStateIsCurrent()) << barred;
    }
    EXPECT_TRUE(mGame.listItemSelected(1, -1, 13, true));
    EXPECT_EQ(takeAnswers(), (std::map<int32_t, std::map<int32_t, int32_t>>{{1, {{-1, 13}}}}));
}

// A player whose time runs out gets the first item of each list he has not
// answered, in key order, each sent to him and applied here; the power play
// its first option, the war option that fits.
TEST_F(ListSelectTest, ATimeOutAnswersTheRemainingListsWithTheirFirstItems)
{
    const int32_t holder = holderID(1);
    push({{1, {{-1, {}}, {holder, {20002, 20003}}, {mNode, {20006, 20003}}}}, {2, {{-1, {}}}}});
    ASSERT_TRUE(listStateIsCurrent());
    EXPECT_TRUE(mGame.listItemSelected(1, -1, 3, true));
    const auto sentChoices = [this](int32_t playerID) {
        std::vector<std::pair<int32_t, int32_t>> choices;
        for (const auto& choice : takeCommandsSent<VXGameCommand_ListItemSelected>(mGame, playerID)) {
            // The other seats' answers are relayed to him as well.
            if (choice->getPlayerID() == playerID)
                choices.emplace_back(choice->getListID(), choice->getChoice());
        }
        return choices;
    };
    sentChoices(1);
    mGame.timeUpForPlayer(1);
    EXPECT_EQ(sentChoices(1), (std::vector<std::pair<int32_t, int32_t>>{{holder, 20002}, {mNode, 20006}}));
    ASSERT_TRUE(listStateIsCurrent());
    mGame.timeUpForPlayer(2);
    EXPECT_EQ(sentChoices(2), (std::vector<std::pair<int32_t, int32_t>>{{-1, 0}}));
    EXPECT_FALSE(listStateIsCurrent());
    EXPECT_EQ(takeAnswers(), (std::map<int32_t, std::map<int32_t, int32_t>>{
                                 {1, {{-1, 3}, {holder, 20002}, {mNode, 20006}}}, {2, {{-1, 0}}}}));
}

} // namespace

namespace {

// The computer seat answers a list with its first item, at once; an empty
// list with 0, as the state's own default for it.
TEST_F(ListSelectTest, TheComputerSeatTakesTheFirstItemOfItsList)
{
    VXAIController computer;
    computer.setGame(&mGame);
    computer.setPlayerID(2);
    const int32_t holder = holderID(1);
    push({{1, {{holder, {20002}}}}, {2, {{-1, {10, 3}}, {mNode, {}}}}});
    computer.doListSelected(mNode, {});
    ASSERT_TRUE(listStateIsCurrent());
    EXPECT_FALSE(static_cast<VXListSelectState*>(mMachine->getCurrentState())->haveAllChoicesForPlayer(2));
    computer.doListSelected(-1, {10, 3});
    EXPECT_TRUE(static_cast<VXListSelectState*>(mMachine->getCurrentState())->haveAllChoicesForPlayer(2));
    EXPECT_TRUE(listStateIsCurrent());
    EXPECT_TRUE(mGame.listItemSelected(1, 0, 20002, true));
    EXPECT_EQ(takeAnswers(),
              (std::map<int32_t, std::map<int32_t, int32_t>>{{1, {{holder, 20002}}}, {2, {{-1, 10}, {mNode, 0}}}}));
}

} // namespace

namespace {

// A time-out answers exactly the lists still open, whichever were answered.
TEST_F(ListSelectTest, ATimeOutAfterAnAnswerToALaterListAnswersTheOthers)
{
    const int32_t holder = holderID(1);
    push({{1, {{-1, {}}, {holder, {20002, 20003}}, {mNode, {20006, 20003}}}}});
    EXPECT_TRUE(mGame.listItemSelected(1, mNode, 20003, true));
    mGame.timeUpForPlayer(1);
    EXPECT_FALSE(listStateIsCurrent());
    EXPECT_EQ(takeAnswers(), (std::map<int32_t, std::map<int32_t, int32_t>>{
                                 {1, {{-1, 0}, {holder, 20002}, {mNode, 20003}}}}));
}

// Answers to a list the player was not offered, or with a value it does
// not hold, are refused and never end the choice.
TEST_F(ListSelectTest, OnlyOfferedValuesOfOfferedListsCount)
{
    const int32_t holder = holderID(1);
    mGame.getPlayer(2)->getHolderCard()->setProperty(Card::kKeywordsKey, integerListValue({20168}));
    push({{1, {{mNode, {20006, 20003}}}}, {2, {{-1, {}}}}});
    const struct {
        int32_t player;
        int32_t listKey;
        int32_t item;
    } refused[] = {
        {1, holder, 20002}, // a list nobody offered him
        {1, mNode, 20004},  // a value the list does not hold
        {2, mNode, 20006},  // another player's list
        {2, -1, 1},         // Hire Assassin, which his holder card bars
        {2, -1, 5},         // no power play at all
    };
    for (const auto& answer : refused) {
        SCOPED_TRACE(answer.item);
        mGame.listItemSelected(answer.player, answer.listKey, answer.item, false);
        ASSERT_TRUE(listStateIsCurrent());
        EXPECT_FALSE(static_cast<VXListSelectState*>(mMachine->getCurrentState())->haveAllChoicesForPlayer(2));
    }
    EXPECT_FALSE(static_cast<VXListSelectState*>(mMachine->getCurrentState())->haveAllChoicesForPlayer(1));
    EXPECT_TRUE(mGame.listItemSelected(1, mNode, 20006, true));
    EXPECT_TRUE(mGame.listItemSelected(2, -1, 2, false));
    EXPECT_FALSE(listStateIsCurrent());
    EXPECT_EQ(takeAnswers(),
              (std::map<int32_t, std::map<int32_t, int32_t>>{{1, {{mNode, 20006}}}, {2, {{-1, 2}}}}));
}

} // namespace

namespace {

// In a standalone game the computer seat answers while the dialogs are
// shown, from the same options the dialog offers; the choice still waits
// for the local player.
TEST_F(ListSelectTest, TheComputerAnswersAtOnceAndTheLocalPlayerIsAwaited)
{
    mGame.setAIEnabled(true);
    mGame.getAIController()->setPlayerID(2);
    mGame.getPlayer(2)->getHolderCard()->setProperty(Card::kKeywordsKey, integerListValue({20167, 20168}));
    push({{1, {{-1, {}}}}, {2, {{-1, {}}}}});
    ASSERT_TRUE(listStateIsCurrent());
    auto* state = static_cast<VXListSelectState*>(mMachine->getCurrentState());
    EXPECT_TRUE(state->haveAllChoicesForPlayer(2));
    EXPECT_FALSE(state->haveAllChoicesForPlayer(1));
    EXPECT_TRUE(mGame.listItemSelected(1, -1, 11, true));
    EXPECT_FALSE(listStateIsCurrent());
    // The computer's first option: neither war option nor Hire Assassin.
    EXPECT_EQ(takeAnswers(), (std::map<int32_t, std::map<int32_t, int32_t>>{{1, {{-1, 11}}}, {2, {{-1, 2}}}}));
}

// On a client the local player's own answer goes out to the authority; an
// answer the client is told of goes nowhere, and closes the local player's
// dialog when it is his.
TEST_F(ListSelectTest, OnAClientOnlyTheLocalAnswerIsSentAndAToldOneClosesTheDialog)
{
    mGame.setServerMode(false);
    const int32_t holder = holderID(1);
    push({{1, {{holder, {20002, 20003}}, {mNode, {20006, 20003}}}}, {2, {{-1, {}}}}});
    ASSERT_TRUE(listStateIsCurrent());
    const struct {
        const char* name;
        int32_t playerID;
        int32_t listKey;
        int32_t item;
        bool localInput;
        bool sent;
        bool closed;
    } answers[] = {
        {"the local player's own", 1, mNode, 20006, true, true, false},
        {"the local player's, told", 1, holder, 20002, false, false, true},
        {"another seat's, told", 2, -1, 0, false, false, false},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        mGame.deleteDisplayActions();
        EXPECT_TRUE(mGame.listItemSelected(answer.playerID, answer.listKey, answer.item, answer.localInput));
        std::vector<std::vector<int32_t>> sent;
        for (int32_t seat = 1; seat <= 3; ++seat) {
            for (const auto& choice : takeCommandsSent<VXGameCommand_ListItemSelected>(mGame, seat))
                sent.push_back({seat, choice->getPlayerID(), choice->getListID(), choice->getChoice()});
        }
        const std::vector<std::vector<int32_t>> expected =
            answer.sent ? std::vector<std::vector<int32_t>>{{answer.playerID, answer.playerID, answer.listKey,
                                                             answer.item}}
                        : std::vector<std::vector<int32_t>>{};
        EXPECT_EQ(sent, expected);
        const auto& shown = mGame.getDisplayActions();
        EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                                [](const DisplayAction* action) { return action->getType() == 20074; }),
                  answer.closed ? 1 : 0);
    }
    EXPECT_FALSE(listStateIsCurrent());
    EXPECT_EQ(takeAnswers(), (std::map<int32_t, std::map<int32_t, int32_t>>{
                                 {1, {{holder, 20002}, {mNode, 20006}}}, {2, {{-1, 0}}}}));
}

// A client on classic clocks sends its clock when it opens each list of its
// own player, and only then.
TEST_F(ListSelectTest, AClientOnClassicClocksSendsItsClockForEachOwnList)
{
    mGame.setServerMode(false);
    for (const int32_t classic : {0, 60}) {
        SCOPED_TRACE(classic);
        mGame.setClassicTimer(classic);
        push({{1, {{holderID(1), {20002, 20003}}, {mNode, {20006, 20003}}}}, {2, {{-1, {}}}}});
        ASSERT_TRUE(listStateIsCurrent());
        EXPECT_EQ(countCommandsSent<VXGameCommand_ClockCommand>(mGame, {1, 2, 3}), classic != 0 ? 2u : 0u);
        mMachine->popState();
        takeAnswers();
    }
}

// The lists reach the state as a copy of the requester's; a match saved
// while they wait is restored with the same lists and saves the same bytes
// again.
TEST_F(ListSelectTest, AStateRestoredFromItsArchiveSavesTheSameBytes)
{
    push({{1, {{-1, {1, 2}}, {7, {20002, 20003}}}}, {2, {{-1, {1}}}}});
    ASSERT_TRUE(listStateIsCurrent());
    const auto* state = static_cast<VXListSelectState*>(mMachine->getCurrentState());
    BinaryStream saved;
    state->convertComponentToData(saved);
    const std::vector<uint8_t> bytes = bytesOf(saved);

    VXListSelectState restored(mMachine);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    BinaryStream again;
    restored.convertComponentToData(again);
    EXPECT_EQ(bytesOf(again), bytes);
}

} // namespace

namespace {

// The dialogs of the open lists among the shown actions.
std::vector<std::vector<int32_t>> shownListDialogs(Game& game)
{
    std::vector<std::vector<int32_t>> shown = takeShown(game);
    std::erase_if(shown, [](const std::vector<int32_t>& action) {
        return action[0] != 20025 && action[0] != 20026 && action[0] != 20030;
    });
    return shown;
}

} // namespace

// A restored match describes itself again: the local player's open lists
// are offered once more, as they were, and still wait for him.
TEST_F(ListSelectTest, TheGamesRepostOffersTheLocalPlayersOpenListsAgain)
{
    push({{1, {{holderID(1), {20002, 20003}}, {mNode, {20006, 20003}}}}, {2, {{-1, {}}}}});
    ASSERT_TRUE(listStateIsCurrent());
    const std::vector<std::vector<int32_t>> offered = shownListDialogs(mGame);
    ASSERT_EQ(offered.size(), 2u);
    mGame.resetQueueMode();
    EXPECT_EQ(shownListDialogs(mGame), offered);
    EXPECT_TRUE(listStateIsCurrent());
}
