#include "common/game/game.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/all/mtrandomsource.h"
#include "common/all/textutilities.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/playarea.h"
#include "common/game/playerplayarea.h"
#include "common/game/playelement.h"
#include "common/game/player.h"
#include "common/networking/networkservice.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace {

constexpr size_t kGameLogLineSize = 5000;
constexpr size_t kGameLogMessageSize = 1000;
constexpr size_t kGameLogFileNameSize = 1000;

} // namespace

Game* Game::sCurrentGame = nullptr;

std::multimap<int32_t, Game*>& Game::registry()
{
    static std::multimap<int32_t, Game*> games;
    return games;
}

Game::Game()
{
    registry().emplace(mGameID, this);
    if (!sCurrentGame)
        sCurrentGame = this;
}

Game::~Game()
{
    mCurrentTurn.reset();
    mPlayers.clear();
    deletePlayElements();
    for (DisplayAction* displayAction : mDisplayActions)
        delete displayAction;
    unregister();
    if (sCurrentGame == this && !mServerMode)
        sCurrentGame = nullptr;
}

void Game::unregister()
{
    auto& games = registry();
    for (auto entry = games.begin(); entry != games.end(); ++entry) {
        if (entry->second == this) {
            games.erase(entry);
            return;
        }
    }
}

void Game::setGameID(int32_t gameID)
{
    unregister();
    mGameID = gameID;
    registry().emplace(mGameID, this);
}

Game* Game::findGame(int32_t gameID)
{
    const auto found = registry().find(gameID);
    return found != registry().end() ? found->second : sCurrentGame;
}

Game* Game::getGame(int32_t gameID)
{
    Game* game = findGame(gameID);
    hv_assert(game);
    if (game->mServerMode)
        hv_assert(game->mGameID == gameID);
    return game;
}

Game* Game::getCurrentGame()
{
    return sCurrentGame;
}

void Game::queueDisplayAction(DisplayAction* displayAction)
{
    std::unique_ptr<DisplayAction> owned(displayAction);
    hv_assert(displayAction->isValid());
    if (filterDisplayAction(mMyPlayerID, owned.release()))
        mDisplayActions.push_back(displayAction);
}

void Game::flushOutgoingCommands()
{
    NetworkService::instance()->update();
}

bool Game::addPlayer(Player* player)
{
    player->setPlayerID(static_cast<int32_t>(mPlayers.size()) + 1);
    mPlayers.emplace_back(player);
    return player->addToGame(this);
}

Player* Game::getPlayer(int32_t playerID) const
{
    for (const auto& player : mPlayers) {
        if (player->getPlayerID() == playerID)
            return player.get();
    }
    return nullptr;
}

std::string Game::getPlayerName(int32_t playerID) const
{
    const Player* player = getPlayer(playerID);
    return player ? getAccountDisplayName(player->getAccountID()) : "Unknown Player";
}

std::string Game::getAccountDisplayName(int32_t accountID) const
{
    const Account* account = AccountRegistry::instance()->find(accountID);
    const std::string name = account ? account->getDisplayName() : std::string();
    return name.empty() ? "Player " + std::to_string(accountID) : name;
}

// Suppressed game text

void Game::suppressGameText(const Card* card)
{
    if (card && !isGameTextSuppressed(card))
        mSuppressedGameTextCards.push_back(card->getElementID());
}

void Game::unsuppressGameText(const Card* card)
{
    if (card)
        std::erase(mSuppressedGameTextCards, card->getElementID());
}

bool Game::isGameTextSuppressed(const Card* card) const
{
    return card && vectorContains(mSuppressedGameTextCards, card->getElementID());
}

void Game::setCurrentTurn(GameTurn* turn)
{
    mCurrentTurn.reset(turn);
}

bool Game::addPlayElement(int32_t elementID, PlayElement* element)
{
    if (mPlayElements.contains(elementID)) {
        log("ELEMENT ALREADY IN MAP!");
        return false;
    }
    log("adding element: %d", elementID);
    mPlayElements.emplace(elementID, element);
    return true;
}

bool Game::setPlayElement(int32_t elementID, PlayElement* element)
{
    mPlayElements[elementID] = element;
    return true;
}

// While the game deletes its elements, an element leaving the game only
// clears its entry, so that the walk over the map stays valid.
bool Game::removePlayElement(int32_t elementID)
{
    const auto found = mPlayElements.find(elementID);
    if (found == mPlayElements.end())
        return false;
    if (mDeletingElements)
        found->second = nullptr;
    else
        mPlayElements.erase(found);
    return true;
}

bool Game::isRegisteredElement(int32_t elementID, const PlayElement* element) const
{
    const auto found = mPlayElements.find(elementID);
    return found != mPlayElements.end() && found->second == element;
}

PlayElement* Game::getPlayElement(int32_t elementID) const
{
    const auto clone = mClonePlayElements.find(elementID);
    if (clone != mClonePlayElements.end())
        return clone->second;
    const auto found = mPlayElements.find(elementID);
    return found == mPlayElements.end() ? nullptr : found->second;
}

void Game::setClonePlayElement(int32_t elementID, PlayElement* element)
{
    mClonePlayElements[elementID] = element;
}

