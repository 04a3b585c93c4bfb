#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class EvaluationEnvironment;
class Game;

// A star system of a galaxy map: its name (empty for one the galaxy build
// names), the player who starts controlling it (0 neutral), its kind (an
// integer, or an expression tree evaluated when the galaxy is built; kind
// 20014 copies the kind of the planet keyed by sameAsID), its place on the
// map, whether it is hidden and the race of a home world (0: its
// controller's).
class MapPlanet : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 20006;

    // Planet kinds with a rule of their own.
    static constexpr int32_t kArtifactWorld = 20002;
    static constexpr int32_t kIndustrialWorld = 20003;
    static constexpr int32_t kBarrenWorld = 20004;
    static constexpr int32_t kCouncilLocation = 20005;
    static constexpr int32_t kAsteroids = 20006;
    static constexpr int32_t kRandomKind = 20012;
    static constexpr int32_t kHomeWorld = 20013;
    static constexpr int32_t kSameKindAs = 20014;

    MapPlanet();
    MapPlanet(const MapPlanet&) = delete;
    MapPlanet& operator=(const MapPlanet&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 4; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "MapPlanet"; }

    int32_t getID() const { return mID; }
    void setID(int32_t id) { mID = id; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    int32_t getPlanetController() const { return mPlanetController; }
    void setPlanetController(int32_t playerID) { mPlanetController = playerID; }
    int32_t getSameAsID() const { return mSameAsID; }
    void setSameAsID(int32_t key) { mSameAsID = key; }
    std::pair<int32_t, int32_t> getMapCoord() const { return mMapCoord; }
    void setMapCoord(int32_t x, int32_t y) { mMapCoord = {x, y}; }
    bool isHidden() const { return mHidden; }
    void setHidden(bool hidden) { mHidden = hidden; }
    int32_t getRaceType() const { return mRaceType; }
    void setRaceType(int32_t race) { mRaceType = race; }
    void setType(int32_t kind);
    // Keeps a copy of its own: a tree is copied, not shared.
    void setTypeValue(const ValueData& kind);
    const ValueData& getTypeValue() const { return mType; }

    // The kind, evaluated in the environment when it is an expression tree,
    // 0 when it is no integer; the stored kind stays as it is.
    int32_t getType(EvaluationEnvironment* environment) const;
    // The kind the board shows; 0 for a kind without a star system.
    int32_t getDisplayType(EvaluationEnvironment* environment) const;
    // The star-system card's archetype; a home world's by the race; 0 for
    // none.
    int32_t getSystemArchetypeID(int32_t race, EvaluationEnvironment* environment) const;

    // A kind drawn from the game's random source: artifact, barren,
    // industrial world or asteroids, weighted 33, 22, 33 and 11.
    static int32_t rollRandomType(Game* game);
    // One of the generated planet names, drawn from the game's random source.
    static std::string makeRandomName(Game* game);
    // The name of a home world: the planet's own name when it has one, else
    // the race's home-world name of the index (0 to 3; above that the
    // assertion "pID < 4"), "Home" for a race without names.
    std::string getHomeWorldName(int32_t race, int32_t index) const;

    std::unique_ptr<MapPlanet> clone() const;

private:
    int32_t mID = 0;
    std::string mName;
    int32_t mPlanetController = 0;
    int32_t mSameAsID = 0;
    ValueData mType;
    std::pair<int32_t, int32_t> mMapCoord{0, 0};
    bool mHidden = false;
    int32_t mRaceType = 0;
};
