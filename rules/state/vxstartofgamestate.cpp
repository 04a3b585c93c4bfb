/*
 * Runs the opening of a match as a chain of numbered steps kept in mState. runStep falls from one
 * step into the next until it has to wait for decks, the edge player or the map, or until it hands
 * commands to a response state; the step to resume at is stored before that. A restore, a finished
 * deck or the edge player's message runs the chain again from mState. The authority settles the
 * edge player and the map and sends both out, while clients apply them through
 * stateSpecificMessage and receiveMap and then share the remaining steps.
 */
#include "rules/state/vxstartofgamestate.h"

#include "common/all/hverror.h"
#include "common/all/mtrandom.h"
#include "common/all/streamelements.h"
#include "common/command/commandobject_drawcard.h"
#include "common/game/card.h"
#include "common/game/cardlist.h"
#include "common/game/game.h"
#include "common/networking/game_command/gamecommand_statespecificmessage.h"
#include "common/node/eplayarea.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/networking/game_command/vxgamecommand_map.h"
#include "rules/property/map.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxmapdb.h"

#include <memory>
#include <utility>

namespace {

// The first council vote comes in this turn.
constexpr int32_t kFirstVoteTurn = 6;
constexpr int32_t kNextVoteTurnAction = 20033;
constexpr int32_t kElementDisplayAction = 20059;
constexpr int32_t kShowOnMapAction = 20078;
constexpr int32_t kModificationsUpdatedAction = 20057;
constexpr int32_t kDefaultHandLimit = 6;

// The cast is unchecked, so this state may only run in a game that is a VXGame.
VXGame* matchOf(Game* game)
{
    return static_cast<VXGame*>(game);
}

} // namespace

bool VXStartOfGameState::updateState()
{
    VXTurnPhaseState::updateState();
    return runStep();
}

// Returning true with mState unchanged means waiting: the next update enters at the same case. A
// step that pushes commands ends the call, and the case after it runs only on a later update; the
// other steps fall through within one call.
bool VXStartOfGameState::runStep()
{
    Game* game = getGame();
    VXCard* galaxy = matchOf(game)->getGalaxy();
    switch (mState) {
    case kInitialStartOfGameState:
        logStepName("kInitialStartOfGameState");
        for (VXPlayer* player : livingPlayers())
            mDecksSelected[player->getPlayerID()] = false;
        if (galaxy)
            galaxy->setProperty(kNextVoteTurnKey, integerValueOf(kFirstVoteTurn));
        // The step moves on before the wait, so a later update starts at the deck check and does
        // not set the flags back to false.
        mState = kWaitForDeckStartOfGameState;
        matchOf(game)->queueIntegerAction(kNextVoteTurnAction, {kFirstVoteTurn});
        [[fallthrough]];
    case kWaitForDeckStartOfGameState:
        logStepName("kWaitForDeckStartOfGameState");
        // One missing deck keeps the step at 2. With the flags {1: true, 2: false} the call
        // returns here; deckSetUpForPlayer(2) then sets the second flag and runs the check again,
        // which passes. With no entries the loop passes at once.
        for (const auto& [playerID, selected] : mDecksSelected) {
            if (!selected)
                return true;
        }
        // Every deck is ready: the players' clocks run from now on.
        game->setRunTimer(true);
        mState = kGetEdgePlayerStartOfGameState;
        [[fallthrough]];
    case kGetEdgePlayerStartOfGameState:
        logStepName("kGetEdgetPlayerSartOfGameState");
        // A client stays in step 3 here until stateSpecificMessage moves it to step 4; the
        // authority draws the player and goes on in the same call.
        if (!game->isServerMode()) {
            game->log("Waiting for server info.");
            return true;
        }
        chooseEdgePlayer();
        mState = kPlayRacialPowerCardsStartOfGameState;
        [[fallthrough]];
    case kPlayRacialPowerCardsStartOfGameState: {
        logStepName("kPlayRacialPowerCardsStartOfGameState");
        CommandObjectList commands;
        for (VXPlayer* player : livingPlayers())
            playRacialCard(player, commands);
        return pushCommands(commands, kLoadMapStartOfGameState);
    }
    case kLoadMapStartOfGameState:
        logStepName("kLoadMapStartOfGameState");
        // Updates change nothing for a client in this step; receiveMap is what takes it on to step
        // 6.
        if (!game->isServerMode())
            return true;
        return loadMap();
    case kCreateStartingUnitsStartOfGameState:
        logStepName("kCreateStartingUnitsStartOfGameState");
        return pushCommands(startingUnits(), kDrawCardsStartOfGameState);
    case kDrawCardsStartOfGameState:
        logStepName("kDrawCardsStartOfGameState");
        return pushCommands(firstHands(), kFinalStartOfGameState);
    // Step 0 ends the state, and so does a number without a case of its own.
    default:
        return finish();
    }
}