void Game::removeClonePlayElement(int32_t elementID)
{
    mClonePlayElements.erase(elementID);
}

// Every element is detached first, so that no destructor reaches a container
// deleted before it.
void Game::deletePlayElements()
{
    mDeletingElements = true;
    for (auto& [elementID, element] : mPlayElements) {
        if (!element)
            continue;
        element->detach();
        delete element;
    }
    mPlayElements.clear();
    mDeletingElements = false;
}

void Game::setElementCounter(int32_t playerID, int32_t counter)
{
    mElementCounters[playerID] = counter;
}

int32_t Game::getElementCounter(int32_t playerID)
{
    return mElementCounters[playerID];
}

int32_t Game::getNextElementNumber(int32_t playerID)
{
    return getElementCounter(playerID) + 1;
}

int32_t Game::nextElementNumber(int32_t playerID)
{
    return ++mElementCounters[playerID];
}

void Game::removeIgnoreActive(Card* card)
{
    const auto found = std::find(mIgnoreActive.begin(), mIgnoreActive.end(), card);
    if (found != mIgnoreActive.end())
        mIgnoreActive.erase(found);
}

bool Game::isIgnoreActive(const Card* card) const
{
    return std::find(mIgnoreActive.begin(), mIgnoreActive.end(), card) != mIgnoreActive.end();
}

void Game::addToIgnorePlayerList(const Card* card)
{
    hv_assert(card);
    mIgnorePlayerList.push_back(card->getElementID());
}

void Game::removeFromIgnorePlayerList(const Card* card)
{
    hv_assert(card);
    const auto found = std::find(mIgnorePlayerList.begin(), mIgnorePlayerList.end(), card->getElementID());
    if (found != mIgnorePlayerList.end())
        mIgnorePlayerList.erase(found);
}

bool Game::isCardInIgnorePlayerList(const Card* card) const
{
    hv_assert(card);
    return vectorContains(mIgnorePlayerList, card->getElementID());
}

bool Game::getPlayAreas(PlayAreaList& playAreas)
{
    hv_assert(mCurrentTurn);
    return mCurrentTurn->getPlayAreas(playAreas);
}

bool Game::collectAllCards(CardList& cards)
{
    constexpr size_t kCardsPerPlayer = 80;
    cards.reserve(cards.size() + kCardsPerPlayer * mPlayers.size());
    PlayAreaList playAreas;
    if (!getPlayAreas(playAreas))
        return false;
    for (PlayArea* playArea : playAreas) {
        hv_assert(playArea);
        playArea->collectAllCards(cards);
    }
    return true;
}

bool Game::collectPlayerAreaCards(CardList& cards)
{
    for (const auto& player : mPlayers) {
        if (PlayerPlayArea* playArea = player->getPlayArea())
            playArea->collectAllCards(cards);
    }
    return true;
}

bool Game::findCardsWithProperty(const CardList& cards, int32_t key, const ValueData& value, CardList& result,
                                 EvaluationEnvironment* environment)
{
    if (!environment->getKeepAllTargets())
        std::erase_if(result, [](const Card* card) {
            return card->getCurrentContainmentType() == kStackedContainmentType;
        });
    return !result.empty();
}

int32_t Game::getGameOption(const std::string& name) const
{
    const auto found = mGameOptions.find(name);
    return found == mGameOptions.end() ? 0 : found->second;
}

void Game::seedRandomSource(int32_t seed)
{
    if (!mRandomSource)
        mRandomSource = std::make_unique<MTRandomSource>();
    mRandomSource->seed(static_cast<uint32_t>(seed));
    mRandomSeed = seed;
}

void Game::log(const char* format, ...)
{
    if (!mLoggingEnabled || !mGeneralLogEnabled)
        return;
    char fileName[kGameLogFileNameSize];
    std::snprintf(fileName, sizeof fileName, "%s%s_%d.log", getDataDirectory().value_or("").c_str(), "hv_general",
                  mMatchID);
    std::FILE* file = std::fopen(fileName, "a+");
    if (!file)
        return;
    char line[kGameLogLineSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    std::fputs(line, file);
    std::fputc('\n', file);
    std::fflush(file);
    std::fclose(file);
}

void Game::logMessage(const char* format, ...)
{
    if (!mLoggingEnabled)
        return;
    char message[kGameLogMessageSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    log("%s", message);
}

// No turn carries a state machine yet, so there is no state to answer the
// queries about the play in progress.
void Game::failWithoutStateMachine() const
{
    hv_assert(mCurrentTurn);
    hvAssertFailed("mCurrentTurn->getCurrentStateMachine()", __FILE__, __LINE__);
}

int32_t Game::getCurrentActionCardID()
{
    failWithoutStateMachine();
}

int32_t Game::getWhatCardSelected()
{
    failWithoutStateMachine();
}

int32_t Game::getWhatCardSelectedWithText(int32_t text)
{
    failWithoutStateMachine();
}

int32_t Game::getWhatCardSelected2()
{
    failWithoutStateMachine();
}

int32_t Game::getWhatCardSelected2WithText(int32_t text)
{
    failWithoutStateMachine();
}
