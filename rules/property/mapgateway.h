#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class EvaluationEnvironment;

// The jump lanes of a galaxy map between pairs of planets (by their keys in
// the map), of one lane kind and length, each an integer or an expression
// tree: kind 1 a two-way lane of the length, 2 and 3 two-way lanes of a drawn
// length (2 to 5, 2 to 3), 4 a one-way lane of the length, 5 a one-way lane
// of a drawn length (2 to 5). Hidden lanes are not shown; the chance is the
// percentage with which the lanes exist in a match (-1 always).
class MapGateway : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 20007;

    using PlanetPairs = std::vector<std::pair<int32_t, int32_t>>;

    MapGateway() = default;
    MapGateway(const MapGateway&) = delete;
    MapGateway& operator=(const MapGateway&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 3; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MapGateway"; }

    int32_t getID() const { return mID; }
    void setID(int32_t id) { mID = id; }
    PlanetPairs& getPlanetPairs() { return mPlanetPairs; }
    const PlanetPairs& getPlanetPairs() const { return mPlanetPairs; }
    void setPlanetPairs(const PlanetPairs& pairs) { mPlanetPairs = pairs; }
    void addPlanetPair(int32_t from, int32_t to) { mPlanetPairs.emplace_back(from, to); }
    // The setters keep copies of their own: a tree is copied, not shared.
    ValueData& getDistanceValue() { return mDistance; }
    void setDistanceValue(const ValueData& distance) { mDistance.copyOwnedFrom(distance); }
    ValueData& getLaneTypeValue() { return mLaneType; }
    void setLaneTypeValue(const ValueData& laneType) { mLaneType.copyOwnedFrom(laneType); }
    bool isHidden() const { return mHidden; }
    void setHidden(bool hidden) { mHidden = hidden; }
    int32_t getChance() const { return mChance; }
    void setChance(int32_t chance) { mChance = chance; }

    // The lane kind, an expression tree replaced by its result and anything
    // but an integer by 1.
    int32_t getLaneType(EvaluationEnvironment* environment);
    // Settles kind and length to plain integers, drawing the length of a
    // drawn kind from the random source of the environment's game (which
    // makes the kind 1, or 4 for a one-way lane), and answers the length.
    int32_t rollDistance(EvaluationEnvironment* environment);

    std::unique_ptr<MapGateway> clone() const;

private:
    int32_t mID = 0;
    PlanetPairs mPlanetPairs;
    ValueData mDistance;
    ValueData mLaneType;
    bool mHidden = false;
    int32_t mChance = -1;
};