std::vector<VXPlayer*> VXStartOfGameState::livingPlayers() const
{
    std::vector<VXPlayer*> living;
    for (Player* player : getGame()->getPlayers()) {
        // The cast also drops null entries and players of another type, so callers can use the
        // pointers without a test.
        auto* vxPlayer = dynamic_cast<VXPlayer*>(player);
        if (vxPlayer && !vxPlayer->isNeutralPlayer())
            living.push_back(vxPlayer);
    }
    return living;
}

bool VXStartOfGameState::deckSetUpForPlayer(int32_t playerID)
{
    mDecksSelected[playerID] = true;
    return updateState();
}

bool VXStartOfGameState::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second)
{
    hv_assert_quoted(first, "value1");
    hv_assert_quoted(second, "value2");
    hv_assert_quoted(first->isIntegerValue(), "value1->isIntegerValue()");
    hv_assert_quoted(second->isIntegerValue(), "value2->isIntegerValue()");
    hv_assert_quoted(first->getValueAsInteger() == kGetEdgePlayerStartOfGameState,
                     "value1->equivalentTo(kGetEdgePlayerStartOfGameState)");
    // Step 2 counts as waiting too, because the authority can have all its decks while this seat
    // still lacks one. The step then jumps to 4, past the rest of the deck check.
    if (mState != kWaitForDeckStartOfGameState && mState != kGetEdgePlayerStartOfGameState) {
        getGame()->log("VXStartOfGameState: edge player %d refused in step %d", second->getValueAsInteger(), mState);
        return false;
    }
    setEdgePlayer(second->getValueAsInteger());
    mState = kPlayRacialPowerCardsStartOfGameState;
    return updateState();
}

void VXStartOfGameState::chooseEdgePlayer()
{
    Game* game = getGame();
    std::vector<VXPlayer*> shuffled = livingPlayers();
    hv_assert_quoted(shuffled.size() > 0, "shuffleList.size() > 0");
    // The shuffle runs even when the option below replaces its result, so the option does not
    // change how much is drawn from the game's random source.
    MTRandom(game->getRandomSource(), game).shuffle(shuffled.begin(), shuffled.end());
    Player* edgePlayer = shuffled.front();
    // The option holds a player id, with 0 for no choice: 0 keeps the front of the shuffled list,
    // 2 takes player 2. An id that no player has fails the assertion.
    if (const int32_t chosen = game->getGameOption("edgeplayer"); chosen != 0) {
        edgePlayer = game->getPlayer(chosen);
        hv_assert(edgePlayer);
    }
    // The authority applies the choice to its own game first. The message then carries 3 and the
    // player's id, the pair that stateSpecificMessage expects.
    setEdgePlayer(edgePlayer->getPlayerID());
    ValueData step;
    step.setInteger(kGetEdgePlayerStartOfGameState);
    ValueData player;
    player.setInteger(edgePlayer->getPlayerID());
    auto* message = new GameCommand_StateSpecificMessage(game);
    message->setValue1(&step);
    message->setValue2(&player);
    game->sendCommandToAllPlayers(message);
}

