#include "common/all/binarystream.h"
#include "rules/state/movementfixture.h"
#include "rules/state/vxbombingphasestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "testsupport/loglines.h"
#include "testsupport/streambytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kDropCommands{"VXCommandObject_Destroy", "VXCommandObject_EmitSound",
                                             "VXCommandObject_ShowCardEffect"};

} // namespace

// Seat 1's units bomb seat 2's personas on planets, in a turn of war.
class BombingPhaseTest : public MapPhaseMachineTest
{
protected:
    void SetUp() override
    {
        MapPhaseMachineTest::SetUp();
        mGalaxy->setProperty(VXCard::kAtWarKey, integerValue(1));
        mGame.getCurrentTurn()->setPhase(20032);
        mGame.setSendFatalErrors(false);
    }

    VXCard* planet(IntegerList keywords = {VXCard::kPlanetKeyword}, int32_t systemType = VXCard::kBarrenSystem)
    {
        VXCard* node = addNode(0, mNodeDefinition);
        node->setProperty(Card::kKeywordsKey, integerListValue(keywords));
        node->setProperty(VXCard::kSystemTypeKey, integerValue(systemType));
        return node;
    }
    VXCard* bomber(VXCard* node, IntegerList keywords = {}, int32_t additionalBombs = 0)
    {
        keywords.push_back(VXBombingPhaseState::kHasBombsKeyword);
        return unitOf(node, 1, VXCard::kShipType,
                      {{Card::kKeywordsKey, integerListValue(keywords)},
                       {VXBombingPhaseState::kAdditionalBombsKey, integerValue(additionalBombs)}});
    }
    VXCard* persona(VXCard* node, int32_t playerID = 2, int32_t personaClass = VXBombingPhaseState::kCitizenClass,
                    IntegerList keywords = {})
    {
        return unitOf(node, playerID, VXCard::kPersonaType,
                      {{VXBombingPhaseState::kClassKey, integerValue(personaClass)},
                       {Card::kKeywordsKey, integerListValue(keywords)}});
    }
    // The phase entered on a seat of the mode; a client waits for the
    // emission of the opening event, the authority runs on.
    VXBombingPhaseState* enterBombing(bool serverMode)
    {
        mGame.setServerMode(serverMode);
        auto* bombing = new VXBombingPhaseState(mMachine);
        mMachine->pushState(bombing);
        return bombing;
    }
    // On a client, the phase waiting for the authority's first drop.
    VXBombingPhaseState* waitForDrops()
    {
        VXBombingPhaseState* bombing = enterBombing(false);
        EXPECT_EQ(mMachine->getCurrentState()->getClassID(), VXProcessEventEmissionState::kClassID);
        mMachine->popState();
        EXPECT_EQ(mMachine->getCurrentState(), bombing);
        return bombing;
    }
    // The (bomber, target) pairs sent to seat 2.
    std::vector<std::pair<int32_t, int32_t>> sentDrops()
    {
        std::vector<std::pair<int32_t, int32_t>> drops;
        for (const auto& message : takeMessages(2))
            drops.emplace_back(message->getValue1()->getValueAsInteger(), message->getValue2()->getValueAsInteger());
        takeMessages(1);
        return drops;
    }
    // The authority's phase runs to its end; the turn stays in the phase
    // instead of going on to the conquest.
    void runAsAuthority()
    {
        mGame.getCurrentTurn()->suspendPhase();
        enterBombing(true);
        EXPECT_EQ(mMachine->getStateCount(), 0u);
        mGame.getCurrentTurn()->resumePhase();
    }
    bool receive(const ValueData& first, const ValueData& second)
    {
        return mGame.stateSpecificMessage(1, &first, &second, 0, 0, 0, true);
    }
};

