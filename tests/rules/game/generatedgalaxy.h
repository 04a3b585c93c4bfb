#pragma once

#include "common/all/valuedata.h"
#include "common/game/containmenttype.h"
#include "common/game/playarea.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxgameturn.h"
#include "rules/game/vxplayer.h"
#include "rules/property/vxarchetype.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A turn whose cards are those of the board of a generated galaxy.
class GalaxyBoardTurn : public VXGameTurn
{
public:
    explicit GalaxyBoardTurn(PlayArea* board) : mBoard(board) {}

    bool getPlayAreas(PlayAreaList& playAreas) override
    {
        playAreas.push_back(mBoard);
        return true;
    }

private:
    PlayArea* mBoard;
};

// A galaxy of star systems at drawn places, each joined by lanes of Distance
// 1 to 5 to its nearest neighbours and now and then to a far one, some lanes
// one-way, some systems wormholes to a drawn system (a lane of no card, so
// of distance 0) and every thirteenth system closed to route search. One
// ship of player 1 with jump factor 2 stands at the first system. The same
// seed gives the same galaxy.
class GeneratedGalaxy
{
public:
    static constexpr int32_t kNodeNumber = 901;
    static constexpr int32_t kLaneNumber = 902;
    static constexpr int32_t kShipNumber = 903;
    static constexpr int32_t kStarSystemNumber = 904;

    GeneratedGalaxy(int32_t systemCount, uint32_t seed) : mSeed(seed)
    {
        const int32_t nodeType = defineOnce(kNodeNumber, VXCard::kNodeType, {});
        const int32_t laneType = defineOnce(kLaneNumber, 20033, {});
        const int32_t shipType = defineOnce(kShipNumber, VXCard::kShipType, {{VXCard::kJumpFactorKey, 2}});
        const int32_t starSystemType = defineOnce(kStarSystemNumber, VXCard::kStarSystemType, {});
        mBoard = new PlayArea;
        mBoard->addToGame(&mGame);
        auto* turn = new GalaxyBoardTurn(mBoard);
        turn->setGame(&mGame);
        mGame.setCurrentTurn(turn);
        mGame.addPlayer(new VXPlayer);
        std::vector<std::pair<int32_t, int32_t>> places;
        for (int32_t index = 0; index < systemCount; ++index) {
            VXCard* node = card(0, nodeType, mBoard);
            // One draw a statement: the order of a call's arguments is the compiler's.
            const int32_t x = draw(1000);
            const int32_t y = draw(1000);
            places.emplace_back(x, y);
            if (index % 13 == 12)
                node->setProperty(20806, integer(1));
            mNodes.push_back(node);
        }
        for (int32_t from = 0; from < systemCount; ++from) {
            for (int32_t to : nearest(places, from, 3))
                addLane(laneType, from, to);
            if (draw(4) == 0)
                addLane(laneType, from, draw(systemCount));
            if (draw(9) == 0) {
                mNodes[from]->setProperty(VXCard::kSystemTypeKey, integer(20008));
                VXCard* system = card(0, starSystemType, mNodes[from]);
                system->setProperty(20713, integer(mNodes[draw(systemCount)]->getElementID()));
            }
        }
        mShip = card(1, shipType, mNodes[0]);
    }

    VXGame& game() { return mGame; }
    const std::vector<VXCard*>& nodes() const { return mNodes; }
    VXCard* ship() const { return mShip; }
    // A number from 0 to below the bound, from the galaxy's own sequence.
    int32_t draw(int32_t bound)
    {
        mSeed = mSeed * 1103515245u + 12345u;
        return static_cast<int32_t>((mSeed >> 16) % static_cast<uint32_t>(bound));
    }

private:
    static ValueData integer(int32_t number)
    {
        ValueData value;
        value.setInteger(number);
        return value;
    }

