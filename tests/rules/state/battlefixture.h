#pragma once

#include "common/command/commandobject_dummyevent.h"
#include "common/command/commandobject_emittextmessage.h"
#include "common/rules/returnvaluekey.h"
#include "common/state/handleresponsestate.h"
#include "common/rules/returnvaluemap.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_begindamage.h"
#include "rules/game/vxcardfixture.h"
#include "rules/game/vxgameturn.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxbattlestate.h"
#include "rules/state/vxprocesseventemissionstate.h"
#include "testsupport/damagecarddefinition.h"
#include "testsupport/waitingstate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// What a ship carries into battle: its weapon values and fire rates (0: the
// property is left out), its keywords and its hull.
struct ShipDesign
{
    int32_t torpedo = 0;
    int32_t missile = 0;
    int32_t beam = 0;
    int32_t cannon = 0;
    int32_t torpedoRate = 0;
    int32_t missileRate = 0;
    int32_t beamRate = 0;
    int32_t cannonRate = 0;
    IntegerList keywords = {};
    int32_t hullMax = 5;
    int32_t hullCurrent = 5;
    int32_t shields = 0;
};

// One shot as the battle built it: the round, the firing ship, the shots it
// had fired before, and the struck ship as the damage command carries it.
struct BattleShot
{
    int32_t round;
    int32_t ship;
    int32_t shotsBefore;
    int32_t target;
    bool operator==(const BattleShot&) const = default;
};

// A match of the game in turn 2, in its combat phase, with a galaxy and one
// star system on the board; players, ships and personas are added by the test. The seat
// is a client by default: it waits for the initiative and the targets, which
// the test hands it, and each shot's run waits for the authority's end of its
// first emission, where the test takes the shot back so that the battle goes
// on without dealing damage.
class BattleTest : public VXCardTest
{
protected:
    static constexpr int32_t kHasTorpedo = 20081;
    static constexpr int32_t kHasMissile = 20082;
    static constexpr int32_t kHasBeam = 20083;
    static constexpr int32_t kHasCannon = 20084;
    static constexpr int32_t kDamageAmountKey = 20724;
    static constexpr int32_t kDamageTypeKey = 20725;

    void SetUp() override
    {
        VXCardTest::SetUp();
        registerStateFactories();
        defineDamageCard();
        mGame.setGameID(kMatchID);
        auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
        turn->setTurnNumber(2);
        turn->setPhase(20031);
        mMachine = turn->createStateMachine();
        VXCard* galaxy = addCard(0, define(901, {}));
        mGame.setGalaxyID(galaxy->getElementID());
        mNodeArchetype = define(902, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mPersonaArchetype = define(903, {{Card::kCardTypeKey, integerValue(VXCard::kPersonaType)}});
        mNode = addNode(0, mNodeArchetype);
    }

    // A player whose player order (the initiative tiebreaker) is given.
    VXPlayer* addSeat(int32_t order)
    {
        VXPlayer* player = addPlayer();
        player->getHolderCard()->setProperty(VXBattleState::kPlayerOrderKey, integerValue(order));
        return player;
    }

    VXCard* addShip(VXCard* node, int32_t playerID, const ShipDesign& design)
    {
        std::vector<std::pair<int32_t, ValueData>> properties{{Card::kCardTypeKey, integerValue(VXCard::kShipType)},
                                                              {Card::kKeywordsKey, integerListValue(design.keywords)},
                                                              {VXCard::kHullMaxKey, integerValue(design.hullMax)},
                                                              {VXCard::kShieldsMaxKey, integerValue(design.shields)}};
        const std::pair<int32_t, int32_t> optional[] = {{VXCard::kTorpedoKey, design.torpedo},
                                                        {VXCard::kMissileKey, design.missile},
                                                        {VXCard::kBeamKey, design.beam},
                                                        {VXCard::kCannonKey, design.cannon},
                                                        {VXCard::kTorpedoFireRateKey, design.torpedoRate},
                                                        {VXCard::kMissileFireRateKey, design.missileRate},
                                                        {VXCard::kBeamFireRateKey, design.beamRate},
                                                        {VXCard::kCannonFireRateKey, design.cannonRate}};
        for (const auto& [key, value] : optional) {
            if (value != 0)
                properties.emplace_back(key, integerValue(value));
        }
        auto archetype = std::make_unique<VXArchetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integerValue(2));
        data->setProperty(Archetype::kCardNumberKey, integerValue(++mShipDesigns));
        for (const auto& [key, value] : properties)
            data->setProperty(key, value);
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        EXPECT_TRUE(ArchetypeDB::instance().addToCache(archetype.get()));
        VXCard* ship = addOn(node, playerID, archetype.release()->getArchetypeID());
        ship->setProperty(VXCard::kHullCurrentKey, integerValue(design.hullCurrent));
        return ship;
    }

