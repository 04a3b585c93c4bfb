#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "common/client/clientapplication.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/command/commandobject_drawcard.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/messages/messagedb.h"
#include "common/node/eplayarea.h"
#include "common/rules/returnvaluekey.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/handleresponsestate.h"
#include "common/state/stackbalance.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/command/vxcommandobject_losegame.h"
#include "rules/networking/game_command/vxgamecommand_map.h"
#include "rules/property/map.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxmapdb.h"
#include "rules/game/vxmatchfixture.h"
#include "rules/state/vxactionplayedstate.h"
#include "rules/state/vxbeginturnphasestate.h"
#include "rules/state/vxstartofgamestate.h"
#include "rules/state/vxcheckvictorystate.h"
#include "rules/state/vxcleanupphasestate.h"
#include "rules/state/vxdrawcardstate.h"
#include "rules/state/vxdrawphasestate.h"
#include "rules/state/vxendturnphasestate.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxstatemachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// Ana (1) and Boris (2) with the neutral seat (3), on the authority of the
// match, so that events nobody answers end at once; the turn has no phase,
// so a phase that ends hands over to none.
class VXTurnFrameTest : public VXMatchTest
{
protected:
    void SetUp() override
    {
        VXMatchTest::SetUp();
        mGame.setServerMode(true);
        mMachine = mGame.getCurrentTurn()->createStateMachine();
        mCardID = define(700, {{Card::kTitleKey, stringValue("Probe")}});
        takeGeneralLog();
    }

    Card* holder(int32_t playerID) const { return mGame.getPlayer(playerID)->getHolderCard(); }
    void setHolder(int32_t playerID, int32_t key, int32_t value)
    {
        holder(playerID)->setProperty(key, integerValue(value));
    }
    // Cards of the player put into his pile.
    void fill(int32_t playerID, PilePlayArea* pile, int count)
    {
        for (int index = 0; index < count; ++index)
            addCard(playerID, mCardID)->moveTo(pile, kPlayAreaContainmentType);
    }
    PlayerPlayArea* areas(int32_t playerID) const { return mGame.getPlayer(playerID)->getPlayArea(); }

    StateMachine* mMachine = nullptr;
    int32_t mCardID = 0;
};

// The number of tech values (display action 103) shown for each player.
std::map<std::string, int> techValuesShown(const std::vector<std::string>& shown)
{
    std::map<std::string, int> counts;
    const std::string prefix = "103|9|";
    for (const std::string& action : shown) {
        if (action.rfind(prefix, 0) == 0)
            ++counts[action.substr(prefix.size(), action.find('|', prefix.size()) - prefix.size())];
    }
    return counts;
}