// Used by the authority and the clients alike, so both record the same property and order. Without
// a galaxy only the property is left out; the player order is set regardless.
void VXStartOfGameState::setEdgePlayer(int32_t playerID)
{
    VXGame* game = matchOf(getGame());
    game->log("got EdgePlayer: %d", playerID);
    if (VXCard* galaxy = game->getGalaxy())
        galaxy->setProperty(kEdgePlayerKey, integerValueOf(playerID));
    game->setPlayerOrder(playerID);
}

bool VXStartOfGameState::receiveMap(const Map* map)
{
    hv_assert(map);
    Game* game = getGame();
    if (mState != kLoadMapStartOfGameState) {
        game->log("VXStartOfGameState::receiveMap %d refused in step %d", map->getID(), mState);
        return false;
    }
    game->log("VXStartOfGameState::receiveMap %d", map->getID());
    CommandObjectList commands;
    // Building takes a map it may change, so it works on a clone and the caller's map stays as it
    // was.
    std::unique_ptr<Map> copy = map->clone();
    buildMap(copy.get(), commands);
    return pushCommands(commands, kCreateStartingUnitsStartOfGameState);
}

bool VXStartOfGameState::loadMap()
{
    Game* game = getGame();
    const int32_t mapID = matchOf(game)->getMapID();
    game->log("VXStartOfGameState::loadMap %d", mapID);
    const Map* stored = VXMapDB::instance().getMap(mapID);
    hv_assert_quoted(stored, "map");
    std::unique_ptr<Map> copy = stored->clone();
    CommandObjectList commands;
    buildMap(copy.get(), commands);
    // The copy sent is the one just built, not the stored map, so the other seats receive it as
    // building left it.
    auto* command = new VXGameCommand_Map(game);
    command->setMap(copy.get());
    game->sendCommandToAllPlayers(command);
    return pushCommands(commands, kCreateStartingUnitsStartOfGameState);
}

void VXStartOfGameState::buildMap(Map* map, CommandObjectList& commands)
{
    getGame()->log("got map: %s(%d)", map->getName().c_str(), map->getID());
    map->createAndDisplayMap(getGame(), commands);
}

void VXStartOfGameState::playRacialCard(VXPlayer* player, CommandObjectList& commands)
{
    Game* game = getGame();
    game->log("VXStartOfGameState::playRacialCard %d", player->getPlayerID());
    const auto* deck = dynamic_cast<const VXDeck*>(player->getDeck());
    hv_assert_quoted(deck, "vxDeck");
    const int32_t archetypeID = deck->getRaceCardArchetypeID();
    game->log("Player %d: Race: %d, arch: %d", player->getPlayerID(), deck->getRace(), archetypeID);
    EvaluationEnvironment environment;
    // Only a copy of the state's environment is changed, so the player, origin and target set for
    // one racial card do not carry over to the next.
    environment.copyFrom(getEnvironment());
    environment.setPlayer(player);
    environment.setOriginCard(matchOf(game)->getGalaxy());
    environment.setTarget(player->getHolderCard());
    commands.push_back(new VXCommandObject_CreateCard(archetypeID, &environment));
}