    VXCard* addPersona(VXCard* node, int32_t playerID, int32_t leadership, int32_t stamp = 0)
    {
        VXCard* persona = addOn(node, playerID, mPersonaArchetype);
        persona->setProperty(VXCard::kLeadershipKey, integerValue(leadership));
        persona->setProperty(VXBattleState::kEnteredPlayStampKey, integerValue(stamp));
        return persona;
    }

    // A battle at the node over a waiting state, entered.
    VXBattleState* startBattle(VXCard* node)
    {
        if (mMachine->getStateCount() == 0)
            mMachine->pushState(new WaitingState(mMachine));
        auto* battle = new VXBattleState(mMachine);
        battle->setBattleLocation(node->getElementID());
        mMachine->pushState(battle);
        return battle;
    }

    // A text message's text and an event's id; empty for other commands.
    static std::string detailOf(CommandObject& command)
    {
        if (const auto* text = dynamic_cast<const CommandObject_EmitTextMessage*>(&command))
            return text->getMessageText();
        if (command.getClassID() == CommandObject_DummyEvent::kClassID)
            return "event " + std::to_string(command.getEmittedEvent());
        return {};
    }

    static int32_t targetOf(CommandObject& command)
    {
        EvaluationEnvironment environment;
        command.copyEnvironmentTo(&environment);
        const PlayElement* target = environment.getTarget();
        return target ? target->getElementID() : 0;
    }

    // What a shot's environment tells the responses to it: its origin card,
    // its player, and the event's source (51) and target (52).
    static std::vector<int32_t> sidesOf(CommandObject& shot)
    {
        EvaluationEnvironment environment;
        shot.copyEnvironmentTo(&environment);
        const Card* origin = environment.getOriginCard();
        const Player* player = environment.getPlayer();
        return {origin ? origin->getElementID() : 0, player ? player->getPlayerID() : 0, environment.getInt(51),
                environment.getInt(52)};
    }

    // The run's command being played, then those still to play.
    static std::vector<CommandObject*> commandsOf(const HandleResponseState& run)
    {
        std::vector<CommandObject*> commands;
        if (run.getCurrentCommand())
            commands.push_back(run.getCurrentCommand());
        commands.insert(commands.end(), run.getCommands().begin(), run.getCommands().end());
        return commands;
    }

    // The shot the run is about to play, null when it plays none.
    static VXCommandObject_BeginDamage* shotOf(const HandleResponseState& run)
    {
        for (CommandObject* command : commandsOf(run)) {
            if (command->getClassID() == VXCommandObject_BeginDamage::kClassID)
                return static_cast<VXCommandObject_BeginDamage*>(command);
        }
        return nullptr;
    }

    // The battle on the stack, null when none is.
    VXBattleState* currentBattle() const
    {
        for (StateMachineState* state = mMachine->getCurrentState(); state; state = state->getPreviousState()) {
            if (auto* battle = dynamic_cast<VXBattleState*>(state))
                return battle;
        }
        return nullptr;
    }

