#include "common/game/game.h"

#include "common/all/clock.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/all/valuedata.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/commandlogtext.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/networking/game_command/gamecommand_readyforstartofgame.h"
#include "common/networking/game_command/gamecommand_removeplayer.h"
#include "common/networking/game_command/gamecommand_selectdeckforplayer.h"
#include "common/networking/lobbyservice.h"
#include "common/property/deck.h"
#include "common/state/statemachine.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Display actions of the set-up and the time limit.
constexpr int32_t kSetupTurnLineDisplayAction = 21;
constexpr int32_t kSetupTimeAllowanceDisplayAction = 68;
constexpr int32_t kSetupTimeLeftDisplayAction = 69;
constexpr int32_t kSetupLocalPlayerDisplayAction = 96;

// The loss of a player whose time is up.
constexpr int32_t kSetupTimeUpLossType = 2;
// The use period (action value 3) of the actions a card may use a limited
// number of times per turn.
constexpr int32_t kSetupPerTurnUsePeriod = 1;

} // namespace

std::string Game::getMatchIDText() const
{
    return formatServerQualifiedID(mMatchID);
}

GameTurn* Game::createGameTurn()
{
    return new GameTurn;
}

// Set-up

bool Game::setup(int32_t seed)
{
    return runGuarded(false, [&](bool& result) {
        if (mGameIsSetup) {
            log("gameIsSetup == true");
            return;
        }
        getMyPlayerID();
        if (seed == 0)
            seed = static_cast<int32_t>(Clock::millisecondsSinceEpoch() / 1000);
        seedRandomSource(seed);
        logGameCommand("setup\t%d", seed);
        log("in Game Setup");
        queueSetupTurnLine("Setup");
        hv_assert(mOrderedAccountIDs.size());
        hv_assert(mOrderedAccountIDs.size() == (unsigned int)mPlayerCount);
        hv_assert(mPlayerOrderData.size() == (unsigned int)mPlayerCount);
        seatPlayers();
        startPlayerClocks();
        auto* localPlayer = new DisplayAction(kSetupLocalPlayerDisplayAction);
        localPlayer->addArg(mGameID);
        localPlayer->addArg(mMyPlayerID);
        sendDisplayAction(mMyPlayerID, localPlayer);
        mGameIsSetup = true;
        if (mGameIsReadyForStart) {
            result = advanceTurn();
            return;
        }
        log("mGameIsReadyForStart == false");
        result = true;
    });
}

// A single player takes the first account as it is. Several players are
// seated first and then take the accounts in the order of the seat order,
// which names them by player id; each holder card is titled with its
// account's name.
void Game::seatPlayers()
{
    if (mPlayerCount <= 1) {
        auto* player = new Player;
        addPlayer(player);
        player->setAccountID(mOrderedAccountIDs.front());
        return;
    }
    for (int32_t seat = 0; seat < mPlayerCount; ++seat)
        addPlayer(new Player);
    for (size_t entry = 0; entry < mPlayerOrderData.size(); ++entry) {
        Player* player = getPlayer(mPlayerOrderData[entry]);
        // The seat order may name a player that was never seated.
        hv_assert(player);
        const int32_t accountID = mOrderedAccountIDs[entry];
        player->setAccountID(accountID);
        ValueData title;
        title.setString(getAccountDisplayName(accountID));
        player->getHolderCard()->setProperty(Card::kTitleKey, title);
    }
}

void Game::startPlayerClocks()
{
    for (const Player* player : mPlayers) {
        mWinMap[player->getAccountID()] = 0;
        mElapsedTime[player->getPlayerID()] = 0;
        if (mDuration > 0) {
            auto* allowance = new DisplayAction(kSetupTimeAllowanceDisplayAction);
            allowance->addArg(mGameID);
            allowance->addArg(player->getPlayerID());
            allowance->addArg(getTimeAllowance());
            queueDisplayAction(allowance);
        }
    }
}