// A draw of two cards by Ana that ends in passes: every recipient reads the
// pass text once per card not drawn, unless the match skips those texts. A
// name that looks like markup is written as the text it is.
TEST_F(VXTurnFrameTest, ADrawThatCannotGoOnTellsEverySeatOfThePass)
{
    const struct {
        const char* name;
        const char* drawer;
        int handCards;
        int deckCards;
        int32_t skipTexts;
        TextsSent texts;
    } cases[] = {
        {"deck empty", "Ana", 0, 0, 0,
         {{1, "You pass on a card drawing opportunity (deck empty)."},
          {2, "Ana passes on a card drawing opportunity (deck empty)."},
          {3, "Ana passes on a card drawing opportunity (deck empty)."}}},
        {"hand full", "Ana", 6, 2, 0,
         {{1, "You pass on a card drawing opportunity (hand full)."},
          {2, "Ana passes on a card drawing opportunity (hand full)"},
          {3, "Ana passes on a card drawing opportunity (hand full)"}}},
        {"texts skipped", "Ana", 0, 0, 1, {}},
        {"a name like markup", "<i>Ana</i>", 0, 0, 0,
         {{1, "You pass on a card drawing opportunity (deck empty)."},
          {2, "&lt;i&gt;Ana&lt;/i&gt; passes on a card drawing opportunity (deck empty)."},
          {3, "&lt;i&gt;Ana&lt;/i&gt; passes on a card drawing opportunity (deck empty)."}}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        StackBalance balance(*mMachine);
        AccountRegistry::instance()->findOrCreate(mGame.getPlayer(1)->getAccountID())->setName(testCase.drawer);
        fill(1, areas(1)->getHand(), testCase.handCards);
        fill(1, areas(1)->getDrawDeck(), testCase.deckCards);
        mGame.setGameOption("skipnodrawmsgs", testCase.skipTexts);
        auto* map = new ReturnValueMap;
        map->setIntegerValue(kPlayerReturn, 1);
        map->setIntegerValue(kCardPlayedReturn, holder(1)->getElementID());
        map->setIntegerValue(kNumShownReturn, 1);
        map->setIntegerValue(kDrawPositionReturn, kDrawDeckPlayArea);
        mMachine->pushReturnValueMap(map);
        mMachine->pushState(new VXDrawCardState(mMachine));
        TextsSent expected = testCase.texts;
        EXPECT_EQ(takeTextsSent(), expected);
        mMachine->clearStates();
        mMachine->clearReturnValueMaps();
        for (PilePlayArea* pile : {areas(1)->getHand(), areas(1)->getDrawDeck()}) {
            CardList cards;
            pile->collectAllCards(cards);
            for (Card* card : cards)
                card->moveTo(mBoard, kPlayAreaContainmentType);
        }
    }
}

TEST_F(VXTurnFrameTest, TheEndOfATurnTellsTheLocalPlayerWhichTurnHasEnded)
{
    MessageDB::instance().setCachedText(VXEndTurnPhaseState::kTurnEndedMessage, "Turn [TURN] is over, 100% done.");
    for (const int32_t turn : {0, 5}) {
        SCOPED_TRACE(turn);
        mGame.setTurnNumber(turn);
        mMachine->pushState(new VXEndTurnPhaseState(mMachine));
        EXPECT_EQ(mMachine->getStateCount(), 0u);
        if (turn == 0)
            EXPECT_TRUE(takeTextsSent().empty());
        else
            EXPECT_EQ(takeTextsSent(), (TextsSent{{1, "Turn 5 is over, 100% done."}}));
        const auto shown = takeDisplayActions();
        ASSERT_FALSE(shown.empty());
        const std::string prefix = "115|9|";
        EXPECT_EQ(shown.front().rfind(prefix, 0), 0u) << shown.front();
        EXPECT_EQ(shown.front().substr(shown.front().rfind('|') + 1), std::to_string(turn));
        EXPECT_EQ(techValuesShown(shown), (std::map<std::string, int>{{"1", 5}, {"2", 5}}));
    }
}

// A phase resumed at its step 3 (the artifact technology's return) ends the
// turn as step 2 does.
TEST_F(VXTurnFrameTest, AnEndTurnResumedAtTheArtifactReturnEndsTheTurn)
{
    class ResumedEndTurn : public VXEndTurnPhaseState
    {
    public:
        using VXEndTurnPhaseState::VXEndTurnPhaseState;
        int32_t getFirstStep() const override { return kReturnArtifactTechEndTurnState; }
    };
    MessageDB::instance().setCachedText(VXEndTurnPhaseState::kTurnEndedMessage, "Turn [TURN] is over.");
    mGame.setTurnNumber(5);
    startGeneralLog();
    mMachine->pushState(new ResumedEndTurn(mMachine));
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    const std::string log = takeGeneralLog();
    const size_t resumed = log.find("VXEndTurnPhaseState::updateState kReturnArtifactTechEndTurnState");
    ASSERT_NE(resumed, std::string::npos) << log;
    EXPECT_NE(log.find("VXEndTurnPhaseState::updateState kDoneEndTurnState", resumed), std::string::npos) << log;
    EXPECT_EQ(log.find("kInitialEndTurnState"), std::string::npos) << log;
    EXPECT_EQ(takeTextsSent(), (TextsSent{{1, "Turn 5 is over."}}));
    EXPECT_EQ(techValuesShown(takeDisplayActions()), (std::map<std::string, int>{{"1", 5}, {"2", 5}}));
}

// The begin-turn phase shows the turn, refreshes every seat's tech values
// before and after its event, which nobody answers here, and ends; one
// resumed at step 3 ends the phase from there.
TEST_F(VXTurnFrameTest, TheBeginningOfATurnShowsItAndRefreshesTheTechValuesAroundItsEvent)
{
    mGame.setTurnNumber(4);
    startGeneralLog();
    mMachine->pushState(new VXBeginTurnPhaseState(mMachine));
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    std::string log = takeGeneralLog();
    const std::vector<std::string> steps = {"kInitialBeginTurnState", "kDoBreakthroughBeginTurnState",
                                            "kReturnBreakthroughBeginTurnState", "kDoneBeginTurnState"};
    size_t at = 0;
    for (const std::string& step : steps) {
        at = log.find("VXBeginTurnPhaseState::updateState " + step, at);
        ASSERT_NE(at, std::string::npos) << step << "\n" << log;
    }
    std::vector<std::string> shown = takeDisplayActions();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().rfind("115|9|", 0), 0u) << shown.front();
    EXPECT_EQ(shown.front().substr(shown.front().rfind('|') + 1), "4");
    EXPECT_EQ(techValuesShown(shown), (std::map<std::string, int>{{"1", 10}, {"2", 10}}));

    class ResumedBeginTurn : public VXBeginTurnPhaseState
    {
    public:
        using VXBeginTurnPhaseState::VXBeginTurnPhaseState;
        int32_t getFirstStep() const override { return kReturnBreakthroughBeginTurnState; }
    };
    mMachine->pushState(new ResumedBeginTurn(mMachine));
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    log = takeGeneralLog();
    const size_t resumed = log.find("VXBeginTurnPhaseState::updateState kReturnBreakthroughBeginTurnState");
    ASSERT_NE(resumed, std::string::npos) << log;
    EXPECT_NE(log.find("VXBeginTurnPhaseState::updateState kDoneBeginTurnState", resumed), std::string::npos) << log;
    EXPECT_EQ(log.find("kInitialBeginTurnState"), std::string::npos) << log;
    shown = takeDisplayActions();
    EXPECT_EQ(techValuesShown(shown), (std::map<std::string, int>{{"1", 5}, {"2", 5}}));
    for (const std::string& action : shown)
        EXPECT_NE(action.rfind("115|", 0), 0u) << action;
}

// The command lists the game's response states are given, each command as
// (drawing player, cards) for a draw, (origin card, amount) for a destiny
// change, (losing player, reason) for a loss, (event, class id) for an event
// alone and (-1, class id) for any other. The response state runs none of
// them: it ends at once and deletes them.
using CommandLists = std::vector<std::vector<std::pair<int32_t, int32_t>>>;

