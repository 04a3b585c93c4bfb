/*
 * Turns a stored galaxy map into cards in play. The planet pass makes a card for each planet plus
 * a black hole, queues the display actions and appends commands to the caller's list; the lane
 * pass then joins those cards with lane cards and graph edges. The order matters, since lanes find
 * their ends through the element IDs and board positions the planet pass leaves behind. Kinds,
 * names and lengths come from the game's random source, so moving one draw changes the results of
 * later ones. The helpers at the end bound positions and lane lengths, both here and for a game
 * whose cards already exist.
 */
#include "rules/property/map.h"

#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_dummyevent.h"
#include "common/game/player.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/rulesetdata.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace {

constexpr int32_t kPlanetArchetypeID = 100000020;
constexpr int32_t kLaneArchetypeID = 100000023;
// With the map's own keys above this value, the ordered planet loop handles the black hole first.
constexpr int32_t kBlackHolePlanetKey = -999999;
constexpr int32_t kBlackHoleKind = 20011;
// Planets of the kinds from here to kLastUnnamedKind, both included, keep an empty name when the
// map gives them none; other nameless planets get a generated one.
constexpr int32_t kFirstUnnamedKind = 20006;
constexpr int32_t kLastUnnamedKind = 20010;
// Subtracted from a planet's map position to give its board position.
constexpr int32_t kBoardOffsetX = 381;
constexpr int32_t kBoardOffsetY = 309;
// A lane is at most (board distance - 70) / 24 long, and at least 1.
constexpr int32_t kLaneCapOffset = 70;
constexpr int32_t kLaneCapDivisor = 24;

int32_t withinMap(int32_t value)
{
    return std::clamp(value, -Map::kMaxMapExtent, Map::kMaxMapExtent);
}

// The longest lane allowed between two board positions. From (0, 0) to (300, 400) the distance is
// 500, so the cap is (500 - 70) / 24 = 17. At distance 50 the division gives 0 and the lower limit
// makes it 1.
int32_t laneCap(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    // Subtracting and squaring in double avoids the integer overflow that far apart coordinates
    // would cause.
    const double dx = static_cast<double>(fromX) - toX;
    const double dy = static_cast<double>(fromY) - toY;
    // The ceiling of 1e9 keeps the value inside the range of int32_t, outside which the cast would
    // be undefined.
    const auto boardDistance = static_cast<int32_t>(std::min(std::sqrt(dx * dx + dy * dy), 1e9));
    return std::max(1, (boardDistance - kLaneCapOffset) / kLaneCapDivisor);
}
constexpr int32_t kStartingBuildPoints = 15;
// The events every new system and lane card announces, in this order.
constexpr int32_t kNewElementEvents[] = {20122, 20138};
// The number of the generated names; past them a name takes a number.
constexpr size_t kGeneratedNameCount = 52;

constexpr int32_t kMapNameKey = 4006;
constexpr int32_t kImageKey = 300;
constexpr int32_t kBoardXKey = 4090;
constexpr int32_t kBoardYKey = 4091;
constexpr int32_t kDirectionKey = 20633;
constexpr int32_t kOneWayKey = 20638;
constexpr int32_t kHiddenKey = 24055;
constexpr int32_t kShownImageKey = 24066;
constexpr int32_t kCardKey = 20001;
constexpr int32_t kSystemCardKey = 20003;

constexpr int32_t kSystemShownAction = 20015;
constexpr int32_t kLaneShownAction = 20017;
constexpr int32_t kOneWayLaneAction = 20018;
constexpr int32_t kBuildPointsAction = 20020;
constexpr int32_t kControllerAction = 20023;

ValueData stringValueOf(const std::string& text)
{
    ValueData value;
    value.setString(text);
    return value;
}

std::string lowerCase(std::string text)
{
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which a plain char above 127 may be.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    return text;
}

// The game ID goes in ahead of the arguments, so callers list only what follows it.
void queueIntegers(Game* game, int32_t type, std::initializer_list<int32_t> arguments)
{
    auto* action = new DisplayAction(type);
    action->addArg(game->getGameID());
    for (int32_t argument : arguments)
        action->addArg(argument);
    game->queueDisplayAction(action);
}

