#include "battlefixture.h"

#include "common/all/componentfactory.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/messages/messagedb.h"
#include "common/state/stackbalance.h"
#include "testsupport/assertions.h"
#include "testsupport/streambytes.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/state/vxcombatphasestate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr int32_t kBlackHoleSystem = 20011;

// The combat phase at the bottom of the machine, entered. The turn is held
// in the phase, so that its end leaves the machine empty instead of going on
// to bombing and the rest of the turn.
VXCombatPhaseState* startCombat(StateMachine* machine)
{
    machine->getGame()->getCurrentTurn()->suspendPhase();
    auto* combat = new VXCombatPhaseState(machine);
    machine->pushState(combat);
    return combat;
}

// A battle is fought at each node where ships of two players can fight, in
// the order the game lists the nodes, and then the phase ends.
TEST_F(BattleTest, TheCombatPhaseFightsWhereShipsOfTwoPlayersMeet)
{
    addSeat(0);
    addSeat(1);
    const int32_t blackHole = define(904,
                                     {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                      {VXCard::kSystemTypeKey, integerListValue({kBlackHoleSystem})}});
    VXCard* oneSide = addNode(0, mNodeArchetype);
    VXCard* phasedOut = addNode(0, mNodeArchetype);
    VXCard* hole = addNode(0, blackHole);
    VXCard* second = addNode(0, mNodeArchetype);
    addShip(mNode, 1, {});
    addShip(mNode, 2, {});
    addShip(oneSide, 1, {});
    addShip(oneSide, 1, {});
    addShip(phasedOut, 1, {});
    addShip(phasedOut, 2, {.keywords = {VXBattleState::kPhasedOutKeyword}});
    addShip(hole, 1, {});
    addShip(hole, 2, {});
    addShip(second, 2, {});
    addShip(second, 1, {});
    StackBalance balance(*mMachine);
    mGame.deleteDisplayActions();
    startCombat(mMachine);
    EXPECT_EQ(takeShown(mGame).front(), (std::vector<int32_t>{115, 20031, mGame.getTurnNumber()}));
    fightOut(0);
    EXPECT_EQ(mFoughtAt, (std::vector<int32_t>{mNode->getElementID(), second->getElementID()}));
    // A pause before each battle and one as the phase ends.
    const std::vector<std::vector<int32_t>> shown = takeShown(mGame);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), std::vector<int32_t>{95, 125, 20031}), 3);
    // The end of combat is emitted; no persona died.
    ASSERT_EQ(mPhaseOutcome.size(), 1u);
    EXPECT_EQ(mPhaseOutcome[0].first, CommandObject_DummyEvent::kClassID);
    EXPECT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), 20031);
}

// No battle where combat is prevented: the card that prevents it is shown
// and every player and observer is told, its title as it stands even where
// it looks like a placeholder; a card without a number is neither shown nor
// told of.
TEST_F(BattleTest, PreventedCombatIsShownAndToldToEverySeat)
{
    mGame.setServerMode(true);
    addSeat(0);
    addSeat(1);
    ASSERT_TRUE(mGame.addObserver(9));
    const auto preventedBy = [this](VXCard* source, int32_t number, const char* name) {
        VXCard* node = addNode(0, define(number, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)},
                                                  {Card::kTitleKey, stringValue(name)}}));
        node->addKeyword(VXBattleState::kPreventCombatKeyword);
        node->addPair(source->getElementID(), VXBattleState::kPreventCombatKeyword);
        addShip(node, 1, {});
        addShip(node, 2, {});
        return node;
    };
    VXCard* source = addCard(1, define(905, {{Card::kTitleKey, stringValue("Truce of %2")}}));
    VXCard* node = preventedBy(source, 906, "Vega");
    VXCard* unnumbered = addCard(1, define(907, {{Card::kTitleKey, stringValue("Hush")}}));
    unnumbered->setProperty(74, integerValue(0));
    preventedBy(unnumbered, 908, "Deneb");
    StackBalance balance(*mMachine);
    mGame.deleteDisplayActions();
    startCombat(mMachine);
    std::string sourceName;
    std::string nodeName;
    const std::string text = source->getNameMarkup(sourceName) + " prevents battle at " + node->getNameMarkup(nodeName);
    EXPECT_NE(sourceName.find("Truce"), std::string::npos);
    int32_t told = 0;
    int32_t toldOfOthers = 0;
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const DisplayAction* action : mGame.getDisplayActions()) {
        if (action->getType() == 105 && action->getArg(1).isStringValue()) {
            const std::string& line = action->getArg(1).getValueAsString();
            if (line == text)
                ++told;
            else if (line.find("prevents battle") != std::string::npos)
                ++toldOfOthers;
        }
        if (action->getType() == 20058)
            shown.emplace_back(action->getArg(1).getValueAsInteger(), action->getArg(3).getValueAsInteger());
    }
    EXPECT_EQ(told, 3);
    EXPECT_EQ(toldOfOthers, 0);
    EXPECT_EQ(shown, (std::vector<std::pair<int32_t, int32_t>>{{source->getElementID(), node->getElementID()}}));
    // No battle: the phase has ended at once.
    EXPECT_EQ(mMachine->getStateCount(), 0u);
    mGame.deleteDisplayActions();
    mMachine->clearStates();
    mMachine->clearReturnValueMaps();
}