// Adds up to five creations for the player: platform, scout and hero at the home planet, a citizen
// when there is a Vexhall system, and the hero's neutral companion. The home planet must already
// exist as a card, which is why this step follows the map.
void VXStartOfGameState::createStartingUnits(VXPlayer* player, CommandObjectList& commands)
{
    VXGame* game = matchOf(getGame());
    game->log("VXStartOfGameState::createStartingUnits %d", player->getPlayerID());
    auto* homeworld = dynamic_cast<VXCard*>(player->getHomePlanet());
    hv_assert(homeworld);
    EvaluationEnvironment environment;
    environment.setGame(game);
    environment.setPlayer(player);
    environment.setOriginCard(player->getHolderCard());
    environment.setTarget(homeworld);
    for (const int32_t archetypeID :
         {player->getPlatformArchetypeID(), player->getScoutArchetypeID(), player->getHeroArchetypeID()})
        commands.push_back(new VXCommandObject_CreateCard(archetypeID, &environment));
    // The hero has to stay last in the list above, because the id found under this key after the
    // loop is taken as the hero's.
    const int32_t heroID = environment.getInt(VXCommandObject_CreateCard::kNewCardKey);
    CardList vexhall;
    game->findAllCardsWithProperty(VXCard::kSystemTypeKey, integerValueOf(VXCard::kVexhallSystem), vexhall,
                                   &environment);
    // The citizen goes to the first system found, even when there are several; without one the
    // player gets no citizen.
    if (!vexhall.empty()) {
        environment.setTarget(vexhall.front());
        commands.push_back(new VXCommandObject_CreateCard(player->getCitizenArchetypeID(), &environment));
    }
    Player* neutral = game->getNeutralPlayer();
    // The companion belongs to the neutral player, so it gets an environment of its own, aimed at
    // the hero instead of the home planet. Without a neutral player the origin card is null.
    EvaluationEnvironment companion;
    companion.setGame(game);
    companion.setPlayer(neutral);
    companion.setOriginCard(neutral ? neutral->getHolderCard() : nullptr);
    companion.setTarget(game->getPlayElement(heroID));
    commands.push_back(new VXCommandObject_CreateCard(kHeroCompanionArchetypeID, &companion));
}

CommandObjectList VXStartOfGameState::startingUnits()
{
    matchOf(getGame())->queueIntegerAction(kElementDisplayAction, {0});
    CommandObjectList commands;
    // Only the value 1 leaves the units out. The caller still pushes the then shorter or empty
    // list, so the step moves on to the first hands either way.
    if (getGame()->getGameOption("nostartingunits") != 1) {
        for (VXPlayer* player : livingPlayers())
            createStartingUnits(player, commands);
    }
    Game* game = getGame();
    auto* controller = dynamic_cast<VXMainController*>(game);
    if (controller && game->isServerMode() && game->isStandaloneGame())
        controller->doStartOfGameInit(commands);
    return commands;
}

CommandObjectList VXStartOfGameState::firstHands()
{
    VXGame* game = matchOf(getGame());
    // Skipped only on the authority of an online match; clients and standalone games show the
    // local player's home planet, or 0 when there is no such player.
    if (!game->isServerMode() || game->isStandaloneGame()) {
        const auto* local = dynamic_cast<VXPlayer*>(game->getPlayer(game->getMyPlayerID()));
        game->queueIntegerAction(kShowOnMapAction, {local ? local->getHomePlanetID() : 0});
    }
    CommandObjectList commands;
    for (VXPlayer* player : livingPlayers()) {
        ValueData limit;
        Card* holder = player->getHolderCard();
        // The limit counts only when the holder card exists and its property is an integer: a
        // property of 8 gives 8, while a missing or non-integer one gives 6.
        const bool integer = holder && holder->getProperty(kHandLimitKey, limit) && limit.isIntegerValue();
        const int32_t handLimit = integer ? limit.getValueAsInteger() : kDefaultHandLimit;
        // The state's own environment is reused here, so player and origin must be set before each
        // command is built. It keeps the last player's values after the loop.
        getEnvironment()->setPlayer(player);
        getEnvironment()->setOriginCard(game->getGalaxy());
        commands.push_back(new CommandObject_DrawCard(kDrawDeckPlayArea, 1, 1, handLimit, getEnvironment()));
    }
    return commands;
}

bool VXStartOfGameState::finish()
{
    VXGame* game = matchOf(getGame());
    VXCard* galaxy = game->getGalaxy();
    game->queueIntegerAction(kModificationsUpdatedAction, {galaxy ? galaxy->getElementID() : 0});
    return mMachine->popState();
}

// The base writes the step ahead of these flags, so a reloaded state resumes at the same step with
// the same decks ready.
void VXStartOfGameState::writePhaseFields(BinaryStream& stream) const
{
    writeElement(stream, mDecksSelected);
}

void VXStartOfGameState::readPhaseFields(BinaryStream& stream, int32_t version)
{
    // Emptied first so that no flag from before the load can hold up the deck check.
    mDecksSelected.clear();
    hv_require_read(readElement(stream, mDecksSelected));
}