// The card of a new system or lane, neutral, in play.
VXCard* createMapCard(VXGame* game, int32_t archetypeID, EvaluationEnvironment* environment)
{
    // Player 0 makes the card neutral; a controlled system gets its owner and controller later, as
    // properties. The archetype is set before enterPlay so that the card enters play as that
    // archetype.
    auto* card = new VXCard;
    card->addCardToGameForPlayer(game, 0);
    card->setArchetypeID(archetypeID);
    card->enterPlay(environment);
    return card;
}

// The two event notices of a new card, the environment pointed at it.
void announceNewCard(VXCard* card, EvaluationEnvironment& environment, CommandObjectList& commands)
{
    environment.setOriginCard(card);
    environment.setTarget(card);
    environment.setLastPlayedCard(card);
    for (int32_t event : kNewElementEvents) {
        auto* notice = new CommandObject_DummyEvent(&environment);
        notice->setEmittedEvent(event);
        commands.push_back(notice);
        // The first notice is built with the card as target, the second with none. The target is
        // still null on return, so a caller that needs one must set it again, as the planet loop
        // does before it creates a system's own card.
        environment.setTarget(nullptr);
    }
}

// Generated names are unique within a map. Once every one is given out, a
// drawn name takes the lowest number that makes it new.
std::string drawUnusedName(Game* game, std::set<std::string>& usedNames)
{
    // The redraw loop ends because usedNames holds only names handed out here: below 52 entries at
    // least one generated name is still free. With all 52 taken, a drawn "Chess" becomes "Chess
    // 2", and the next time "Chess 3".
    std::string name = MapPlanet::makeRandomName(game);
    if (usedNames.size() < kGeneratedNameCount) {
        while (usedNames.count(name))
            name = MapPlanet::makeRandomName(game);
    } else {
        const std::string base = name;
        for (int32_t number = 2; usedNames.count(name); ++number)
            name = base + " " + std::to_string(number);
    }
    usedNames.insert(name);
    return name;
}

void runLoadActions(Game* game, const std::vector<int32_t>& actionIDs)
{
    for (int32_t actionID : actionIDs) {
        Action* action = ActionDB::instance().getAction(actionID);
        game->log("Loading map action: %d", actionID);
        // An ID without an action, or an action without a rule set, is logged and then skipped, so
        // the remaining actions still run.
        RuleSetData* ruleSet = action ? action->getRuleSet() : nullptr;
        if (!ruleSet)
            continue;
        // A fresh environment per action keeps values set by one rule set from reaching the next.
        // The result in scratch is not used; the actions matter for their effects on the game.
        EvaluationEnvironment environment;
        environment.setGame(game);
        ValueData scratch;
        ruleSet->evaluate(scratch, &environment);
    }
}

} // namespace