// A persona whose every transport perished dies with it, unless it can
// survive that; one transport left saves it. No persona keeps its list.
TEST_F(BattleTest, StrandedPersonasDieWithTheirTransports)
{
    MessageDB::instance().cacheMessage(10092, "lost with its transport");
    MessageDB::instance().cacheMessage(10093, "lost with its transports");
    addSeat(0);
    addSeat(1);
    VXCard* sunk = addShip(mNode, 1, {});
    VXCard* sunkToo = addShip(mNode, 1, {});
    VXCard* afloat = addShip(mNode, 1, {});
    for (VXCard* ship : {sunk, sunkToo})
        ship->setProperty(VXBattleState::kDestroyedKey, integerValue(1));
    const struct
    {
        const char* name;
        IntegerList transports;
        bool survivor;
        const char* message;
    } cases[] = {
        {"one transport", {sunk->getElementID()}, false, "lost with its transport"},
        {"two transports", {sunk->getElementID(), sunkToo->getElementID()}, false, "lost with its transports"},
        {"a survivor", {sunk->getElementID()}, true, nullptr},
        {"one transport afloat", {sunk->getElementID(), afloat->getElementID()}, false, nullptr},
        {"a transport that no longer exists", {999999}, false, "lost with its transport"},
    };
    std::vector<VXCard*> personas;
    for (const auto& testCase : cases) {
        VXCard* persona = addPersona(mNode, 1, 0);
        persona->setProperty(VXCombatPhaseState::kTransportListKey, integerListValue(testCase.transports));
        if (testCase.survivor)
            persona->addKeyword(20101);
        personas.push_back(persona);
    }
    StackBalance balance(*mMachine);
    auto* combat = startCombat(mMachine);
    ASSERT_TRUE(mGame.synchPointReached(1));
    auto* run = dynamic_cast<HandleResponseState*>(mMachine->getCurrentState()->getPreviousState());
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->getPreviousState(), combat);
    std::vector<std::pair<int32_t, std::string>> deaths;
    int32_t destroyed = 0;
    for (CommandObject* command : commandsOf(*run)) {
        if (command->getClassID() == VXCommandObject_Destroy::kClassID)
            destroyed = targetOf(*command);
        if (auto* text = dynamic_cast<CommandObject_EmitTextMessage*>(command))
            deaths.emplace_back(destroyed, text->getMessageText());
    }
    std::vector<std::pair<int32_t, std::string>> expected;
    for (size_t index = 0; index < personas.size(); ++index) {
        if (cases[index].message)
            expected.emplace_back(personas[index]->getElementID(), cases[index].message);
    }
    EXPECT_EQ(deaths, expected);
    EXPECT_EQ(commandsOf(*run).front()->getClassID(), CommandObject_DummyEvent::kClassID);
    EXPECT_EQ(commandsOf(*run).front()->getEmittedEvent(), 20083);
    for (VXCard* persona : personas)
        EXPECT_FALSE(persona->hasProperty(VXCombatPhaseState::kTransportListKey));
    fightOut(0);
    mMachine->clearStates();
}

// Reads the bytes whole into the state, which writes them back as they were.
void expectReadWhole(PersistentComponent& state, const std::vector<uint8_t>& bytes)
{
    BinaryStream stream;
    load(stream, bytes);
    EXPECT_TRUE(state.reconstructComponentFromData(stream));
    EXPECT_FALSE(stream.hasMoreData());
    EXPECT_EQ(archiveBytes(state), bytes);
}

