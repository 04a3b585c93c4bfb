/*
 * Runs a local match between the player and the computer from a loaded scenario. A scenario store
 * has to be loaded before startGame, which gathers both decks, sets fixed identities, applies the
 * scenario's properties, sets up the match and leaves the first synch to a timer. From then on
 * handleSynch alternates between pending synch points and the computer's answers, and starts the
 * scenario's script if there is one. When the match ends, a win can raise the campaign progress
 * kept in the account and in the local settings.
 */
#include "rules/controller/vxmaincontroller.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/hverror.h"
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/game/card.h"
#include "common/game/player.h"
#include "common/kernel/hvsettings.h"
#include "common/networking/account_command/accountcommand_setpreferences.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/rules/evaluationenvironment.h"
#include "common/rules/evaluationstate.h"
#include "common/rules/rulesetdata.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/controller/vxplayercontroller.h"
#include "rules/game/vxcard.h"
#include "rules/property/vxtutorialdb.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kOpenGameScreenAction = 17;
constexpr int32_t kErrorBoxAction = 9;
// In milliseconds, as QTimer takes it.
constexpr int kFirstSynchDelay = 10;

} // namespace

VXMainController::VXMainController() = default;

// The cast gives null when there is no current game or it is of another kind, so such a game is
// left running.
void VXMainController::stopRunningController()
{
    if (auto* running = dynamic_cast<VXMainController*>(Game::getCurrentGame()))
        running->stop();
}

// Every key other than kRebelProgressKey, 0 included, maps to the coalition setting;
// recordCampaignProgress turns 0 away before asking.
QString VXMainController::campaignProgressSetting(int32_t progressKey)
{
    return progressKey == kRebelProgressKey ? "/account_rebel" : "/account_coalition";
}

// A missing property and one of another type both read as 0, so counters and progress need no
// first entry.
int32_t VXMainController::accountInteger(const Account& account, int32_t key)
{
    ValueData value;
    if (!account.getSortValue(key, value) || !value.isIntegerValue())
        return 0;
    return value.getValueAsInteger();
}

// Updates the account object held here and sends a command carrying this one property, so the
// account's other preferences are not part of the message.
void VXMainController::storeAccountInteger(Account& account, int32_t key, int32_t value)
{
    ValueData stored;
    stored.setInteger(value);
    account.setProperty(key, stored);
    PropertySet preferences;
    preferences.setProperty(key, stored);
    AccountCommand_SetPreferences command;
    command.setAccountID(account.getID());
    command.setProperties(preferences);
    ClientApplication::instance()->sendCommand(&command);
}

// The seat goes before its script's store, then the scenario store.
VXMainController::~VXMainController()
{
    // Explicit resets keep this order whatever order the members are declared in.
    mPlayerController.reset();
    mTutorialDB.reset();
}

// Replaces a store loaded earlier. Call it before startGame, which refuses to run without one.
void VXMainController::loadTutorialDB(const std::string& storeName)
{
    mTutorialDB = std::make_unique<VXTutorialDB>();
    mTutorialDB->setName(storeName);
}

// Takes ownership and deletes the controller held before, so the argument must be a heap object
// that nobody else deletes, and not the one already held.
void VXMainController::setPlayerController(VXPlayerController* playerController)
{
    mPlayerController.reset(playerController);
}

// Start

bool VXMainController::startGame()
{
    // Comes first because takeDecks and the property step below use the store without testing it.
    if (!mTutorialDB) {
        refuseStart("no scenario is loaded");
        return false;
    }
    // Held here until the players take them over, so each early return frees them.
    std::unique_ptr<Deck> firstDeck;
    std::unique_ptr<Deck> secondDeck;
    // takeDecks has already told the user why.
    if (!takeDecks(firstDeck, secondDeck))
        return false;
    // Reached once both decks are found, so a start refused above is not counted.
    countStartedGame();
    ClientApplication::instance()->postAction(kOpenGameScreenAction, kMatchID);
    setFixedIdentities();
    // Runs after the fixed identities so that the scenario's names replace the default ones, and
    // before the seed is chosen because a script property creates the player controller tested
    // there.
    if (const PropertySet* properties = mTutorialDB->getScenarioProperties())
        applyScenarioProperties(*properties);
    // A scripted match that does not use the tuning values passes the same seed on every start;
    // all others pass 0.
    const bool fixedSeed = mPlayerController && !mUseAIValues;
    if (!setup(fixedSeed ? kScriptedSeed : 0))
        return false;
    // Needs the players, whose holder cards it reads, so it follows setup.
    storeNamedElements();
    // release() gives up ownership; from here on this method no longer frees the deck.
    setupDeckForPlayer(getPlayer(kHumanPlayerID), firstDeck.release());
    setupDeckForPlayer(getPlayer(kComputerPlayerID), secondDeck.release());
    // The first synch runs from the event loop after startGame has returned. With this object as
    // the timer's context, Qt drops the call if the controller is destroyed first.
    QTimer::singleShot(kFirstSynchDelay, this, &VXMainController::handleSynch);
    return true;
}