TEST_F(BombingPhaseTest, WithoutAWarOrAPermissionTheBombingEndsAtOnce)
{
    const struct {
        const char* name;
        int32_t atWar;
        IntegerList keywords;
        bool runs;
    } cases[] = {
        {"at war", 1, {}, true},
        {"bombing in peace allowed", 0, {20122}, true},
        {"in peace", 0, {}, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        mGalaxy->setProperty(VXCard::kAtWarKey, integerValue(entry.atWar));
        mGalaxy->setProperty(Card::kKeywordsKey, integerListValue(entry.keywords));
        mGame.getCurrentTurn()->setPhase(20032);
        takeShown(mGame);
        enterBombing(false);
        const auto* emission = dynamic_cast<ProcessEventEmissionState*>(mMachine->getCurrentState());
        ASSERT_NE(emission, nullptr);
        // Else the conquest phase has followed and opened.
        EXPECT_EQ(emission->getEventID(), entry.runs ? 20080 : 20084);
        EXPECT_EQ(mGame.getCurrentTurn()->getCurrentPhase(), entry.runs ? 20032 : 20033);
        const auto announced = takeShownOf(mGame, {115});
        EXPECT_EQ(std::count(announced.begin(), announced.end(), std::vector<int32_t>{115, 20032, 3}),
                  entry.runs ? 1 : 0);
        mMachine->clearStates();
    }
}

TEST_F(BombingPhaseTest, EachUnitWithBombsAndATargetIsEnteredOncePerBomb)
{
    struct Case {
        const char* name;
        IntegerList planetKeywords;
        int32_t systemType;
        IntegerList bomberKeywords;
        int32_t additionalBombs;
        int32_t personaSeat;
        int32_t personaClass;
        IntegerList personaKeywords;
        int32_t bombs;
    };
    const int32_t planetKeyword = VXCard::kPlanetKeyword;
    const int32_t barren = VXCard::kBarrenSystem;
    const int32_t vexhall = VXCard::kVexhallSystem;
    const int32_t citizen = VXBombingPhaseState::kCitizenClass;
    const int32_t hero = VXBombingPhaseState::kHeroClass;
    const Case cases[] = {
        {"another seat's citizen", {planetKeyword}, barren, {}, 0, 2, citizen, {}, 1},
        {"two additional bombs", {planetKeyword}, barren, {}, 2, 2, citizen, {}, 3},
        {"only its own seat's citizen", {planetKeyword}, barren, {}, 2, 1, citizen, {}, 0},
        {"a hero", {planetKeyword}, barren, {}, 0, 2, hero, {}, 0},
        {"a hero for a hero bomber", {planetKeyword}, barren, {20098}, 0, 2, hero, {}, 1},
        {"a citizen that cannot be bombed", {planetKeyword}, barren, {}, 0, 2, citizen, {20110}, 0},
        {"a hero that cannot be bombed", {planetKeyword}, barren, {20098}, 0, 2, hero, {20110}, 0},
        {"a persona of another class", {planetKeyword}, barren, {20098}, 0, 2, 20029, {}, 0},
        {"bombs disabled", {planetKeyword}, barren, {20115}, 0, 2, citizen, {}, 0},
        {"powering up", {planetKeyword}, barren, {20144}, 0, 2, citizen, {}, 0},
        {"no planet", {}, barren, {}, 0, 2, citizen, {}, 0},
        {"bombing prevented", {planetKeyword, 20103}, barren, {}, 0, 2, citizen, {}, 0},
        {"the Vexhall", {planetKeyword}, vexhall, {}, 0, 2, citizen, {}, 0},
        {"the Vexhall, bombing allowed", {planetKeyword, 20140}, vexhall, {}, 0, 2, citizen, {}, 1},
    };
    std::vector<int32_t> expected;
    for (const Case& entry : cases) {
        VXCard* node = planet(entry.planetKeywords, entry.systemType);
        VXCard* unit = bomber(node, entry.bomberKeywords, entry.additionalBombs);
        persona(node, entry.personaSeat, entry.personaClass, entry.personaKeywords);
        expected.insert(expected.end(), static_cast<size_t>(entry.bombs), unit->getElementID());
    }
    VXBombingPhaseState* bombing = waitForDrops();
    EXPECT_EQ(bombing->getBombers(), expected);
    EXPECT_EQ(bombing->getStep(), 3);

    // The bombs still to drop are kept in the state's stream.
    const std::vector<uint8_t> bytes = archiveBytes(*bombing);
    std::vector<uint8_t> tail = compactInteger(3) + compactInteger(static_cast<int32_t>(expected.size()));
    for (int32_t bomberID : expected)
        tail = tail + compactInteger(bomberID);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
    VXBombingPhaseState restored;
    restored.setStateMachine(mMachine);
    BinaryStream stream;
    load(stream, bytes);
    ASSERT_TRUE(restored.reconstructComponentFromData(stream));
    EXPECT_EQ(restored.getBombers(), expected);
    EXPECT_EQ(archiveBytes(restored), bytes);
    mMachine->clearStates();
}

// The authority draws a target among several for each bomb anew and tells
// every seat; step 2 has drawn once already, to learn of a target.
TEST_F(BombingPhaseTest, TheAuthorityDrawsEachBombsTargetAnewAndSendsIt)
{
    VXCard* node = planet();
    VXCard* unit = bomber(node, {}, 2);
    const std::vector<VXCard*> citizens{persona(node), persona(node), persona(node)};
    const int32_t seed = 777;
    mGame.seedRandomSource(seed);
    MTRandomSource twin = twinSource(seed);
    MTRandom predicted(&twin, nullptr);
    predicted.nextInt(3);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int bomb = 0; bomb < 3; ++bomb)
        expected.emplace_back(unit->getElementID(),
                              citizens[static_cast<size_t>(predicted.nextInt(3))]->getElementID());

    runAsAuthority();
    EXPECT_EQ(sentDrops(), expected);
    EXPECT_EQ(drawsTaken(), twin.getDrawCount());
    EXPECT_EQ(mMachine->noted, (std::vector<std::vector<std::string>>(3, kDropCommands)));
    // The bomber destroys the persona with the bomb's sound, and the effect
    // is shown on the planet the persona stands on, quickly, with the bomber.
    const std::string bomberID = std::to_string(unit->getElementID());
    const std::string bombed = "target " + std::to_string(expected.front().second) + " origin " + bomberID;
    ASSERT_FALSE(mMachine->carried.empty());
    EXPECT_EQ(mMachine->carried.front(),
              (std::vector<std::string>{bombed, bombed + " sound 20010",
                                        "target " + std::to_string(node->getElementID()) + " origin " + bomberID +
                                            " card " + bomberID + " quick"}));
}

