#pragma once

#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "common/command/commandobject.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/state/statemachine.h"
#include "rules/command/mapmotionfixture.h"
#include "rules/command/vxcommandobject_createtravelgroup.h"
#include "rules/command/vxcommandobject_emitsound.h"
#include "rules/command/vxcommandobject_movetravelgroup.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/state/statefactories.h"
#include "rules/state/vxhandleresponsestate.h"
#include "rules/state/vxstatemachine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a command carries: its environment's target and origin card ("-"
// for none), and a sound's id or a shown card effect's card and flag.
inline std::string describeCarried(const CommandObject& command, EvaluationEnvironment& environment)
{
    const auto idOf = [](const PlayElement* element) {
        return element ? std::to_string(element->getElementID()) : std::string("-");
    };
    std::string text = "target " + idOf(environment.getTarget()) + " origin " + idOf(environment.getOriginCard());
    if (const auto* sound = dynamic_cast<const VXCommandObject_EmitSound*>(&command))
        text += " sound " + std::to_string(sound->getSoundID());
    if (const auto* effect = dynamic_cast<const VXCommandObject_ShowCardEffect*>(&command))
        text += " card " + std::to_string(effect->getShownCardID()) + (effect->isQuickShow() ? " quick" : " slow");
    return text;
}

// Notes the commands of every list it is handed, as "leave <unit>",
// "depart <fleet>" and "step <travel group>" (the class name for others),
// and what each carries (describeCarried), and runs none of them.
class NotedMapResponses : public VXHandleResponseState
{
public:
    NotedMapResponses(StateMachine* machine, std::vector<std::vector<std::string>>& noted,
                      std::vector<std::vector<std::string>>& carried) :
        VXHandleResponseState(machine), mNoted(noted), mCarried(carried)
    {
    }
    bool enterState() override
    {
        std::vector<std::string> list;
        std::vector<std::string> carried;
        for (CommandObject* command : getCommands()) {
            EvaluationEnvironment environment;
            command->copyEnvironmentTo(&environment);
            carried.push_back(describeCarried(*command, environment));
            const PlayElement* second = environment.getTarget2();
            const std::string fleet = std::to_string(second ? second->getElementID() : 0);
            if (auto* step = dynamic_cast<VXCommandObject_MoveTravelGroup*>(command))
                list.push_back("step " + std::to_string(step->getTravelGroupID()) + " of " + fleet);
            else if (dynamic_cast<VXCommandObject_CreateTravelGroup*>(command))
                list.push_back("depart " + fleet);
            else if (dynamic_cast<CommandObject_DummyEvent*>(command) && command->getEmittedEvent() == 20100)
                list.push_back("leave " + std::to_string(environment.getInt(51)) + " of " + fleet);
            else
                list.push_back(command->getCommandTypeName());
            delete command;
        }
        mNoted.push_back(list);
        mCarried.push_back(carried);
        setCommands({});
        return VXHandleResponseState::enterState();
    }

private:
    std::vector<std::vector<std::string>>& mNoted;
    std::vector<std::vector<std::string>>& mCarried;
};

class NotingMapMachine : public VXStateMachine
{
public:
    HandleResponseState* createHandleResponseState() override
    {
        return new NotedMapResponses(this, noted, carried);
    }

    std::vector<std::vector<std::string>> noted;
    std::vector<std::vector<std::string>> carried;
};

// The map of two nodes on a machine that notes the command lists instead of
// running them; the turn stands in the phase of the test.
class MapPhaseMachineTest : public MapMotionTest
{
protected:
    void SetUp() override
    {
        MapMotionTest::SetUp();
        registerStateFactories();
        mMachine = new NotingMapMachine;
        mGame.getCurrentTurn()->setCurrentStateMachine(mMachine);
        mMachine->setGame(&mGame);
    }

    // A unit of the seat at the node, in play since turn 1 unless the
    // properties say otherwise.
    VXCard* unitOf(VXCard* node, int32_t playerID, int32_t cardType, Properties properties = {})
    {
        VXCard* card = addOn(node, playerID, define(mNextNumber++, {}));
        card->setProperty(Card::kCardTypeKey, integerValue(cardType));
        card->setProperty(VXCard::kControllerKey, integerValue(holderID(playerID)));
        card->setProperty(Card::kTurnEnteredPlayKey, integerValue(1));
        for (const auto& [key, value] : properties)
            card->setProperty(key, value);
        return card;
    }
    // The state-specific messages the game queued for the seat, in order;
    // the other commands are dropped.
    std::vector<std::unique_ptr<GameCommand_StateSpecificMessage>> takeMessages(int32_t seat)
    {
        return takeCommandsSent<GameCommand_StateSpecificMessage>(mGame, seat);
    }
    // A fleet of the seat at the node with the units, in order.
    VXFleet* fleetOf(VXCard* node, int32_t playerID, std::initializer_list<VXCard*> members)
    {
        VXFleet* fleet = nullptr;
        for (VXCard* member : members) {
            if (!fleet)
                fleet = fleetWithID(mGame.addEnittyToNewFleet(member, node, playerID, false));
            else
                fleet->addEntity(member);
        }
        return fleet;
    }
    // A seed whose first draw over the bound is the number.
    static int32_t seedDrawing(int32_t bound, int32_t number)
    {
        for (int32_t seed = 1;; ++seed) {
            MTRandomSource source;
            source.seed(static_cast<uint32_t>(seed));
            if (MTRandom(&source, nullptr).nextInt(bound) == number)
                return seed;
        }
    }
    // A source seeded as the game's was with the seed.
    static MTRandomSource twinSource(int32_t seed)
    {
        MTRandomSource source;
        source.seed(static_cast<uint32_t>(seed));
        return source;
    }
    uint32_t drawsTaken() const { return mGame.getRandomSource()->getDrawCount(); }

    NotingMapMachine* mMachine = nullptr;
};