// The text is set into a sentence, so pass a clause without capital or full stop: "no scenario is
// loaded" is shown as "The game cannot start: no scenario is loaded."
void VXMainController::refuseStart(const std::string& missing)
{
    logError("VXMainController::startGame: %s", missing.c_str());
    ClientApplication::instance()->postAction(kErrorBoxAction,
                                              "The game cannot start: " + missing + ".");
}

// For the player the scenario's deck comes first, then the one given to setPlayerDeck, then the
// cached deck of the stored name. The scenario's and the cached deck are cloned because their
// stores keep them; the given deck is moved out and so serves one start. The opponent's deck can
// come from the scenario alone.
bool VXMainController::takeDecks(std::unique_ptr<Deck>& first, std::unique_ptr<Deck>& second)
{
    if (const Deck* scenarioDeck = mTutorialDB->getFirstDeck())
        first.reset(scenarioDeck->clone());
    else if (mPlayerDeck)
        first = std::move(mPlayerDeck);
    else if (const Deck* stored = DeckDB::instance()->getCachedDeck(mPlayerDeckName))
        first.reset(stored->clone());
    if (const Deck* scenarioDeck = mTutorialDB->getSecondDeck())
        second.reset(scenarioDeck->clone());
    // One message at most: if both decks are missing, the player's is reported.
    if (!first)
        refuseStart("there is no deck \"" + mPlayerDeckName + "\" for the player");
    else if (!second)
        refuseStart("the scenario has no deck for the opponent");
    return first && second;
}

// Passing null removes a deck set earlier, and takeDecks then falls back on the stored name.
void VXMainController::setPlayerDeck(std::unique_ptr<Deck> deck)
{
    mPlayerDeck = std::move(deck);
}

// Without a current account nothing is counted. The first start reads 0 and stores 1.
void VXMainController::countStartedGame()
{
    Account* account = ClientApplication::instance()->getCurrentAccount();
    if (!account)
        return;
    storeAccountInteger(*account, kGamesStartedKey, accountInteger(*account, kGamesStartedKey) + 1);
}

void VXMainController::setFixedIdentities()
{
    setStandaloneGame(true);
    setMyPlayerID(kHumanPlayerID);
    setServerMode(true);
    setServerID(1);
    // Has to precede the use of getAIController() below, which is dereferenced without a test.
    setAIEnabled(true);
    // Practice games play the computer on its tuning values.
    if (mUseAIValues)
        getAIController()->setAIMode(1);
    setGameType(1);
    setPlayType(0);
    setExtraFormatFlag(0);
    setMatchID(kMatchID);
    setPlayerCount(2);
    AccountRegistry* accounts = AccountRegistry::instance();
    const QString userName = HVSettings::instance()->readEntry("/Vexhall/login/username", "Vudezu");
    accounts->findOrCreate(kHumanAccountID)->setName(userName.toStdString());
    accounts->findOrCreate(kComputerAccountID)->setName("Gorx");
    // Both lists name the human first, so that players and accounts match by position.
    setPlayerOrderData({kHumanPlayerID, kComputerPlayerID});
    setOrderedAccountIDs({kHumanAccountID, kComputerAccountID});
    setGameID(kGameID);
}

