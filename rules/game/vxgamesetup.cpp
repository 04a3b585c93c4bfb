/*
 * Makes a match ready for its first turn and then starts it. The steps in setup share the game's
 * state: the random source is seeded before the map draw can use it, players are seated before
 * their clocks and results are entered, and the neutral player joins after both. The map is chosen
 * last, when no map id was set before. The closing call to advanceTurn builds the first turn,
 * which works only once the game is marked as set up.
 */
#include "rules/game/vxgame.h"

#include "common/all/clock.h"
#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"
#include "rules/property/map.h"
#include "rules/property/vxmapdb.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kGalaxyArchetypeID = 100000018;
constexpr int32_t kNeutralAccountID = -1;
// A map open to play.
constexpr int32_t kPlayableMapStatus = 1;

// The display actions of the set-up: a player's clock, the local player.
constexpr int32_t kSetupPlayerTimeBarAction = 68;
constexpr int32_t kSetupLocalPlayerAction = 96;

} // namespace

// Set-up

bool VXGame::setup(int32_t seed)
{
    if (isGameSetup()) {
        log("gameIsSetup == true");
        return false;
    }
    return runGuarded(false, [&](bool& result) {
        // A seed of 0 asks for one from the clock, in whole seconds. The replacement comes before
        // the seeding and the logged setup command, so both have the seed really in use.
        if (seed == 0)
            seed = static_cast<int32_t>(Clock::millisecondsSinceEpoch() / 1000);
        seedRandomSource(seed);
        if (mClassicTimer != 0)
            logGameCommand("classicTimer\t%d", mClassicTimer);
        if (getDuration() != 0)
            logGameCommand("duration\t%d", getDuration());
        logGameCommand("setup\t%d", seed);
        log("in Game Setup");
        queueSetupTurnLine("Setup");
        createGalaxyCard();
        hv_assert(getOrderedAccountIDs().size());
        hv_assert(getOrderedAccountIDs().size() == (unsigned int)getPlayerCount());
        hv_assert(getPlayerOrderData().size() == (unsigned int)getPlayerCount());
        // With a single player, no seat is made here and the player order is not applied.
        if (getPlayerCount() > 1)
            seatSetUpPlayers();
        startSetUpClocks();
        auto* localPlayer = new DisplayAction(kSetupLocalPlayerAction);
        localPlayer->addArg(getGameID());
        localPlayer->addArg(getMyPlayerID());
        sendDisplayAction(getMyPlayerID(), localPlayer);
        // The neutral player is added after the seating and the clocks, so those loops do not see
        // it and it gets no clock, time bar or result entries from them.
        auto* neutral = new VXPlayer;
        neutral->setNeutralPlayer(true);
        addPlayer(neutral);
        neutral->setAccountID(kNeutralAccountID);
        if (mMapID == 0)
            chooseMap();
        // Must come before advanceTurn, which otherwise only marks the game as ready for start and
        // answers false.
        setGameIsSetup(true);
        result = advanceTurn();
    });
}

void VXGame::createGalaxyCard()
{
    auto* galaxy = new VXCard;
    galaxy->addCardToGameForPlayer(this, 0);
    galaxy->setArchetypeID(kGalaxyArchetypeID);
    galaxy->setInPlay(true);
    // The game keeps the card's element id, read after the card has joined the game.
    mGalaxyID = galaxy->getElementID();
}

// Each seat takes the account at its index; the seat order then gives the
// accounts to the player ids it names, which title their holder cards.
void VXGame::seatSetUpPlayers()
{
    const std::vector<int32_t> accounts = getOrderedAccountIDs();
    for (int32_t seat = 0; seat < getPlayerCount(); ++seat) {
        auto* player = new VXPlayer;
        addPlayer(player);
        player->setAccountID(accounts[seat]);
    }
    // This pass overrides the accounts given by seat. With accounts 100 and 200 and the order 2,
    // 1, player 2 ends with account 100 and player 1 with 200. The asserts in setup keep both
    // lists as long as the player count, so an entry is a valid index into either.
    const std::vector<int32_t> order = getPlayerOrderData();
    for (size_t entry = 0; entry < order.size(); ++entry) {
        Player* player = getPlayer(order[entry]);
        hv_assert(player);
        player->setAccountID(accounts[entry]);
        ValueData title;
        title.setString(getAccountDisplayName(accounts[entry]));
        player->getHolderCard()->setProperty(Card::kTitleKey, title);
        player->logAccountPreferences();
    }
}

// Results are keyed by account but clocks by player id, so the accounts must be final before this
// runs. Extra time is entered only when the game grants some, and a time bar is queued only for a
// positive duration.
void VXGame::startSetUpClocks()
{
    for (const Player* player : getPlayers()) {
        const int32_t playerID = player->getPlayerID();
        setWinMapEntry(player->getAccountID(), 0);
        setLossTypeEntry(player->getAccountID(), 0);
        mClockRunning[playerID] = false;
        setElapsedTime(playerID, 0);
        if (mPlayerExtraTime > 0)
            mExtraTimeLeft[playerID] = mPlayerExtraTime;
        if (getDuration() > 0) {
            auto* timeBar = new DisplayAction(kSetupPlayerTimeBarAction);
            timeBar->addArg(getGameID());
            timeBar->addArg(playerID);
            timeBar->addArg(getDuration());
            queueDisplayAction(timeBar);
        }
    }
}

// Only a match of this client alone chooses its map: among the playable
// maps for as many players that are no tutorial maps, drawing only when
// there is a choice.
void VXGame::chooseMap()
{
    hv_assert_quoted(isStandaloneGame(), "this->getIsStandaloneGame()");
    std::vector<int32_t> mapIDs;
    VXMapDB::instance().getMapIDs(mapIDs);
    std::vector<int32_t> mapList;
    for (int32_t mapID : mapIDs) {
        const Map* map = VXMapDB::instance().getMap(mapID);
        // A listed id whose map cannot be found is passed over like an unsuitable map.
        if (map && !map->isTutorialMap() && map->getStatus() == kPlayableMapStatus
            && map->getPlayers() == getPlayerCount())
            mapList.push_back(mapID);
    }
    hv_assert(mapList.size());
    // A single candidate is taken without touching the random source, so later draws from it are
    // the same as if no choice had been made.
    const size_t chosen =
        mapList.size() == 1
            ? 0
            : static_cast<size_t>(MTRandom(getRandomSource(), this).nextInt(static_cast<int32_t>(mapList.size())));
    setMapID(mapList[chosen]);
}