class RecordingResponseState : public VXHandleResponseState
{
public:
    RecordingResponseState(StateMachine* machine, CommandLists& lists) : VXHandleResponseState(machine), mLists(lists)
    {
    }
    bool enterState() override
    {
        auto& described = mLists.emplace_back();
        for (CommandObject* command : getCommands()) {
            EvaluationEnvironment environment;
            command->copyEnvironmentTo(&environment);
            const PlayElement* target = environment.getTarget();
            if (auto* draw = dynamic_cast<CommandObject_DrawCard*>(command))
                described.emplace_back(draw->getPlayer() ? draw->getPlayer()->getPlayerID() : 0,
                                       draw->getNumberToDraw());
            else if (auto* destiny = dynamic_cast<VXCommandObject_GenerateDestiny*>(command))
                described.emplace_back(environment.getOriginCard() ? environment.getOriginCard()->getElementID() : 0,
                                       destiny->getAmount());
            else if (auto* loss = dynamic_cast<VXCommandObject_LoseGame*>(command))
                described.emplace_back(target ? target->getPlayerID() : 0, loss->getLossType());
            else if (dynamic_cast<CommandObject_DummyEvent*>(command))
                described.emplace_back(command->getEmittedEvent(), command->getClassID());
            else
                described.emplace_back(-1, command->getClassID());
        }
        createEnvironment();
        return mMachine->popState();
    }

private:
    CommandLists& mLists;
};

class RecordingMachine : public VXStateMachine
{
public:
    explicit RecordingMachine(CommandLists& lists) : mLists(lists) {}
    HandleResponseState* createHandleResponseState() override { return new RecordingResponseState(this, mLists); }

private:
    CommandLists& mLists;
};

// A card's remaining duration counts down in each cleanup while it is in
// play and runs out, with the expiry event, once it reaches 0.
TEST_F(VXTurnFrameTest, ACardsDurationRunsOutAtTheCleanupWhereItReachesZero)
{
    CommandLists lists;
    auto* machine = new RecordingMachine(lists);
    machine->setGame(&mGame);
    mGame.getCurrentTurn()->setCurrentStateMachine(machine);
    VXCard* galaxy = addNode(0, mCardID);
    mGame.setGalaxyID(galaxy->getElementID());
    VXCard* timed = addNode(1, mCardID);
    VXCard* held = addNode(1, define(701, {{Card::kKeywordsKey, integerListValue({20159})}}));
    VXCard* inHand = addCard(1, mCardID);
    inHand->moveTo(areas(1)->getHand(), kPlayAreaContainmentType);
    for (VXCard* card : {timed, held, inHand})
        card->setProperty(VXCleanupPhaseState::kRemainingDurationKey, integerValue(2));
    setHolder(1, VXCleanupPhaseState::kCardsDitchedKey, 2);
    setHolder(2, VXCleanupPhaseState::kTurnCounterKey, 1);
    const auto duration = [](Card* card) {
        ValueData value;
        card->getProperty(VXCleanupPhaseState::kRemainingDurationKey, value);
        return value.getValueAsInteger();
    };
    machine->pushState(new VXCleanupPhaseState(machine));
    EXPECT_EQ(machine->getStateCount(), 0u);
    EXPECT_EQ(duration(timed), 1);
    EXPECT_FALSE(holder(1)->hasProperty(VXCleanupPhaseState::kCardsDitchedKey));
    EXPECT_FALSE(holder(2)->hasProperty(VXCleanupPhaseState::kTurnCounterKey));

    machine->pushState(new VXCleanupPhaseState(machine));
    using Commands = std::vector<std::pair<int32_t, int32_t>>;
    // The expiry event, then the destruction; nothing in the first cleanup.
    EXPECT_EQ(lists, (CommandLists{Commands{}, Commands{{20120, 329}, {-1, 20046}}}));
    EXPECT_EQ(duration(held), 2);
    EXPECT_EQ(duration(inHand), 2);

    // Run for real, the expiry destroys the card that ran out, not the
    // galaxy it comes from.
    StateMachine* running = mGame.getCurrentTurn()->createStateMachine();
    running->pushState(new VXCleanupPhaseState(running));
    EXPECT_EQ(running->getStateCount(), 0u);
    EXPECT_FALSE(timed->isInPlay());
    EXPECT_TRUE(galaxy->isInPlay());
    EXPECT_TRUE(held->isInPlay());
}

// Replacements for ditched cards come after the turn's draws: Ana has
// ditched 2 with a hand of 5 under the limit of 6 and 10 cards in her deck,
// so she draws 1 and loses 1 destiny; Boris has ditched 3 with an empty hand
// and draws all 3.
TEST_F(VXTurnFrameTest, DitchedCardsAreReplacedAsFarAsTheHandLimitAllowsEachForADestiny)
{
    CommandLists lists;
    auto* machine = new RecordingMachine(lists);
    machine->setGame(&mGame);
    mGame.getCurrentTurn()->setCurrentStateMachine(machine);
    VXCard* blackHole = addNode(0, mCardID);
    mGame.setBlackHoleID(blackHole->getElementID());
    fill(1, areas(1)->getHand(), 5);
    fill(1, areas(1)->getDrawDeck(), 10);
    fill(2, areas(2)->getDrawDeck(), 10);
    setHolder(1, VXDrawPhaseState::kCardsDitchedKey, 2);
    setHolder(2, VXDrawPhaseState::kCardsDitchedKey, 3);
    setHolder(1, VXDrawPhaseState::kNumDrawCardsKey, 0);
    setHolder(2, VXDrawPhaseState::kNumDrawCardsKey, 1);
    setHolder(3, VXDrawPhaseState::kCardsDitchedKey, 4);
    machine->pushState(new VXDrawPhaseState(machine));
    EXPECT_EQ(machine->getStateCount(), 0u);
    ASSERT_GE(lists.size(), 2u);
    EXPECT_EQ(lists[0], (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 1}}));
    // Each loss of destiny shows over the black hole.
    const int32_t hole = blackHole->getElementID();
    EXPECT_EQ(lists[1], (std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {hole, -1}, {2, 3}, {hole, -3}}));
    // Every counter is gone once the phase is over, the neutral seat's too.
    for (const int32_t playerID : {1, 2, 3})
        EXPECT_FALSE(holder(playerID)->hasProperty(VXDrawPhaseState::kCardsDitchedKey)) << playerID;
    // Without ditched cards the next draw phase replaces nothing and costs
    // no destiny.
    machine->pushState(new VXDrawPhaseState(machine));
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[2], lists[0]);
    EXPECT_TRUE(lists[3].empty());
}