// Keys in ascending order; the property set lists them so.
void VXMainController::applyScenarioProperties(const PropertySet& properties)
{
    AccountRegistry* accounts = AccountRegistry::instance();
    std::vector<int32_t> keys;
    properties.getKeys(keys);
    // A key without a case is ignored, so a scenario may carry properties meant for other code.
    for (const int32_t key : keys) {
        ValueData value;
        properties.getProperty(key, value);
        switch (key) {
        case kScriptNameKey:
            // With a value of the wrong type no player controller is made, and the match starts
            // without a script.
            if (!value.isStringValue()) {
                logError("VXMainController: scenario property %d is no script name", key);
                break;
            }
            setPlayerController(new VXPlayerController);
            // The seat gets its player and its way back to this object before the script is
            // loaded.
            mPlayerController->setPlayerID(kHumanPlayerID);
            mPlayerController->setMainController(this);
            mPlayerController->loadScript(value.getValueAsString());
            break;
        case kMapIDKey:
            // A map id that is no integer falls back on map 1.
            setMapID(value.isIntegerValue() ? value.getValueAsInteger() : 1);
            break;
        case kGameOptionsKey:
            applyGameOptions(value);
            break;
        case kHumanNameKey:
            nameAccount(kHumanAccountID, value);
            break;
        case kComputerNameKey:
            nameAccount(kComputerAccountID, value);
            break;
        case kHumanAvatarKey:
            accounts->findOrCreate(kHumanAccountID)->setProperty(kAvatarKey, value);
            break;
        case kComputerAvatarKey:
            accounts->findOrCreate(kComputerAccountID)->setProperty(kAvatarKey, value);
            break;
        default:
            break;
        }
    }
}

// Each map of the list names game options by its string values, the keys
// being the options' values. A property that is no list of values is logged
// and skipped where a typed read would stop with the assertion
// "stringIntData.isValueDataListValue()": startGame runs from a dialog's slot,
// and an assertion thrown there would cross the event loop and end the
// program over one damaged scenario file.
void VXMainController::applyGameOptions(const ValueData& options)
{
    if (!options.isValueDataListValue()) {
        logError("VXMainController: scenario property %d is no list of game options", kGameOptionsKey);
        return;
    }
    for (const auto& element : options.getValueAsValueDataList()) {
        // Empty entries and entries of another type are passed over without a log line.
        if (!element || !element->isIntValueMapValue())
            continue;
        // The map is read in reverse: an entry 3 -> "x" sets the option "x" to 3.
        for (const auto& [optionValue, name] : element->getValueAsIntValueMap()) {
            if (name && name->isStringValue())
                setGameOption(name->getValueAsString(), optionValue);
        }
    }
}

// A name that is no text is logged and skipped where a typed read would stop
// with the assertion "mTypeID == kStringTypeID", for the reason given at
// applyGameOptions.
void VXMainController::nameAccount(int32_t accountID, const ValueData& name)
{
    if (!name.isStringValue()) {
        logError("VXMainController: the name of account %d is no text", accountID);
        return;
    }
    AccountRegistry::instance()->findOrCreate(accountID)->setName(name.getValueAsString());
}

// Publishes the element ids of the holder cards and the galaxy as game options, so they can be
// found by name: player id 1 is stored as "player1". A player without a holder card gets 0. The
// neutral player's option is the fixed name "player3", whatever its id.
void VXMainController::storeNamedElements()
{
    for (const int32_t playerID : {kHumanPlayerID, kComputerPlayerID}) {
        const Card* holder = getPlayer(playerID)->getHolderCard();
        setGameOption("player" + std::to_string(playerID), holder ? holder->getElementID() : 0);
    }
    const Player* neutral = getNeutralPlayer();
    const Card* neutralHolder = neutral ? neutral->getHolderCard() : nullptr;
    setGameOption("player3", neutralHolder ? neutralHolder->getElementID() : 0);
    setGameOption("galaxy", getGalaxyID());
}