void Map::createAndDisplayMap(Game* game, CommandObjectList& commands)
{
    auto* vxGame = dynamic_cast<VXGame*>(game);
    hv_assert(vxGame);
    game->log("Map::createAndDisplayMap %d", mID);
    // Only the server runs the load actions, and it does so before this method reads the planets
    // or makes a card.
    if (game->isServerMode())
        runLoadActions(game, mActions);
    VXCard* galaxy = vxGame->getGalaxy();
    hv_assert(galaxy);
    galaxy->setProperty(Card::kTitleKey, stringValueOf("the Galaxy"));
    galaxy->setProperty(kMapNameKey, stringValueOf(mName));

    // The black hole is a temporary planet that goes through the same loop as the others but is
    // never added to mPlanets. The planets map below holds plain pointers, so this owner has to
    // outlive the loop.
    auto blackHole = std::make_unique<MapPlanet>();
    blackHole->setName("Black Hole");
    blackHole->setType(kBlackHoleKind);
    // The ordered map fixes the sequence of the loop by ascending key. Random draws, the numbering
    // of home worlds and the lookup of copied kinds all depend on that sequence.
    std::map<int32_t, MapPlanet*> planets;
    for (const auto& [key, planet] : mPlanets) {
        if (planet)
            planets[key] = planet.get();
    }
    planets.emplace(kBlackHolePlanetKey, blackHole.get());

    const bool noStartingBuildPoints = game->getGameOption("nostartingbp") == 1;
    const int32_t startingBuildPoints = noStartingBuildPoints ? 0 : kStartingBuildPoints;
    // Filled as the loop goes: the final kind and the card's element ID by planet key, and the
    // count of home worlds so far by race.
    std::map<int32_t, int32_t> settledKinds;
    std::map<int32_t, int32_t> planetCards;
    std::map<int32_t, int32_t> homeWorldsNamed;
    std::set<std::string> usedNames;
    for (const auto& [key, planet] : planets) {
        EvaluationEnvironment environment;
        environment.setGame(game);
        // Whichever branch is taken, the kind is written back to the planet as a plain integer.
        // Without that, a kind given as an expression would be evaluated again by each later
        // getType call and could change between them.
        const int32_t given = planet->getType(&environment);
        if (given == MapPlanet::kRandomKind) {
            planet->setType(MapPlanet::rollRandomType(game));
        } else if (given == MapPlanet::kSameKindAs) {
            // Only planets with a lower key are settled by now. Planet 7 may copy planet 3, but
            // planet 3 copying planet 7 ends in the fatal error.
            const auto copied = settledKinds.find(planet->getSameAsID());
            if (copied == settledKinds.end())
                fatalError("Couldn't find sameAsPlanetType for planet %d", planet->getSameAsID());
            planet->setType(copied->second);
        } else {
            planet->setType(given);
        }
        const int32_t kind = planet->getType(&environment);
        settledKinds[key] = kind;
        // A planet meant for a player beyond the map's player count becomes neutral: with mPlayers
        // at 4, controller 5 turns into 0.
        const int32_t controller = planet->getPlanetController() > mPlayers ? 0 : planet->getPlanetController();

        VXCard* card = createMapCard(vxGame, kPlanetArchetypeID, &environment);
        // Differs from kind for a home world, which is displayed as another kind. Tests for home
        // worlds below must therefore use kind, not displayKind.
        const int32_t displayKind = planet->getDisplayType(&environment);
        // Every system card carries its kind, so that the board can be told
        // it again and routes see the wormholes before any rule has run.
        card->setProperty(VXCard::kSystemTypeKey, integerValueOf(displayKind));
        // The black hole is found through the ID kept in the game and is not moved into the
        // galaxy, unlike the other systems.
        if (displayKind == kBlackHoleKind)
            vxGame->setBlackHoleID(card->getElementID());
        else
            card->moveToElement(galaxy);
        planetCards[key] = card->getElementID();
        // Both keys name the new system card before the notices and the create command are built
        // from this environment.
        environment.setInt(kCardKey, card->getElementID());
        environment.setInt(kSystemCardKey, card->getElementID());
        announceNewCard(card, environment, commands);

        // A race given by the map wins over that of the controlling player. A neutral planet
        // without one keeps 0, which matches no home world entry, so a neutral home world then
        // gets no system archetype.
        int32_t race = planet->getRaceType();
        if (controller != 0) {
            auto* player = dynamic_cast<VXPlayer*>(game->getPlayer(controller));
            hv_assert_quoted(player, "player");
            if (race == 0)
                race = player->getRace();
            if (kind == MapPlanet::kHomeWorld) {
                player->setHomePlanet(card->getElementID());
                if (!noStartingBuildPoints)
                    card->setProperty(VXCard::kBuildPointsKey, integerValueOf(kStartingBuildPoints));
            }
            // The owner and controller properties hold the element ID of the player's holder card,
            // while the display action further down sends the player number. The two must not be
            // mixed up.
            const int32_t holderID = player->getHolderCard()->getElementID();
            game->log("setting controller/owner: %s", std::to_string(holderID).c_str());
            card->setProperty(VXCard::kOwnerKey, integerValueOf(holderID));
            card->setProperty(VXCard::kControllerKey, integerValueOf(holderID));
        }

        std::string imageKey;
        // An archetype of 0 means the kind has no card of its own: no command is added and the
        // image name stays empty.
        if (const int32_t systemArchetypeID = planet->getSystemArchetypeID(race, &environment)) {
            environment.setOriginCard(galaxy);
            environment.setTarget(card);
            commands.push_back(new VXCommandObject_CreateCard(systemArchetypeID, &environment));
            // The image name comes from the card that kCardKey names once the command is built. A
            // home world uses that card's name with underscores, so "Red Sun" ends up as "red_sun"
            // after lowering; other kinds use its image property if that is a string.
            if (auto* system = dynamic_cast<VXCard*>(game->getPlayElement(environment.getInt(kCardKey)))) {
                if (kind == MapPlanet::kHomeWorld) {
                    system->getName(imageKey);
                    std::replace(imageKey.begin(), imageKey.end(), ' ', '_');
                } else {
                    ValueData image;
                    if (system->getProperty(kImageKey, image) && image.isStringValue())
                        imageKey = image.getValueAsString();
                }
            }
        }
        imageKey = lowerCase(imageKey);
        card->setProperty(kImageKey, stringValueOf(imageKey));

        std::string name = planet->getName();
        if (kind == MapPlanet::kHomeWorld) {
            // The counter starts at 0 for each race, so the first unnamed home world of race 20021
            // is "Earth" and, if it is the second, the next is "Alpha Centauri". Home worlds named
            // by the map advance the counter too.
            name = planet->getHomeWorldName(race, homeWorldsNamed[race]++);
        } else if (kind == MapPlanet::kCouncilLocation) {
            name = "Vexhall";
        } else if (name.empty() && (kind < kFirstUnnamedKind || kind > kLastUnnamedKind)) {
            name = drawUnusedName(game, usedNames);
            // The drawn name is stored in the planet as well, so the map agrees with the card's
            // title.
            planet->setName(name);
        }

        const auto [mapX, mapY] = planet->getMapCoord();
        const int32_t boardX = Map::boardX(mapX);
        const int32_t boardY = Map::boardY(mapY);
        // Held by a unique_ptr because a hidden system never queues it: the action is then
        // destroyed at the end of the pass, and release() hands it over only when it is shown.
        auto shown = std::make_unique<DisplayAction>(kSystemShownAction);
        shown->addArg(game->getGameID());
        shown->addArg(card->getElementID());
        shown->addArg(name);
        if (displayKind == kBlackHoleKind) {
            shown->addArg("blackhole");
        } else {
            shown->addArg(imageKey);
            card->setProperty(kShownImageKey, stringValueOf(imageKey));
        }
        shown->addArg(boardX);
        shown->addArg(boardY);
        // createLanes reads these two properties to cap the lane lengths, so they are set for
        // hidden systems too.
        card->setProperty(kBoardXKey, integerValueOf(boardX));
        card->setProperty(kBoardYKey, integerValueOf(boardY));
        shown->addArg(displayKind);
        if (planet->isHidden())
            card->setProperty(kHiddenKey, integerValueOf(1));
        else
            game->queueDisplayAction(shown.release());
        card->setProperty(Card::kTitleKey, stringValueOf(name));

        if (controller != 0) {
            queueIntegers(game, kControllerAction, {card->getElementID(), controller});
            if (kind == MapPlanet::kHomeWorld) {
                auto* buildPoints = new DisplayAction(kBuildPointsAction);
                buildPoints->addArg(game->getGameID());
                buildPoints->addArg(card->getElementID());
                buildPoints->addArg(startingBuildPoints);
                // The flag can be true only in the game of the player who controls this home
                // world.
                buildPoints->addArg(controller == game->getMyPlayerID() && card->canBuildAny(kStartingBuildPoints));
                game->queueDisplayAction(buildPoints);
            }
        }
    }
    // The planets map still holds a pointer to the black hole, so it must not be read after this.
    blackHole.reset();

    // Must follow the loop, which fills planetCards and the board positions.
    createLanes(vxGame, galaxy, planetCards, commands);

    // An archetype of 0 means the map brings no rules card. Otherwise its command is appended
    // last, behind those for systems and lanes.
    if (mRulesArchetypeID != 0) {
        EvaluationEnvironment environment;
        environment.setGame(game);
        environment.setOriginCard(galaxy);
        environment.setTarget(galaxy);
        commands.push_back(new VXCommandObject_CreateCard(mRulesArchetypeID, &environment));
    }
}