// A seat whose holder card skips the draw phase draws nothing in either
// pass and loses no destiny; his ditched cards are forgotten all the same.
TEST_F(VXTurnFrameTest, ASeatThatSkipsTheDrawPhaseDrawsNothingAndLosesNoDestiny)
{
    CommandLists lists;
    auto* machine = new RecordingMachine(lists);
    machine->setGame(&mGame);
    mGame.getCurrentTurn()->setCurrentStateMachine(machine);
    VXCard* blackHole = addNode(0, mCardID);
    mGame.setBlackHoleID(blackHole->getElementID());
    fill(1, areas(1)->getDrawDeck(), 10);
    fill(2, areas(2)->getDrawDeck(), 10);
    for (const int32_t playerID : {1, 2}) {
        setHolder(playerID, VXDrawPhaseState::kCardsDitchedKey, 2);
        setHolder(playerID, VXDrawPhaseState::kNumDrawCardsKey, 1);
    }
    holder(2)->addKeyword(VXDrawPhaseState::kSkipDrawPhaseKeyword);
    startGeneralLog();
    machine->pushState(new VXDrawPhaseState(machine));
    EXPECT_EQ(machine->getStateCount(), 0u);
    ASSERT_GE(lists.size(), 2u);
    EXPECT_EQ(lists[0], (std::vector<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_EQ(lists[1], (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {blackHole->getElementID(), -2}}));
    const std::string log = takeGeneralLog();
    const std::string skipped = "Player 2 has skipDrawPhase!";
    const size_t first = log.find(skipped);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(skipped, first + 1), std::string::npos) << "once for each pass: " << log;
    EXPECT_FALSE(holder(2)->hasProperty(VXDrawPhaseState::kCardsDitchedKey));
}

// The losses of a check as (losing player, reason), in the order they run;
// the commands are deleted.
std::vector<std::pair<int32_t, int32_t>> describeLosses(CommandObjectList& losses)
{
    std::vector<std::pair<int32_t, int32_t>> described;
    for (CommandObject* command : losses) {
        auto* loss = dynamic_cast<VXCommandObject_LoseGame*>(command);
        EvaluationEnvironment environment;
        command->copyEnvironmentTo(&environment);
        const PlayElement* target = environment.getTarget();
        described.emplace_back(target ? target->getPlayerID() : 0, loss ? loss->getLossType() : 0);
        delete command;
    }
    losses.clear();
    return described;
}

// Ana, Boris and Cass with the neutral seat (4).
class VXThreeSeatTest : public VXTurnFrameTest
{
protected:
    void SetUp() override
    {
        mSeats = 3;
        VXTurnFrameTest::SetUp();
    }
    // The values of the key for Ana, Boris and Cass.
    void give(int32_t key, std::initializer_list<int32_t> values)
    {
        int32_t playerID = 1;
        for (const int32_t value : values)
            setHolder(playerID++, key, value);
    }
};

// An edge player who has lost the game hands the edge to the living player
// with the lowest tiebreaker value below 999, the first in seat order on a
// tie; a living edge player keeps it, and so does an edge that names no
// player. The log tells of a lost edge player and of the one chosen.
TEST_F(VXThreeSeatTest, ALostEdgePlayerIsReplacedByTheFirstInTheTiebreakerOrder)
{
    VXCard* galaxy = addNode(0, mCardID);
    mGame.setGalaxyID(galaxy->getElementID());
    const struct {
        const char* name;
        int32_t edgeBefore;
        bool edgeLost;
        std::initializer_list<int32_t> tiebreakers;
        int32_t edgePlayer;
        // Empty: no such line.
        const char* newEdgeLine;
    } cases[] = {
        {"edge alive", 1, false, {0, 2, 1}, 1, ""},
        {"lowest value", 1, true, {0, 2, 1}, 3, "got new edgePlayer: 3 with lowestTiebreaker: 1"},
        {"tie", 1, true, {0, 1, 1}, 2, "got new edgePlayer: 2 with lowestTiebreaker: 1"},
        {"nobody below 999", 1, true, {0, 999, 1200}, 1, ""},
        {"no edge player yet", 0, true, {0, 2, 1}, 0, ""},
    };
    startGeneralLog();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        static_cast<VXPlayer*>(mGame.getPlayer(1))->setNeutralPlayer(testCase.edgeLost);
        galaxy->setProperty(VXBeginTurnPhaseState::kEdgePlayerKey, integerValue(testCase.edgeBefore));
        give(VXBeginTurnPhaseState::kTiebreakerKey, testCase.tiebreakers);
        takeGeneralLog();
        mMachine->pushState(new VXBeginTurnPhaseState(mMachine));
        EXPECT_EQ(mMachine->getStateCount(), 0u);
        EXPECT_EQ(galaxy->getAttributeValue(VXBeginTurnPhaseState::kEdgePlayerKey, &mEnvironment),
                  testCase.edgePlayer);
        // The new edge player leads the tiebreaker order.
        if (testCase.edgePlayer != testCase.edgeBefore) {
            EXPECT_EQ(holder(testCase.edgePlayer)->getAttributeValue(VXBeginTurnPhaseState::kTiebreakerKey,
                                                                     &mEnvironment),
                      0);
        }
        const std::string log = takeGeneralLog();
        const bool dead = testCase.edgeLost && testCase.edgeBefore != 0;
        EXPECT_EQ(log.find("edgePlayer 1 is dead!") != std::string::npos, dead) << log;
        const std::string newEdgeLine = testCase.newEdgeLine;
        EXPECT_EQ(log.find("got new edgePlayer") != std::string::npos, !newEdgeLine.empty()) << log;
        if (!newEdgeLine.empty()) {
            EXPECT_NE(log.find(newEdgeLine), std::string::npos) << log;
        }
        mGame.deleteDisplayActions();
    }
}