void VXMainController::doStartOfGameInit(CommandObjectList& commands)
{
    if (!mTutorialDB)
        return;
    log("VXMainController::doStartOfGameInit");
    Player* neutral = getNeutralPlayer();
    // Rule sets are numbered from 1 without gaps, and the first missing number ends the loop: with
    // 1, 2 and 4 stored, 4 is not run.
    for (int32_t ruleSetID = 1;; ++ruleSetID) {
        RuleSetData* ruleSet = mTutorialDB->getRuleSet(ruleSetID);
        if (!ruleSet)
            return;
        // A new environment for each rule set keeps the effects of one from being collected again
        // with the next.
        EvaluationEnvironment environment;
        environment.setGame(this);
        environment.setPlayer(neutral);
        environment.setOriginCard(neutral ? neutral->getHolderCard() : nullptr);
        environment.setCurrentEvaluationState(kEvaluatingEffects);
        ValueData result;
        // A rule set fails if evaluate returns false or its result is the boolean false; a result
        // of another type passes. Failure is just logged, and the commands gathered so far are
        // still added below.
        if (!ruleSet->evaluate(result, &environment) || (result.isBooleanValue() && !result.getValueAsBoolean()))
            logError("Failed evaluation for rule in doStartOfGameInit %d", ruleSetID);
        CommandObjectList produced;
        environment.getEffectCommandObjects(produced);
        // Appended behind what the caller already had, in rule set order; this method does not
        // execute them.
        commands.insert(commands.end(), produced.begin(), produced.end());
    }
}

// Synch

void VXMainController::handleSynch()
{
    VXAIController* computer = getAIController();
    // Nothing else answers a choice that waits for the computer seat (a pick
    // list of its card, or the target of its card's repeated effect): without
    // this loop the match would wait for it for ever. Each answer can bring
    // another synch point and another such choice, so the synch points run
    // again after it; the loop ends once the seat has nothing to answer or
    // its answer was refused.
    do {
        while (mSynchPending) {
            // Cleared before the call, so that a synch requested while this one runs sets the flag
            // again and gets its own round. Clearing it afterwards would lose that request.
            mSynchPending = false;
            synchPointReached(0);
        }
    } while (computer && runGuarded(false, [computer] { return computer->answerChoice(); }));
    // Done after the loop, when no synch is pending. A script past step 0 is not moved on from
    // here.
    if (mPlayerController && mPlayerController->getStep() == 0)
        mPlayerController->stepScript();
}

// Server mode and the end

void VXMainController::setServerMode(bool serverMode)
{
    // The current game is remembered and put back, so switching the mode leaves the same game
    // current, whatever the base call does to it.
    Game* current = Game::getCurrentGame();
    Game::setServerMode(serverMode);
    Game::setCurrentGame(current);
}

void VXMainController::setAIEnabled(bool enabled)
{
    VXGame::setAIEnabled(enabled);
    // Looked up after the base call and tested, since there may be no seat, for instance when the
    // computer is switched off.
    if (VXAIController* computer = getAIController())
        computer->setPlayerID(kComputerPlayerID);
}

void VXMainController::setGameOver()
{
    // Reads the win map, so the results must be in place before setGameOver is called.
    recordCampaignProgress();
    VXGame::setGameOver();
}

// Progress never goes down: the higher of the account's and the setting's
// value stands unless the scenario's value is higher.
void VXMainController::recordCampaignProgress()
{
    // Key 0 marks a match that does not belong to a campaign.
    if (mCampaignProgressKey == 0)
        return;
    const std::map<int32_t, int32_t> results = getWinMap();
    // Results are keyed by account id, not player id, and just the value 1 counts as a win; a
    // missing entry stores nothing.
    const auto human = results.find(kHumanAccountID);
    if (human == results.end() || human->second != 1)
        return;
    Account* account = ClientApplication::instance()->getCurrentAccount();
    const QString settingKey = campaignProgressSetting(mCampaignProgressKey);
    HVSettings* settings = HVSettings::instance();
    // With 3 in the account and 5 in the settings, progress is 5: a scenario worth 4 changes
    // nothing, while one worth 6 is written to both.
    const int32_t progress = std::max(account ? accountInteger(*account, mCampaignProgressKey) : 0,
                                      settings->readAccountNumEntry(settingKey, 0));
    if (progress >= mCampaignProgressValue)
        return;
    if (account)
        storeAccountInteger(*account, mCampaignProgressKey, mCampaignProgressValue);
    // Written with or without an account, so progress made without one is kept locally.
    settings->writeAccountEntry(settingKey, static_cast<int>(mCampaignProgressValue));
}

#include "moc_vxmaincontroller.cpp"