void Game::queueSetupTurnLine(const char* phaseName)
{
    auto* turnLine = new DisplayAction(kSetupTurnLineDisplayAction);
    turnLine->addArg(mGameID);
    turnLine->addArg(formatText("MatchID: %s Turn: 0 PhaseName: %s", getMatchIDText().c_str(), phaseName));
    queueDisplayAction(turnLine);
}

bool Game::playbackLogFile(const char* fileName)
{
    log("We can't play back log files (%s) on Windows yet.", fileName);
    return false;
}

// Decks

bool Game::setupDeckForPlayer(Player* player, Deck* deck)
{
    return runGuarded(false, [&](bool& result) {
        std::unique_ptr<Deck> owned(deck);
        hv_assert(player);
        hv_assert(deck);
        const int32_t playerID = player->getPlayerID();
        logGameCommand("setupDeckForPlayer\t%d\t%s", playerID, escapeCommandLogText(deck->getDeckID()).c_str());
        queueSetupTurnLine("SetupDeck");
        if (mServerMode)
            result = selectDeckForPlayer(player, owned.release());
        else
            result = giveDeck(player, owned.release());
        hv_assert(getCurrentTurn());
        result = mCurrentTurn->getCurrentStateMachine()->deckSetUpForPlayer(playerID);
    });
}

// A refused deck is deleted unless a selection still holds it.
bool Game::giveDeck(Player* player, Deck* deck)
{
    if (player->setDeck(deck))
        return true;
    if (!isSelectedDeck(deck))
        delete deck;
    return false;
}

bool Game::selectDeckForPlayer(Player* player, Deck* deck)
{
    // A deck chosen again replaces one that was never handed out.
    setSelectedDeck(player->getPlayerID(), deck);
    const bool everyDeckChosen = std::all_of(mPlayers.begin(), mPlayers.end(), [this](const Player* seated) {
        return !needsDeck(*seated) || mSelectedDecks.contains(seated->getPlayerID());
    });
    if (!everyDeckChosen)
        return false;
    bool result = false;
    for (Player* seated : mPlayers) {
        if (!needsDeck(*seated))
            continue;
        const int32_t seatedID = seated->getPlayerID();
        const bool taken = giveDeck(seated, getSelectedDeck(seatedID));
        // A refused deck goes; the player keeps the one it has.
        setSelectedDeck(seatedID, seated->getDeck());
        if (seated == player)
            result = taken;
        auto* command = new GameCommand_SelectDeckForPlayer(this);
        command->setPlayerID(seatedID);
        command->setDeck(getSelectedDeck(seatedID));
        sendCommandToAllPlayers(command);
    }
    return result;
}

// Turn flow

bool Game::advanceTurn()
{
    log("inAdvanceTurn");
    if (!mGameIsSetup) {
        mGameIsReadyForStart = true;
        log("GameIsSetup = false");
        return false;
    }
    if (mGameStarted)
        startNextTurn();
    else
        startFirstTurn();
    return true;
}

void Game::startFirstTurn()
{
    log("GameStarted = false");
    mGameStarted = true;
    mGameIsReadyForStart = false;
    log("creating StartOfGame");
    if (mCurrentTurn) {
        log("Overwriting turn pointer!");
        mCurrentTurn.reset();
    }
    installTurn(1);
    mCurrentTurn->createStateMachine();
    if (!mServerMode)
        sendCommandToPlayer(mMyPlayerID, new GameCommand_ReadyForStartOfGame(this));
}

// The cards are collected through the new turn, whose play areas are the
// match's as the finished turn's were; so a start without a current turn
// needs none.
void Game::startNextTurn()
{
    log("game is already started.");
    const int32_t turnNumber = mCurrentTurn ? mCurrentTurn->getTurnNumber() + 1 : 0;
    archiveCurrentTurn();
    mGameEnded = false;
    installTurn(turnNumber);
    CardList cards;
    collectAllCards(cards);
    for (Card* card : cards)
        card->resetActionUses(kSetupPerTurnUsePeriod);
    mCurrentTurn->createStateMachine();
}