    static int32_t defineOnce(int32_t cardNumber, int32_t cardType, std::vector<std::pair<int32_t, int32_t>> properties)
    {
        auto archetype = std::make_unique<VXArchetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kSetKey, integer(1));
        data->setProperty(Archetype::kCardNumberKey, integer(cardNumber));
        data->setProperty(Card::kCardTypeKey, integer(cardType));
        for (const auto& [key, value] : properties)
            data->setProperty(key, integer(value));
        archetype->setFormatSpecificData(std::move(data));
        archetype->computeArchetypeID();
        const int32_t archetypeID = archetype->getArchetypeID();
        // A definition cached already stays; this one goes.
        if (ArchetypeDB::instance().addToCache(archetype.get()))
            archetype.release();
        return archetypeID;
    }

    VXCard* card(int32_t playerID, int32_t archetypeID, PlayElement* container)
    {
        auto* made = new VXCard;
        made->addCardToGameForPlayer(&mGame, playerID);
        made->setArchetypeID(archetypeID);
        made->moveTo(container, container == mBoard ? kPlayAreaContainmentType : kBorneContainmentType);
        made->setInPlay(true);
        return made;
    }

    static std::vector<int32_t> nearest(const std::vector<std::pair<int32_t, int32_t>>& places, int32_t from,
                                        size_t count)
    {
        std::vector<std::pair<int64_t, int32_t>> byDistance;
        for (int32_t to = 0; to < static_cast<int32_t>(places.size()); ++to) {
            const int64_t dx = places[from].first - places[to].first;
            const int64_t dy = places[from].second - places[to].second;
            if (to != from)
                byDistance.emplace_back(dx * dx + dy * dy, to);
        }
        std::sort(byDistance.begin(), byDistance.end());
        std::vector<int32_t> closest;
        for (size_t index = 0; index < count && index < byDistance.size(); ++index)
            closest.push_back(byDistance[index].second);
        return closest;
    }

    void addLane(int32_t laneType, int32_t from, int32_t to)
    {
        if (from == to || mGame.getEdgeID(mNodes[from]->getElementID(), mNodes[to]->getElementID()) != 0)
            return;
        VXCard* lane = card(0, laneType, mBoard);
        lane->setProperty(VXCard::kDistanceKey, integer(1 + draw(5)));
        mGame.addEdge(lane->getElementID(), mNodes[from]->getElementID(), mNodes[to]->getElementID(), draw(6) == 0);
    }

    uint32_t mSeed;
    VXGame mGame;
    PlayArea* mBoard = nullptr;
    std::vector<VXCard*> mNodes;
    VXCard* mShip = nullptr;
};

// The route search done the slow way, as the reference for the pruned one:
// every simple route of up to the maximum length collected depth first
// (neighbours in the node's order, nodes of property 20806 left out), then
// the first route of least distance chosen among them in that order, a
// route with more nodes than the best distance so far skipped.
class ExhaustiveRoutes
{
public:
    ExhaustiveRoutes(VXGame& game, VXCard* start, int32_t destinationID, int32_t maximumLength) :
        mGame(game), mStart(start), mDestinationID(destinationID), mMaximumLength(maximumLength)
    {
    }

    std::vector<int32_t> choose()
    {
        if (mDestinationID == mStart->getElementID())
            return {mDestinationID};
        collect(mStart, {});
        int32_t best = 999;
        std::vector<int32_t> chosen;
        for (const std::vector<int32_t>& path : mPaths) {
            if (static_cast<int32_t>(path.size()) > best)
                continue;
            const int32_t distance = mStart->pathDistance(path);
            if (distance < best) {
                best = distance;
                chosen = path;
            }
        }
        return chosen;
    }

private:
    void collect(VXCard* node, std::vector<int32_t> path)
    {
        path.push_back(node->getElementID());
        if (node->getElementID() == mDestinationID) {
            mPaths.push_back(path);
            return;
        }
        std::vector<int32_t> neighbours;
        node->getNeighbourNodes(neighbours);
        for (int32_t neighbourID : neighbours) {
            if (std::find(path.begin(), path.end(), neighbourID) != path.end())
                continue;
            auto* neighbour = dynamic_cast<VXCard*>(mGame.getPlayElement(neighbourID));
            if (!neighbour || neighbour->getIntegerProperty(20806) != 0)
                continue;
            if (static_cast<int32_t>(path.size()) <= mMaximumLength)
                collect(neighbour, path);
        }
    }

    VXGame& mGame;
    VXCard* mStart;
    int32_t mDestinationID;
    int32_t mMaximumLength;
    std::vector<std::vector<int32_t>> mPaths;
};