// With the drops carried out, a bomb whose target an earlier drop destroyed
// is sent with no target and only used up.
TEST_F(BombingPhaseTest, ABombWhoseTargetIsGoneIsSentWithoutATarget)
{
    mMachine = nullptr;
    StateMachine* machine = mGame.getCurrentTurn()->createStateMachine();
    VXCard* node = planet();
    VXCard* unit = bomber(node, {}, 1);
    VXCard* citizen = persona(node);
    mGame.setServerMode(true);
    mGame.getCurrentTurn()->suspendPhase();
    startGeneralLog();
    machine->pushState(new VXBombingPhaseState(machine));
    EXPECT_EQ(machine->getStateCount(), 0u);
    EXPECT_EQ(sentDrops(), (std::vector<std::pair<int32_t, int32_t>>{{unit->getElementID(), citizen->getElementID()},
                                                                     {unit->getElementID(), 0}}));
    EXPECT_NE(citizen->getContainingElement(), node) << "destroyed";
    EXPECT_EQ(unit->getContainingElement(), node);
    // The bomb without a target runs the state again for the next bomb; the
    // last one goes on to the end event within the same run.
    const std::vector<std::string> runs = textsAfter(takeGeneralLog(), "VXBombingPhaseState::updateState");
    EXPECT_EQ(runs, (std::vector<std::string>{"", " kInitialBombingState", "", " kGetBombingNodesBombingState",
                                              " kDoBombingState 2", "", " kDoBombingState 1", "",
                                              " kDoBombingState 0", " kEmitEndEventBombingState", "",
                                              " kDoneBombingState"}));
}

// A client carries out the drops it is sent, in step with its own list; a
// drop of another bomber or of the wrong kind is the match's error and
// changes nothing.
TEST_F(BombingPhaseTest, AClientDropsWhatItIsSentInStepWithItsList)
{
    VXCard* node = planet();
    VXCard* unit = bomber(node, {}, 1);
    VXCard* citizen = persona(node);
    VXBombingPhaseState* bombing = waitForDrops();
    const int32_t unitID = unit->getElementID();
    ASSERT_EQ(bombing->getBombers(), (std::vector<int32_t>{unitID, unitID}));

    EXPECT_TRUE(receive(integerValue(unitID), integerValue(citizen->getElementID())));
    EXPECT_EQ(mMachine->noted, (std::vector<std::vector<std::string>>{kDropCommands}));
    EXPECT_EQ(bombing->getBombers(), std::vector<int32_t>{unitID});
    EXPECT_EQ(mMachine->getCurrentState(), bombing);

    const struct {
        const char* name;
        ValueData first;
        ValueData second;
        const char* expression;
    } cases[] = {
        {"another bomber", integerValue(citizen->getElementID()), integerValue(0), "localBomber == bomber"},
        {"a text for the bomber", stringValue("x"), integerValue(0), "first && first->isIntegerValue()"},
        {"a list for the target", integerValue(unitID), integerListValue({1}), "second && second->isIntegerValue()"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        EXPECT_FALSE(receive(entry.first, entry.second));
        EXPECT_NE(mLogs.read("hv_error.log").find(std::string(": ") + entry.expression + ":"), std::string::npos);
        EXPECT_EQ(bombing->getBombers(), std::vector<int32_t>{unitID});
        EXPECT_EQ(mMachine->noted.size(), 1u);
        EXPECT_EQ(mMachine->getCurrentState(), bombing);
    }
    // A seat in server mode draws its drops itself: the drop its list waits
    // for, sent to it, is refused too, so that no bomb falls twice.
    const auto refusals = [&] {
        const std::string errors = mLogs.read("hv_error.log");
        int count = 0;
        for (size_t at = errors.find(": localBomber == bomber:"); at != std::string::npos;
             at = errors.find(": localBomber == bomber:", at + 1))
            ++count;
        return count;
    };
    const int refusedBefore = refusals();
    mGame.setServerMode(true);
    EXPECT_FALSE(receive(integerValue(unitID), integerValue(citizen->getElementID())));
    EXPECT_EQ(refusals(), refusedBefore + 1);
    EXPECT_EQ(bombing->getBombers(), std::vector<int32_t>{unitID});
    EXPECT_EQ(mMachine->noted.size(), 1u);
    EXPECT_EQ(mMachine->getCurrentState(), bombing);
    mMachine->clearStates();
}