void Game::installTurn(int32_t turnNumber)
{
    GameTurn* turn = createGameTurn();
    turn->setGame(this);
    turn->setTurnNumber(turnNumber);
    mCurrentTurn.reset(turn);
}

bool Game::refreshTurnHints()
{
    hv_assert(mCurrentTurn);
    // Straight to the hints: a game's own turn moves on to its next phase when
    // it advances.
    updateHints();
    return true;
}

// Stop

bool Game::stop()
{
    runGuarded([this] {
        log("STOP CALLED ON THE GAME");
        logGameCommand("stop\t");
    });
    delete this;
    return true;
}

// Time limit

int32_t Game::getTimeAllowance() const
{
    hv_assert(mOriginalPlayerCount > 0);
    return mDuration / mOriginalPlayerCount;
}

void Game::updateElapsedTime(int32_t playerID)
{
    std::pair<int32_t, int32_t> now;
    getCurrentTime(now);
    if (mServerMode && mTimerStart != std::pair<int32_t, int32_t>(0, 0))
        mElapsedTime[playerID] += now.first - mTimerStart.first;
    mTimerStart = now;
}

void Game::setServerClock(int32_t seconds, int32_t milliseconds)
{
    mServerClock = {seconds, milliseconds};
    std::pair<int32_t, int32_t> now;
    getCurrentTime(now);
    mServerClockOffsetSeconds = now.first - seconds;
    mServerClockOffsetMilliseconds = now.second - milliseconds;
}

// A match restored without its player count has no allowance to measure
// against, so its limit does not run.
bool Game::checkTimeLimit()
{
    const Player* activePlayer = mCurrentTurn ? mCurrentTurn->getActivePlayer() : nullptr;
    if (mDuration == 0 || !mRunTimer || !activePlayer || mGameOver || mOriginalPlayerCount < 1)
        return false;
    std::pair<int32_t, int32_t> now;
    getCurrentTime(now);
    if (mTimerStart == std::pair<int32_t, int32_t>(0, 0))
        mTimerStart = now;
    if (now.first <= mLastTickSecond)
        return false;
    const int32_t playerID = activePlayer->getPlayerID();
    const int32_t allowance = getTimeAllowance();
    const int32_t elapsed = now.first - mTimerStart.first + getElapsedTime(playerID);
    auto* timeLeft = new DisplayAction(kSetupTimeLeftDisplayAction);
    timeLeft->addArg(mGameID);
    timeLeft->addArg(playerID);
    timeLeft->addArg(std::max(allowance - elapsed, 0));
    queueDisplayAction(timeLeft);
    if (mServerMode && elapsed >= allowance)
        removeTimedOutPlayer(*activePlayer);
    mLastTickSecond = now.first;
    return true;
}

void Game::removeTimedOutPlayer(const Player& player)
{
    logGameCommand("#Time up for player: %d", player.getPlayerID());
    auto* command = new GameCommand_RemovePlayer(this);
    command->setPlayerID(player.getAccountID());
    command->setLossType(kSetupTimeUpLossType);
    sendCommandToAllPlayers(command);
    gameLostByPlayer(player.getPlayerID(), kSetupTimeUpLossType);
}

// Seats and numbers

void Game::setPlayerCount(int32_t count)
{
    mPlayerCount = count;
    mOriginalPlayerCount = count;
}

int32_t Game::getAccountIDForPlayer(int32_t playerID) const
{
    const Player* player = getPlayer(playerID);
    return player ? player->getAccountID() : 0;
}

void Game::collectPlayersAndObservers(std::vector<Player*>& seats) const
{
    seats.insert(seats.end(), mPlayers.begin(), mPlayers.end());
    seats.insert(seats.end(), mObservers.begin(), mObservers.end());
}
