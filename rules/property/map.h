#pragma once

#include "common/all/persistentcomponent.h"
#include "common/command/commandobjectlist.h"
#include "rules/property/mapgateway.h"
#include "rules/property/mapplanet.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Game;
class VXCard;
class VXGame;

// A galaxy map: the board a match is played on, with its star systems by key,
// its jump lanes, the actions that run when the galaxy is built, the number of
// players it is made for and the texts and picture the map lists show. The
// map owns its planets and gateways. Its archive is also the form in which the
// authority sends the settled map to the other seats.
class Map : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 20005;

    using Planets = std::map<int32_t, std::unique_ptr<MapPlanet>>;
    using Gateways = std::vector<std::unique_ptr<MapGateway>>;

    Map() = default;
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 6; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "Map"; }

    int32_t getID() const { return mID; }
    void setID(int32_t id) { mID = id; }
    const std::string& getName() const { return mName; }
    void setName(const std::string& name) { mName = name; }
    const std::string& getImage() const { return mImage; }
    void setImage(const std::string& image) { mImage = image; }
    const std::string& getText() const { return mText; }
    void setText(const std::string& text) { mText = text; }
    const std::string& getFlavor() const { return mFlavor; }
    void setFlavor(const std::string& flavor) { mFlavor = flavor; }
    int32_t getPlayers() const { return mPlayers; }
    void setPlayers(int32_t players) { mPlayers = players; }
    int32_t getStatus() const { return mStatus; }
    void setStatus(int32_t status) { mStatus = status; }
    bool isTutorialMap() const { return mTutorialMap; }
    void setTutorialMap(bool tutorialMap) { mTutorialMap = tutorialMap; }
    int32_t getRulesArchetypeID() const { return mRulesArchetypeID; }
    void setRulesArchetypeID(int32_t archetypeID) { mRulesArchetypeID = archetypeID; }

    // Takes the planet; one already under the key is deleted.
    void addPlanet(int32_t key, std::unique_ptr<MapPlanet> planet);
    // Null for a key without a planet.
    MapPlanet* getPlanet(int32_t key) const;
    const Planets& getPlanets() const { return mPlanets; }
    void addGateway(std::unique_ptr<MapGateway> gateway);
    // The first gateway in list order with the id; null for none.
    MapGateway* getGateway(int32_t id) const;
    Gateways& getGateways() { return mGateways; }
    void addAction(int32_t actionID) { mActions.push_back(actionID); }
    std::vector<int32_t>& getActions() { return mActions; }

    // A copy of every field with copies of every planet and gateway.
    std::unique_ptr<Map> clone() const;

    // Builds the match's galaxy from the map: runs the load actions (on the
    // authority), names the galaxy card, creates a card for every star
    // system (and the black hole) and every lane, settles drawn and copied
    // kinds, generated names and drawn lane lengths into the map, gives the
    // home worlds to their players, tells the board, registers the lanes
    // with the game and removes the gateways that lose their chance roll
    // (drawn on the authority only). The event notices and card creations
    // are appended to the commands for the caller to run; the game owns
    // them. The game must be the game's match with its galaxy card. A
    // record's planet positions and drawn lane lengths are outside input:
    // they are clamped to within kMaxMapExtent either way of 0 before the
    // board is built from them, far beyond any board.
    void createAndDisplayMap(Game* game, CommandObjectList& commands);
    static constexpr int32_t kMaxMapExtent = 1'000'000;

    // The board position of a star system at a map position: the position
    // held within kMaxMapExtent either way of 0, moved by the board's offset.
    static int32_t boardX(int32_t mapX);
    static int32_t boardY(int32_t mapY);
    // A lane's distance as the galaxy building gives it between two board
    // positions: held within kMaxMapExtent either way of 0 and at most the
    // cap of the systems' distance on the board.
    static int32_t laneDistance(int32_t distance, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
    // The longest lane a galaxy can have: the cap of the farthest board
    // positions.
    static int32_t longestLane();
    // Holds the star systems' board positions and the lanes' distances of a
    // restored match (outside input) to what the galaxy building makes.
    // False when the lanes then hold more waypoints together than a
    // galaxy's longest lane: the board draws two items a waypoint, and each
    // lane across the whole board costs it about 170 MB and two seconds.
    static bool holdToMapBounds(Game& game);
    // The most waypoints the galaxy building can give the lanes of this
    // map together: each pair of planets a gateway joins, capped by their
    // distance on the board.
    int64_t mostLaneWaypoints() const;

private:
    // The lane cards of every gateway between the planets' cards (planet key
    // -> card id); the gateways that lose their chance roll are removed.
    void createLanes(VXGame* game, VXCard* galaxy, const std::map<int32_t, int32_t>& planetCards,
                     CommandObjectList& commands);
    bool readPlanets(BinaryStream& stream);
    bool readGateways(BinaryStream& stream);

    int32_t mID = 0;
    std::string mName;
    std::string mImage;
    std::string mText;
    std::string mFlavor;
    Planets mPlanets;
    Gateways mGateways;
    std::vector<int32_t> mActions;
    bool mTutorialMap = false;
    int32_t mPlayers = 2;
    int32_t mStatus = 0;
    int32_t mRulesArchetypeID = 0;
};