    // Runs the machine on this client until only the states left remain: its
    // bottom state, or none once a whole combat phase has ended. The
    // initiative of each round is what the seat computes itself, each target
    // the first ship of another player in the groups. Every shot is
    // recorded and dropped, and so is every run of the battle's or the
    // phase's closing commands. Stops after a bound of steps so that a
    // battle that never ends fails.
    std::vector<BattleShot> fightOut(size_t statesLeft = 1)
    {
        std::vector<BattleShot> shots;
        for (int step = 0; step < 4000 && mMachine->getStateCount() > statesLeft; ++step) {
            StateMachineState* current = mMachine->getCurrentState();
            VXBattleState* battle = currentBattle();
            auto* emission = dynamic_cast<VXProcessEventEmissionState*>(current);
            if (emission && battle && emission->getPreviousState() == battle) {
                mBattleEvents.push_back(emission->getEventID());
                if (emission->getEventID() == 20110)
                    mFoughtAt.push_back(battle->getBattleLocation());
            }
            if (current == battle) {
                answer(battle);
                continue;
            }
            auto* run = dynamic_cast<HandleResponseState*>(current->getPreviousState());
            StateMachineState* runner = run ? run->getPreviousState() : nullptr;
            if (runner && runner == battle && battle->getStep() == VXBattleState::kShipFiringBattleState) {
                if (VXCommandObject_BeginDamage* shot = shotOf(*run)) {
                    shots.push_back({battle->getBattleRound(), battle->getCurrentShip(), battle->getShotsFired() - 1,
                                     targetOf(*shot)});
                    VXCard* damageCard = card(shot->getDamageCardID());
                    EXPECT_NE(damageCard, nullptr);
                    if (damageCard)
                        mShotDamage.emplace_back(damageCard->getIntegerProperty(kDamageAmountKey),
                                                 damageCard->getIntegerProperty(kDamageTypeKey));
                    mShotSides.push_back(sidesOf(*shot));
                    if (mOnShot)
                        mOnShot(*battle, shots.back());
                    dropCommand();
                }
            }
            const bool closing = runner && runner == battle && battle->getStep() == VXBattleState::kDoneBattleState;
            auto& outcome = closing ? mOutcome : mPhaseOutcome;
            if (closing || (runner && !battle)) {
                if (outcome.empty()) {
                    for (CommandObject* command : commandsOf(*run)) {
                        outcome.emplace_back(command->getClassID(), targetOf(*command));
                        if (closing)
                            mOutcomeDetails.push_back(detailOf(*command));
                    }
                }
                dropCommand();
            }
            if (!mGame.synchPointReached(1)) {
                std::string states;
                mMachine->dumpStates(states);
                ADD_FAILURE() << "stuck in " << states;
                break;
            }
        }
        EXPECT_EQ(mMachine->getStateCount(), statesLeft) << "the battle did not end";
        // The runs hand their results down in one map, which the state below
        // has no use for.
        EXPECT_LE(mMachine->getReturnValueMapCount(), 1u);
        mMachine->clearReturnValueMaps();
        return shots;
    }

    std::vector<BattleShot> fightOutAt(VXCard* node)
    {
        startBattle(node);
        return fightOut();
    }

    // A response to the pre-event of the command being played drops it.
    void dropCommand()
    {
        mMachine->peekReturnValueMap()->setIntegerValue(kActionReturn, HandleResponseState::kDropCommandResponse);
    }

    // The authority's message for the step the battle waits in.
    void answer(VXBattleState* battle)
    {
        const bool initiative = battle->getStep() == VXBattleState::kDoBattleRoundBattleState;
        if (!initiative) {
            ASSERT_EQ(battle->getStep(), VXBattleState::kShipStruckBattleState);
        }
        const ValueData first
            = initiative ? integerListValue(battle->getInitPlayerList()) : integerValue(battle->getCurrentShip());
        const ValueData second = integerValue(initiative ? battle->getBattleRound() : firstEnemy(*battle));
        ASSERT_TRUE(mGame.stateSpecificMessage(2, &first, &second, 0, 0, 0, true));
    }

    int32_t firstEnemy(const VXBattleState& battle)
    {
        const int32_t side = card(battle.getCurrentShip())->getControllerPlayerID();
        for (const auto& [playerID, ships] : battle.getBattleGroups()) {
            if (playerID != side && !ships.empty())
                return ships.front();
        }
        return 0;
    }

    VXCard* card(int32_t elementID) { return dynamic_cast<VXCard*>(mGame.getPlayElement(elementID)); }

    StateMachine* mMachine = nullptr;
    VXCard* mNode = nullptr;
    // Called at each shot before it is taken back.
    std::function<void(VXBattleState&, const BattleShot&)> mOnShot;
    // Each shot's damage amount and type as its damage card carries them.
    std::vector<std::pair<int32_t, int32_t>> mShotDamage;
    // Each shot's environment as sidesOf gives it.
    std::vector<std::vector<int32_t>> mShotSides;
    // The events the battle emitted, in order.
    std::vector<int32_t> mBattleEvents;
    // The battle's and the combat phase's closing commands as class id and
    // target element, as the first of them waits.
    std::vector<std::pair<int32_t, int32_t>> mOutcome;
    std::vector<std::pair<int32_t, int32_t>> mPhaseOutcome;
    // What each of the battle's closing commands says (detailOf).
    std::vector<std::string> mOutcomeDetails;
    // The nodes of the battles fought, in order.
    std::vector<int32_t> mFoughtAt;
    int32_t mNodeArchetype = 0;
    int32_t mPersonaArchetype = 0;
    int32_t mShipDesigns = 0;
};
