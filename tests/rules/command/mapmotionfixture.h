#pragma once

#include "common/command/commandobject.h"
#include "common/command/commandresult.h"
#include "rules/game/vxcardfixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// Seat 1, seat 2, the neutral seat 3, a galaxy card, the travel-group
// definition and two nodes A and B joined by a two-way lane that starts at
// A; the authority's turn stands in its begin-turn phase.
class MapMotionTest : public VXCardTest
{
protected:
    static constexpr int32_t kTravelGroupArchetypeID = 100000022;

    void SetUp() override
    {
        VXCardTest::SetUp();
        mGame.setServerMode(true);
        addPlayer();
        addPlayer();
        addPlayer(true);
        mGalaxy = addNode(0, define(80, {{Card::kCardTypeKey, integerValue(VXCard::kGalaxyType)}}));
        mGame.setGalaxyID(mGalaxy->getElementID());
        EXPECT_EQ(define(100, 22, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}}),
                  kTravelGroupArchetypeID);
        mNodeDefinition = define(81, {{Card::kCardTypeKey, integerValue(VXCard::kNodeType)}});
        mNodeA = addNode(0, mNodeDefinition);
        mNodeB = addNode(0, mNodeDefinition);
        mLane = addLane(mNodeA, mNodeB, 5, false);
        mEnvironment.setPlayer(mGame.getPlayer(1));
        auto* turn = static_cast<VXGameTurn*>(mGame.getCurrentTurn());
        turn->createStateMachine();
        turn->enterPhase(20028);
        mGame.setTurnNumber(3);
    }

    // The broad phase a pause is shown in.
    int32_t shownPhase() { return mGame.getCurrentTurn()->getCurrentBroadPhaseID(); }

    VXCard* addLane(VXCard* from, VXCard* to, int32_t length, bool oneWay)
    {
        VXCard* lane = addNode(0, define(mNextNumber++, {{VXCard::kDistanceKey, integerValue(length)}}));
        lane->setProperty(VXCard::kOriginKey, integerValue(from->getElementID()));
        lane->setProperty(VXCard::kOneWayKey, integerValue(oneWay ? 1 : 0));
        lane->setProperty(VXCard::kDirectionKey, integerValue(1));
        mGame.addEdge(lane->getElementID(), from->getElementID(), to->getElementID(), oneWay);
        return lane;
    }
    // A unit of seat 1 at the node, of the card type.
    VXCard* unit(VXCard* node, int32_t cardType, int32_t jumpFactor = 2)
    {
        VXCard* card = addOn(node, 1,
                             define(mNextNumber++, {{Card::kCardTypeKey, integerValue(cardType)},
                                                    {VXCard::kJumpFactorKey, integerValue(jumpFactor)}}));
        card->setProperty(VXCard::kControllerKey, integerValue(holderID(1)));
        return card;
    }
    VXCard* ship(VXCard* node, int32_t jumpFactor = 2) { return unit(node, VXCard::kShipType, jumpFactor); }
    // A new fleet of seat 1 at the node with the units, in order.
    VXFleet* fleetOf(VXCard* node, std::initializer_list<VXCard*> members)
    {
        VXFleet* fleet = nullptr;
        for (VXCard* member : members) {
            if (!fleet)
                fleet = fleetWithID(mGame.addEnittyToNewFleet(member, node, 1, false));
            else
                fleet->addEntity(member);
        }
        return fleet;
    }
    VXFleet* fleetWithID(int32_t fleetID) { return dynamic_cast<VXFleet*>(mGame.getPlayElement(fleetID)); }
    VXFleet* fleetOfUnit(VXCard* member) { return fleetWithID(member->getIntegerProperty(VXCard::kFleetKey)); }
    static std::vector<int32_t> membersOf(const VXFleet* fleet)
    {
        std::vector<int32_t> members;
        if (fleet)
            fleet->getEntityIDs(members);
        return members;
    }

    // Runs the command, which the fixture keeps with its follow-ups, and
    // answers its result.
    bool run(CommandObject* command)
    {
        mCommands.emplace_back(command);
        return runKept(command);
    }
    // Runs a command the fixture keeps already, a follow-up of an earlier one.
    bool runKept(CommandObject* command)
    {
        CommandResult result;
        const bool done = command->doCommand(result);
        mFollowUps.clear();
        for (CommandObject* followUp : result.getFollowUpCommands()) {
            mFollowUps.emplace_back(followUp->getCommandTypeName(), followUp->getEmittedEvent());
            mCommands.emplace_back(followUp);
        }
        return done;
    }
    // The follow-ups of the last command run that are of the class.
    template <class Command>
    std::vector<Command*> followUpsOf()
    {
        std::vector<Command*> found;
        const size_t first = mCommands.size() - mFollowUps.size();
        for (size_t index = first; index < mCommands.size(); ++index) {
            if (auto* command = dynamic_cast<Command*>(mCommands[index].get()))
                found.push_back(command);
        }
        return found;
    }

    VXCard* mGalaxy = nullptr;
    VXCard* mNodeA = nullptr;
    VXCard* mNodeB = nullptr;
    VXCard* mLane = nullptr;
    int32_t mNodeDefinition = 0;
    int32_t mNextNumber = 100;
    // The class names and events of the last command's follow-ups.
    std::vector<std::pair<std::string, int32_t>> mFollowUps;
    std::vector<std::unique_ptr<CommandObject>> mCommands;
};