class VXVictoryTest : public VXThreeSeatTest
{
protected:
    void SetUp() override
    {
        VXThreeSeatTest::SetUp();
        mCheck = new VXCheckVictoryState(mMachine);
        mCheck->createEnvironment();
    }
    void TearDown() override
    {
        delete mCheck;
        ClientApplication::instance()->setTournamentInfo(0, 0, 0, 0);
        VXThreeSeatTest::TearDown();
    }

    VXCheckVictoryState* mCheck = nullptr;
};

TEST_F(VXVictoryTest, APlayerTooFarBehindTheLeadersDestinyLoses)
{
    give(VXCard::kDestinyKey, {50, 21, 20});
    give(VXCheckVictoryState::kGoalDestinyKey, {30, 5, 5});
    CommandObjectList losses;
    mCheck->checkDestinyVictory(losses);
    EXPECT_EQ(describeLosses(losses), (std::vector<std::pair<int32_t, int32_t>>{{3, 20002}}));
    // Of two leaders with the same destiny the first in seat order gives
    // the goal.
    give(VXCard::kDestinyKey, {40, 40, 15});
    give(VXCheckVictoryState::kGoalDestinyKey, {20, 30, 5});
    mCheck->checkDestinyVictory(losses);
    EXPECT_EQ(describeLosses(losses), (std::vector<std::pair<int32_t, int32_t>>{{3, 20002}}));
    // A leader who cannot win sets no goal: only a destiny of -30 or less
    // loses, his own included.
    holder(1)->addKeyword(VXCheckVictoryState::kPreventWinKeyword);
    give(VXCard::kDestinyKey, {-30, 0, 0});
    mCheck->checkDestinyVictory(losses);
    EXPECT_EQ(describeLosses(losses), (std::vector<std::pair<int32_t, int32_t>>{{1, 20002}}));
}

TEST_F(VXVictoryTest, ThePowerGoalReachedLastInSeatOrderWinsAndEveryoneElseLoses)
{
    give(VXCard::kPowerKey, {3, 1, 3});
    give(VXCheckVictoryState::kPowerGoalKey, {3, 3, 3});
    give(VXCard::kDestinyKey, {10, 5, 0});
    CommandObjectList losses;
    mCheck->checkPowerVictory(losses);
    // Boris (destiny 5) goes before Ana (10).
    EXPECT_EQ(describeLosses(losses), (std::vector<std::pair<int32_t, int32_t>>{{2, 20003}, {1, 20003}}));
    // A player who cannot win does not win by his power, and loses with
    // the others.
    holder(3)->addKeyword(VXCheckVictoryState::kPreventWinKeyword);
    mCheck->checkPowerVictory(losses);
    EXPECT_EQ(describeLosses(losses), (std::vector<std::pair<int32_t, int32_t>>{{3, 20003}, {2, 20003}}));
    holder(3)->removeKeyword(VXCheckVictoryState::kPreventWinKeyword);
    give(VXCheckVictoryState::kPowerGoalKey, {4, 4, 4});
    mCheck->checkPowerVictory(losses);
    EXPECT_TRUE(losses.empty());
}