// A stored phase keeps the nodes whose battles are still to be fought, and a
// battle its whole state.
TEST_F(BattleTest, ThePhaseAndTheBattleAreStoredAndReadBack)
{
    addSeat(0);
    addSeat(1);
    VXCard* second = addNode(0, mNodeArchetype);
    for (VXCard* node : {mNode, second}) {
        addShip(node, 1, {.torpedo = 1, .keywords = {kHasTorpedo}});
        addShip(node, 2, {});
        addPersona(node, 2, 3);
    }
    StackBalance balance(*mMachine);
    auto* combat = startCombat(mMachine);
    while (!currentBattle())
        ASSERT_TRUE(mGame.synchPointReached(1));
    VXBattleState* battle = currentBattle();
    while (mMachine->getCurrentState() != battle || battle->getStep() != VXBattleState::kShipStruckBattleState) {
        if (mMachine->getCurrentState() == battle)
            answer(battle);
        else
            ASSERT_TRUE(mGame.synchPointReached(1));
    }
    EXPECT_EQ(combat->getBattleNodes(), std::vector<int32_t>{second->getElementID()});
    for (StateMachineState* state : std::vector<StateMachineState*>{combat, battle}) {
        SCOPED_TRACE(state->getClassName());
        const std::vector<uint8_t> bytes = archiveBytes(*state);
        std::unique_ptr<PersistentComponent> restored(ComponentFactory::instance().create(state->getClassID()));
        ASSERT_NE(restored, nullptr);
        expectReadWhole(*restored, bytes);
    }
    BinaryStream truncated;
    const std::vector<uint8_t> bytes = archiveBytes(*battle);
    load(truncated, std::vector<uint8_t>(bytes.begin(), bytes.end() - 3));
    VXBattleState unread;
    EXPECT_HV_ASSERT(unread.reconstructComponentFromData(truncated), "false");
    mMachine->clearStates();
    mMachine->clearReturnValueMaps();
    // Each state read back pushed the environment it carries.
    while (mMachine->getEnvironmentCount() > 0)
        mMachine->popEnvironment();
}

// The bytes a state made with nothing set stores before its own fields,
// which are then all 0 or empty: the given number of compact zeros.
std::vector<uint8_t> streamBeforeFields(const PersistentComponent& fresh, size_t fields)
{
    const std::vector<uint8_t> bytes = archiveBytes(fresh);
    const std::vector<uint8_t> zeros(fields, compactInteger(0).front());
    EXPECT_EQ(compactInteger(0).size(), 1u);
    EXPECT_GT(bytes.size(), fields);
    const auto fieldsAt = bytes.end() - static_cast<std::ptrdiff_t>(std::min(fields, bytes.size()));
    EXPECT_EQ(std::vector<uint8_t>(fieldsAt, bytes.end()), zeros);
    return std::vector<uint8_t>(bytes.begin(), fieldsAt);
}

std::vector<uint8_t> compactIntegers(std::initializer_list<int32_t> values)
{
    std::vector<uint8_t> bytes;
    for (const int32_t value : values)
        bytes = bytes + compactInteger(value);
    return bytes;
}

// After the base stream the combat phase stores its step and the nodes
// still to fight; a battle its step, node, round, groups, leaders, firing
// ship, shots fired, target, the groups and leaders as they began and the
// initiative, in that order.
TEST_F(BattleTest, TheCombatAndTheBattleAreStoredFieldByFieldInTheirOrder)
{
    const std::vector<uint8_t> phaseBytes =
        streamBeforeFields(VXCombatPhaseState(mMachine), 2) + compactIntegers({3, 2, 31, 32});
    VXCombatPhaseState combat(mMachine);
    expectReadWhole(combat, phaseBytes);
    EXPECT_EQ(combat.getStep(), 3);
    EXPECT_EQ(combat.getBattleNodes(), (std::vector<int32_t>{31, 32}));

    const std::vector<uint8_t> base = streamBeforeFields(VXBattleState(mMachine), 11);
    // Step 4 at node 31 in round 3; groups {1: [41, 42], 2: [43]}, leaders
    // {2: 51}; ship 42 has fired 1 shot at 43; the groups began as
    // {1: [41, 42], 2: [43, 44]}, the leaders as {1: 52, 2: 51}; the
    // initiative is [2, 1].
    const std::vector<uint8_t> bytes = base + compactIntegers({4,  31, 3,  2, 1, 2,  41, 42, 2, 1,  43, 1,
                                                               2,  51, 42, 1, 43, 2, 1,  2,  41, 42, 2, 2,
                                                               43, 44, 2,  1, 52, 2, 51, 2,  2,  1});
    VXBattleState battle(mMachine);
    expectReadWhole(battle, bytes);
    EXPECT_EQ(battle.getStep(), 4);
    EXPECT_EQ(battle.getBattleLocation(), 31);
    EXPECT_EQ(battle.getBattleRound(), 3);
    EXPECT_EQ(battle.getBattleGroups(), (VXBattleState::BattleGroups{{1, {41, 42}}, {2, {43}}}));
    EXPECT_EQ(battle.getBattleLeaders(), (VXBattleState::BattleLeaders{{2, 51}}));
    EXPECT_EQ(battle.getCurrentShip(), 42);
    EXPECT_EQ(battle.getShotsFired(), 1);
    EXPECT_EQ(battle.getTargetShip(), 43);
    EXPECT_EQ(battle.getInitiativeList(), (std::vector<int32_t>{2, 1}));
    while (mMachine->getEnvironmentCount() > 0)
        mMachine->popEnvironment();
}

} // namespace