void Map::createLanes(VXGame* game, VXCard* galaxy, const std::map<int32_t, int32_t>& planetCards,
                      CommandObjectList& commands)
{
    // A key without a system card gives element ID 0.
    auto planetCard = [&planetCards](int32_t key) {
        const auto found = planetCards.find(key);
        return found == planetCards.end() ? 0 : found->second;
    };
    EvaluationEnvironment environment;
    environment.setGame(game);
    std::vector<MapGateway*> dropped;
    for (const auto& gateway : mGateways) {
        if (!gateway)
            continue;
        // One draw decides for the whole gateway, so its planet pairs stay or go together. A
        // chance of -1 ends the test before the draw and leaves the random sequence untouched.
        if (gateway->getChance() != -1 && game->isServerMode()
            && MTRandom(game->getRandomSource(), game).nextInt(100) > gateway->getChance()) {
            dropped.push_back(gateway.get());
            continue;
        }
        // The roll has to come before the kind is read: it settles both values and turns the drawn
        // kinds into 1 or 4.
        int32_t distance = withinMap(gateway->rollDistance(&environment));
        const int32_t laneType = gateway->getLaneType(&environment);
        const bool oneWay = laneType == 4 || laneType == 5;
        for (const auto& [fromKey, toKey] : gateway->getPlanetPairs()) {
            const int32_t fromID = planetCard(fromKey);
            const int32_t toID = planetCard(toKey);
            VXCard* lane = createMapCard(game, kLaneArchetypeID, &environment);
            lane->moveToElement(galaxy);
            lane->setProperty(VXCard::kOriginKey, integerValueOf(fromID));
            lane->setProperty(VXCard::kDestinationKey, integerValueOf(toID));
            auto* from = dynamic_cast<VXCard*>(game->getPlayElement(fromID));
            auto* to = dynamic_cast<VXCard*>(game->getPlayElement(toID));
            if (from && to) {
                distance = laneDistance(distance, from->getAttributeValue(kBoardXKey, nullptr),
                                        from->getAttributeValue(kBoardYKey, nullptr),
                                        to->getAttributeValue(kBoardXKey, nullptr),
                                        to->getAttributeValue(kBoardYKey, nullptr));
            }
            lane->setProperty(VXCard::kDistanceKey, integerValueOf(distance));
            lane->setProperty(kOneWayKey, integerValueOf(oneWay ? 1 : 0));
            lane->enterPlay(&environment);
            announceNewCard(lane, environment, commands);
            // The shown action carries the length less one, so a lane of length 3 is sent as 2. A
            // hidden lane is marked on its card instead, and is still added as an edge below.
            if (gateway->isHidden())
                lane->setProperty(kHiddenKey, integerValueOf(1));
            else
                queueIntegers(game, kLaneShownAction, {lane->getElementID(), fromID, toID, distance - 1});
            if (oneWay) {
                queueIntegers(game, kOneWayLaneAction, {lane->getElementID(), 1});
                lane->setProperty(kDirectionKey, integerValueOf(1));
            }
            game->addEdge(lane->getElementID(), fromID, toID, oneWay);
        }
    }
    // The lanes as a restored match lists them: each neighbour once, in the
    // order of the lane table. A pair of gateways may join the same systems,
    // and the recorded order is not saved, so that otherwise the saved and
    // the restored match would find and draw their routes differently.
    game->rebuildAdjacency();
    // Removal waits until here because erasing inside the loop would invalidate its iterators.
    // Afterwards the map lists only the gateways that exist in this match.
    std::erase_if(mGateways, [&dropped](const std::unique_ptr<MapGateway>& gateway) {
        return std::find(dropped.begin(), dropped.end(), gateway.get()) != dropped.end();
    });
}