// Who loses first among players losing together: lowest destiny, then lowest
// power, then highest tiebreaker above -1. When nobody can be chosen (no
// tiebreaker above -1, or every destiny or power above 99999) the order
// stops there and the losses left are dropped.
TEST_F(VXVictoryTest, LossesRunLowestDestinyFirstWithTheTiesBrokenInOrder)
{
    startGeneralLog();
    const struct {
        const char* name;
        std::initializer_list<int32_t> destiny, power, tiebreaker;
        std::vector<int32_t> order;
        bool stopped;
    } cases[] = {
        {"destiny", {7, 3, 5}, {0, 0, 0}, {0, 1, 2}, {2, 3, 1}, false},
        {"power", {4, 4, 4}, {2, 1, 3}, {0, 1, 2}, {2, 1, 3}, false},
        {"tiebreaker", {4, 4, 4}, {1, 1, 1}, {1, 2, 0}, {2, 1, 3}, false},
        {"no tiebreaker above -1", {4, 4, 4}, {1, 1, 1}, {-5, -1, -5}, {}, true},
        {"no tiebreaker above -1 after a lowest destiny", {1, 4, 4}, {1, 1, 1}, {-5, -5, -5}, {1}, true},
        {"every destiny above 99999", {100000, 100001, 100002}, {0, 0, 0}, {0, 1, 2}, {}, true},
        {"every tied power above 99999", {4, 4, 4}, {100000, 100000, 100001}, {0, 1, 2}, {}, true},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        give(VXCard::kDestinyKey, testCase.destiny);
        give(VXCard::kPowerKey, testCase.power);
        give(VXCheckVictoryState::kTiebreakerKey, testCase.tiebreaker);
        std::map<int32_t, CommandObject*> byPlayer;
        for (const int32_t playerID : {1, 2, 3}) {
            auto* loss = new VXCommandObject_LoseGame(mCheck->getEnvironment());
            loss->setLossType(playerID);
            byPlayer[playerID] = loss;
        }
        CommandObjectList losses;
        mCheck->orderLosses(losses, byPlayer);
        EXPECT_TRUE(byPlayer.empty());
        std::vector<int32_t> order;
        for (const auto& [player, reason] : describeLosses(losses))
            order.push_back(reason);
        EXPECT_EQ(order, testCase.order);
        const std::string log = takeGeneralLog();
        EXPECT_EQ(log.find("Error! coudln't find tiebreaker.") != std::string::npos, testCase.stopped) << log;
        // The last of an ordering is chosen like the others, by his destiny.
        if (testCase.order.size() == 3) {
            const std::string last = "Got Lowest destiny player: " + std::to_string(testCase.order.back());
            EXPECT_NE(log.find(last), std::string::npos) << log;
        }
    }
    // A single loss handed in is run without an ordering, whatever his destiny.
    give(VXCard::kDestinyKey, {100000, 0, 0});
    auto* alone = new VXCommandObject_LoseGame(mCheck->getEnvironment());
    alone->setLossType(1);
    std::map<int32_t, CommandObject*> byPlayer{{1, alone}};
    CommandObjectList losses;
    mCheck->orderLosses(losses, byPlayer);
    EXPECT_TRUE(byPlayer.empty());
    EXPECT_EQ(describeLosses(losses).size(), 1u);
    EXPECT_EQ(takeGeneralLog().find("Trying to resolve tie"), std::string::npos);
}

// The military check: a homeworld that is another's, or that is no planet,
// loses; a player who cannot win is passed over, his homeworld gone or not.
TEST_F(VXVictoryTest, AHomeworldLostOrNoPlanetLosesUnlessThePlayerCannotWin)
{
    startGeneralLog();
    const int32_t planetID = define(703, {{Card::kKeywordsKey, integerListValue({VXCard::kPlanetKeyword})}});
    const int32_t barrenID = define(704, {});
    using Losses = std::vector<std::pair<int32_t, int32_t>>;
    const struct {
        const char* name;
        int32_t ownerOfSecond;
        bool planet;
        bool preventWin;
        Losses losses;
    } cases[] = {
        {"owned by another", 1, true, false, {{2, 20001}}},
        {"owned but no planet", 2, false, false, {{2, 20001}}},
        {"owned by another, cannot win", 1, true, true, {}},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        for (const int32_t playerID : {1, 2, 3}) {
            const bool second = playerID == 2;
            const int32_t ownerID = second ? testCase.ownerOfSecond : playerID;
            VXCard* homeworld = addNode(ownerID, second && !testCase.planet ? barrenID : planetID);
            homeworld->setProperty(VXCard::kOwnerKey, integerValue(holderID(ownerID)));
            setHolder(playerID, VXCard::kHomePlanetKey, homeworld->getElementID());
        }
        if (testCase.preventWin)
            holder(2)->addKeyword(VXCheckVictoryState::kPreventWinKeyword);
        else
            holder(2)->removeKeyword(VXCheckVictoryState::kPreventWinKeyword);
        takeGeneralLog();
        CommandObjectList losses;
        mCheck->checkMilitaryVictory(losses);
        EXPECT_EQ(describeLosses(losses), testCase.losses);
        const std::string log = takeGeneralLog();
        EXPECT_EQ(log.find("Player 2 has preventWinKeyword.") != std::string::npos, testCase.preventWin) << log;
    }
}

// The whole check on the authority, its losses recorded and not run: a
// homeworld owned by someone else loses first; in a tournament match from
// turn 31 on every player loses, the best last.
TEST_F(VXVictoryTest, TheChecksRunInTheirOrderAndATournamentEndsAtTurnThirtyOne)
{
    CommandLists lists;
    auto* machine = new RecordingMachine(lists);
    machine->setGame(&mGame);
    mGame.getCurrentTurn()->setCurrentStateMachine(machine);
    const int32_t planetID = define(702, {{Card::kKeywordsKey, integerListValue({VXCard::kPlanetKeyword})}});
    for (const int32_t playerID : {1, 2, 3}) {
        // Ana has taken Boris's homeworld.
        const int32_t ownerID = playerID == 2 ? 1 : playerID;
        VXCard* homeworld = addNode(ownerID, planetID);
        homeworld->setProperty(VXCard::kOwnerKey, integerValue(holderID(ownerID)));
        setHolder(playerID, VXCard::kHomePlanetKey, homeworld->getElementID());
    }
    give(VXCard::kDestinyKey, {9, 8, 7});
    give(VXCheckVictoryState::kGoalDestinyKey, {30, 30, 30});
    give(VXCheckVictoryState::kPowerGoalKey, {3, 3, 3});
    using Commands = std::vector<std::pair<int32_t, int32_t>>;
    for (const int32_t tournament : {0, 12}) {
        SCOPED_TRACE(tournament);
        lists.clear();
        ClientApplication::instance()->setTournamentInfo(tournament, 1, 0, 0);
        for (const int32_t turn : {30, 31}) {
            mGame.setTurnNumber(turn);
            machine->pushState(new VXCheckVictoryState(machine));
            EXPECT_EQ(machine->getStateCount(), 0u);
        }
        // The losses are not run, so Boris is still there at turn 31.
        CommandLists expected{Commands{{2, 20001}}, Commands{{2, 20001}}};
        if (tournament != 0)
            expected.push_back(Commands{{3, 2}, {2, 2}, {1, 2}});
        EXPECT_EQ(lists, expected);
    }
}

// A start of the game on a recording machine: a galaxy, an empty map 5,
// Ana of race 20017 and Boris of race 20018 with their decks, Ana with a
// hand limit of 4 and Boris with one that is no integer.
class VXStartTest : public VXTurnFrameTest
{
protected:
    static constexpr int32_t kMapID = 5;

    void SetUp() override
    {
        VXTurnFrameTest::SetUp();
        mMachine = new RecordingMachine(mLists);
        mMachine->setGame(&mGame);
        mGame.getCurrentTurn()->setCurrentStateMachine(mMachine);
        mGalaxy = addNode(0, define(703, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGame.setGalaxyID(mGalaxy->getElementID());
        define(100, 579, {});
        define(100, 572, {});
        // The node and star system of the map's black hole.
        define(100, 20, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        define(100, 19, {{Card::kCardTypeKey, integerValue(VXCard::kStarSystemType)}});
        const int32_t races[] = {20017, 20018};
        for (const int32_t playerID : {1, 2}) {
            auto* deck = new VXDeck;
            deck->setRace(races[playerID - 1]);
            ASSERT_TRUE(mGame.getPlayer(playerID)->setDeck(deck));
        }
        setHolder(1, VXStartOfGameState::kHandLimitKey, 4);
        holder(2)->setProperty(VXStartOfGameState::kHandLimitKey, stringValue("many"));
        auto* map = new Map;
        map->setID(kMapID);
        VXMapDB::instance().addToCache(map);
        mGame.setMapID(kMapID);
        mGame.setGameOption("nostartingunits", 1);
        mGame.seedRandomSource(11);
    }

    int32_t edgePlayer() const
    {
        return mGalaxy->getAttributeValue(VXStartOfGameState::kEdgePlayerKey, nullptr);
    }

    CommandLists mLists;
    VXCard* mGalaxy = nullptr;
};

using Commands = std::vector<std::pair<int32_t, int32_t>>;

// The last deck set up runs the authority's start through in one call: one
// draw for the edge player, whether the match names him or not, who leads
// the order of play, the racial
// cards, the map sent to the seats and the first hands.
TEST_F(VXStartTest, TheAuthorityStartsTheGameOnceTheLastDeckIsSetUp)
{
    for (const int32_t named : {0, 2}) {
        SCOPED_TRACE(named);
        mLists.clear();
        mGame.seedRandomSource(11);
        mGame.setGameOption("edgeplayer", named);
        auto* start = new VXStartOfGameState(mMachine);
        mMachine->pushState(start);
        mGame.setRunTimer(false);
        start->deckSetUpForPlayer(1);
        EXPECT_EQ(start->getStep(), VXStartOfGameState::kWaitForDeckStartOfGameState);
        EXPECT_FALSE(mGame.isRunTimer()) << "the clocks wait for the last deck";
        start->deckSetUpForPlayer(2);
        EXPECT_EQ(mMachine->getStateCount(), 0u);
        EXPECT_TRUE(mGame.isRunTimer());

        MTRandomSource reference;
        reference.seed(11);
        MTRandom drawn(&reference, nullptr);
        const int32_t shuffledFirst = drawn.nextInt(2) == 0 ? 2 : 1;
        EXPECT_EQ(edgePlayer(), named != 0 ? named : shuffledFirst);
        // The order of play starts with the edge player.
        for (const int32_t playerID : {1, 2}) {
            EXPECT_EQ(holder(playerID)->getAttributeValue(VXBeginTurnPhaseState::kTiebreakerKey, nullptr),
                      playerID == edgePlayer() ? 0 : 1)
                << playerID;
        }
        // The game's generator stands where the reference does after one draw.
        MTRandom game(mGame.getRandomSource(), nullptr);
        EXPECT_EQ(game.nextInt(1000000), drawn.nextInt(1000000));

        ASSERT_EQ(mLists.size(), 4u);
        EXPECT_EQ(mLists[0], (Commands{{-1, 20012}, {-1, 20012}}));
        EXPECT_EQ(mLists[2], Commands{});
        EXPECT_EQ(mLists[3], (Commands{{1, 4}, {2, 6}}));
        const auto sent = takeQueued(2);
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0]->getClassID(), GameCommand_StateSpecificMessage::kClassID);
        const auto* mapCommand = dynamic_cast<const VXGameCommand_Map*>(sent[1].get());
        ASSERT_NE(mapCommand, nullptr);
        ASSERT_NE(mapCommand->getMap(), nullptr);
        EXPECT_EQ(mapCommand->getMap()->getID(), kMapID);
        takeQueued(1);
        // The first council vote comes in turn 6; the elements are shown
        // once the map stands and the galaxy's modifications once the hands
        // are drawn. The authority of an online match shows no home planet.
        EXPECT_EQ(mGalaxy->getAttributeValue(VXStartOfGameState::kNextVoteTurnKey, nullptr), 6);
        const std::vector<std::string> shown = takeDisplays({20033, 20059, 20078, 20057});
        const std::string galaxy = std::to_string(mGalaxy->getElementID());
        EXPECT_EQ(shown, (std::vector<std::string>{"20033|9|6", "20059|9|0", "20057|9|" + galaxy}));
    }
}

// A client waits for the authority's edge player and map, takes each only
// while it waits for it and refuses a repeat.
TEST_F(VXStartTest, AClientTakesTheEdgePlayerAndTheMapOnlyWhileItWaitsForThem)
{
    mGame.setServerMode(false);
    startGeneralLog();
    auto* start = new VXStartOfGameState(mMachine);
    mMachine->pushState(start);
    start->deckSetUpForPlayer(1);
    start->deckSetUpForPlayer(2);
    EXPECT_EQ(start->getStep(), VXStartOfGameState::kGetEdgePlayerStartOfGameState);
    EXPECT_NE(takeGeneralLog().find("Waiting for server info."), std::string::npos);
    Map map;
    map.setID(kMapID);
    EXPECT_FALSE(start->receiveMap(&map));

    const ValueData step = integerValue(3);
    const ValueData boris = integerValue(2);
    EXPECT_TRUE(start->stateSpecificMessage(0, &step, &boris));
    EXPECT_EQ(edgePlayer(), 2);
    EXPECT_EQ(start->getStep(), VXStartOfGameState::kLoadMapStartOfGameState);
    ASSERT_EQ(mLists.size(), 1u);
    EXPECT_EQ(mLists[0], (Commands{{-1, 20012}, {-1, 20012}}));
    const ValueData ana = integerValue(1);
    EXPECT_FALSE(start->stateSpecificMessage(0, &step, &ana));
    EXPECT_EQ(edgePlayer(), 2);
    EXPECT_EQ(mLists.size(), 1u);

    EXPECT_TRUE(start->receiveMap(&map));
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    EXPECT_EQ(mLists.back(), (Commands{{1, 4}, {2, 6}}));
}

// The edge player may reach a client that still waits for a deck: the
// racial cards are played at once and the client goes on to wait for the
// map.
TEST_F(VXStartTest, AClientTakesTheEdgePlayerWhileAPlayersDeckIsStillAwaited)
{
    mGame.setServerMode(false);
    auto* start = new VXStartOfGameState(mMachine);
    mMachine->pushState(start);
    start->deckSetUpForPlayer(1);
    ASSERT_EQ(start->getStep(), VXStartOfGameState::kWaitForDeckStartOfGameState);
    const ValueData step = integerValue(3);
    const ValueData boris = integerValue(2);
    EXPECT_TRUE(start->stateSpecificMessage(0, &step, &boris));
    EXPECT_EQ(edgePlayer(), 2);
    EXPECT_EQ(start->getStep(), VXStartOfGameState::kLoadMapStartOfGameState);
    ASSERT_EQ(mLists.size(), 1u);
    EXPECT_EQ(mLists[0], (Commands{{-1, 20012}, {-1, 20012}}));
}

// A refused play puts the card back into its player's hand, out of play, and
// the board is given the hand's new count; he reads that he tries to deploy
// it, every other seat that he does; the "blocked" sound plays and the card
// is shown briefly to its own player, long to the others.
TEST_F(VXTurnFrameTest, ARefusedPlayReturnsTheCardToTheHandAndTellsEverySeat)
{
    const struct {
        int32_t playerID;
        const char* name;
        int32_t milliseconds;
    } cases[] = {{1, "Ana", 3000}, {2, "Boris", 30000}};
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        VXCard* card = addNode(testCase.playerID, mCardID);
        std::string markup;
        card->getNameMarkup(markup);
        ASSERT_FALSE(markup.empty());
        VXActionPlayedState play(mMachine);
        play.moveCardBackToOrigin(card);
        EXPECT_EQ(card->getContainingElement(), areas(testCase.playerID)->getHand());
        EXPECT_FALSE(card->isInPlay());
        const std::string own = "You try to deploy " + markup + ", but deployment is blocked (card returns to hand).";
        const std::string other = std::string(testCase.name) + " tries to deploy " + markup
                                  + ", but deployment is blocked (card returns to hand).";
        TextsSent expected;
        for (const int32_t seat : {1, 2, 3})
            expected.emplace_back(seat, seat == testCase.playerID ? own : other);
        EXPECT_EQ(takeTextsSent(), expected);
        const std::string id = std::to_string(card->getElementID());
        const bool local = testCase.playerID == 1;
        // The texts reach the board as text actions (105) too.
        std::vector<std::string> shown;
        for (const std::string& action : takeDisplayActions()) {
            if (action.rfind("105|", 0) != 0)
                shown.push_back(action);
        }
        EXPECT_EQ(shown,
                  (std::vector<std::string>{"103|9|" + std::to_string(testCase.playerID) + "|757|1", "101|9|20009",
                                            "20058|9|" + id + "|" + std::to_string(holderID(testCase.playerID))
                                                               + "|" + id + "|1|10|"
                                                               + std::to_string(testCase.milliseconds) + "|"
                                                               + (local ? "true" : "false")}));
    }
    // Without a card nothing happens.
    VXActionPlayedState play(mMachine);
    play.moveCardBackToOrigin(nullptr);
    EXPECT_TRUE(takeTextsSent().empty());
    EXPECT_TRUE(takeDisplayActions().empty());
}

} // namespace