int32_t Map::boardX(int32_t mapX)
{
    // Clamping before the subtraction rules out overflow for extreme map positions. Map position
    // 381 becomes board position 0.
    return withinMap(mapX) - kBoardOffsetX;
}

int32_t Map::boardY(int32_t mapY)
{
    return withinMap(mapY) - kBoardOffsetY;
}

// Shortens a lane to what its ends allow but never lengthens it: across 500 board units a distance
// of 20 becomes 17, and 5 stays 5. Zero and negative distances are not raised.
int32_t Map::laneDistance(int32_t distance, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    return std::min(withinMap(distance), laneCap(fromX, fromY, toX, toY));
}

// Measured between opposite corners of the bounded map, so no two positions within the bounds
// allow a longer lane.
int32_t Map::longestLane()
{
    return laneCap(boardX(-kMaxMapExtent), boardY(-kMaxMapExtent), boardX(kMaxMapExtent), boardY(kMaxMapExtent));
}

// An upper bound taken from the positions alone, whatever lengths are rolled and whichever
// gateways are dropped. Pairs with an unknown planet add nothing, and the 64-bit sum leaves room
// for many pairs.
int64_t Map::mostLaneWaypoints() const
{
    int64_t waypoints = 0;
    for (const auto& gateway : mGateways) {
        if (!gateway)
            continue;
        for (const auto& [fromKey, toKey] : gateway->getPlanetPairs()) {
            const MapPlanet* from = getPlanet(fromKey);
            const MapPlanet* to = getPlanet(toKey);
            if (!from || !to)
                continue;
            const auto [fromX, fromY] = from->getMapCoord();
            const auto [toX, toY] = to->getMapCoord();
            waypoints += laneCap(boardX(fromX), boardY(fromY), boardX(toX), boardY(toY));
        }
    }
    return waypoints;
}

// Brings the cards of an existing game within the limits used when a map is created. The answer is
// false when the lane lengths together exceed the longest single lane; the corrected values stay
// in place even then.
bool Map::holdToMapBounds(Game& game)
{
    // Writes only when the value differs, so cards already within the limits are not touched.
    const auto hold = [](VXCard& card, int32_t key, int32_t held) {
        if (card.getIntegerProperty(key) != held)
            card.setProperty(key, integerValueOf(held));
    };
    // A property that is missing or not an integer is left as it is, so cards without a board
    // position do not gain one.
    const auto heldProperty = [&hold](VXCard& card, int32_t key, int32_t low, int32_t high) {
        ValueData value;
        if (card.getProperty(key, value) && value.isIntegerValue())
            hold(card, key, std::clamp(value.getValueAsInteger(), low, high));
    };
    // Lanes are collected first and handled after the walk, because their cap depends on the
    // positions of both ends, which may be visited later and still be out of bounds.
    std::vector<VXCard*> lanes;
    game.forEachPlayElement([&](PlayElement* element) {
        auto* card = dynamic_cast<VXCard*>(element);
        if (!card)
            return;
        if (card->getArchetypeID() == kLaneArchetypeID) {
            lanes.push_back(card);
            return;
        }
        heldProperty(*card, kBoardXKey, boardX(-kMaxMapExtent), boardX(kMaxMapExtent));
        heldProperty(*card, kBoardYKey, boardY(-kMaxMapExtent), boardY(kMaxMapExtent));
    });
    int64_t waypoints = 0;
    for (VXCard* lane : lanes) {
        ValueData distance;
        if (!lane->getProperty(VXCard::kDistanceKey, distance) || !distance.isIntegerValue())
            continue;
        auto* from = dynamic_cast<VXCard*>(game.getPlayElement(lane->getIntegerProperty(VXCard::kOriginKey)));
        auto* to = dynamic_cast<VXCard*>(game.getPlayElement(lane->getIntegerProperty(VXCard::kDestinationKey)));
        int32_t held = withinMap(distance.getValueAsInteger());
        if (from && to) {
            held = laneDistance(held, from->getIntegerProperty(kBoardXKey), from->getIntegerProperty(kBoardYKey),
                                to->getIntegerProperty(kBoardXKey), to->getIntegerProperty(kBoardYKey));
        }
        hold(*lane, VXCard::kDistanceKey, held);
        // A negative length counts as 0, so that it cannot offset the length of other lanes in the
        // sum.
        waypoints += std::max(held, 0);
    }
    return waypoints <= longestLane();
}
