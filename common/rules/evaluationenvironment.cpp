/*
 * Holds the state of one rules evaluation: the game and player, origin card and targets, values by
 * key, collected command objects, messages and trace settings. Origin, targets and commands are
 * kept as element ids and looked up in the game on use, while the two target lists hold card
 * pointers that forgetCard has to purge. Key lookups fall back along a chain of parent
 * environments, but writes touch only the environment's own map. Target acquisition asks the
 * player for candidates, checks the costs in a child copy and keeps the survivors; for target 1,
 * nextTarget then steps through them.
 */
#include "common/rules/evaluationenvironment.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/command/commandobject.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/game/player.h"
#include "common/messages/messagedb.h"
#include "common/node/eplayarea.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/rules/evaluationstate.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// The limit applies to mDepth, not to the number of nested calls. Each traceBegin raises mDepth by
// 4, so counted from 0 it stands at 1004 after 251 open levels, and the next traceBegin trips the
// check.
constexpr int32_t kEnvironmentRecursionDepth = 1000;
constexpr int32_t kEnvironmentLevelIndent = 2;
// Buffer sizes that include the terminating zero: begin, end and count lines are cut after 999
// characters, plain trace lines after 4999.
constexpr size_t kEnvironmentLevelLineSize = 1000;
constexpr size_t kEnvironmentTraceLineSize = 5000;

int32_t environmentElementID(const PlayElement* element)
{
    return element ? element->getElementID() : 0;
}

// Null cards are dropped, so the result can be shorter than the list, and positions in the two
// need not match.
IntegerList environmentCardIDs(const CardList& cards)
{
    IntegerList ids;
    for (const Card* card : cards) {
        if (card)
            ids.push_back(card->getElementID());
    }
    return ids;
}

} // namespace

// Makes this environment a working copy whose keyed values can be changed without touching the
// source. The parent pointer is shared, so that parent must outlive the copy too. The target
// lists, command ids, messages, evaluation state and trace settings are not taken over;
// acquireTarget and acquireTarget2 hand the lists to their child separately where they want them.
void EvaluationEnvironment::copyFrom(const EvaluationEnvironment* environment)
{
    hv_assert(environment);
    mGame = environment->mGame;
    mOriginCardID = environment->mOriginCardID;
    mTargetID = environment->mTargetID;
    mTarget2ID = environment->mTarget2ID;
    mPlayer = environment->mPlayer;
    // Built aside and swapped in, so that copying an environment onto itself does not empty the
    // map that is being read.
    IntValueMap copies;
    for (const auto& [key, value] : environment->mKeyValueMap)
        copies.emplace(key, std::make_unique<ValueData>(*value));
    mKeyValueMap.swap(copies);
    mRequireInPlay = environment->mRequireInPlay;
    mParent = environment->mParent;
}

// Unlike copyFrom this copies no keyed values: keys missing here are found through the parent
// pointer at each lookup, so later changes in the parent show through. Values already held here
// stay and hide the parent's. The parent must live as long as this environment, or until
// detachFromParent is called.
void EvaluationEnvironment::inheritFrom(EvaluationEnvironment* environment)
{
    hv_assert(environment);
    mGame = environment->mGame;
    mOriginCardID = environment->mOriginCardID;
    mTargetID = environment->mTargetID;
    mTarget2ID = environment->mTarget2ID;
    mPlayer = environment->mPlayer;
    mParent = environment;
}

// The nearest parent holding a key gives its value, as a lookup would.
void EvaluationEnvironment::detachFromParent()
{
    for (const EvaluationEnvironment* parent = mParent; parent; parent = parent->mParent) {
        for (const auto& [key, value] : parent->mKeyValueMap) {
            if (!mKeyValueMap.contains(key))
                mKeyValueMap.emplace(key, std::make_unique<ValueData>(*value));
        }
    }
    // From here on the former parents may be destroyed, and changes to them no longer show in this
    // environment.
    mParent = nullptr;
}

// The pointer belongs to the map in which the key was found, here or in a parent. Setting or
// removing the key there frees the value, so a caller must not keep the pointer across such a
// change.
const ValueData* EvaluationEnvironment::findValue(int32_t key) const
{
    const auto found = mKeyValueMap.find(key);
    if (found != mKeyValueMap.end())
        return found->second.get();
    return mParent ? mParent->findValue(key) : nullptr;
}

// A value of another type reads as 0, just like a missing key; use hasKey to tell a stored 0 from
// none. The type is tested on the nearest holder only: a string stored here under a key hides an
// integer that the parent has under it, and the result is 0. The other typed getters work the same
// way with their own empty value.
int32_t EvaluationEnvironment::getInt(int32_t key) const
{
    const ValueData* value = findValue(key);
    return value && value->isIntegerValue() ? value->getValueAsInteger() : 0;
}

bool EvaluationEnvironment::getBool(int32_t key) const
{
    const ValueData* value = findValue(key);
    return value && value->isBooleanValue() && value->getValueAsBoolean();
}

std::string EvaluationEnvironment::getString(int32_t key) const
{
    const ValueData* value = findValue(key);
    return value && value->isStringValue() ? value->getValueAsString() : std::string();
}

bool EvaluationEnvironment::getValue(int32_t key, ValueData& value) const
{
    const ValueData* stored = findValue(key);
    if (!stored)
        return false;
    value.copyFrom(*stored);
    return true;
}

bool EvaluationEnvironment::hasKey(int32_t key) const
{
    return findValue(key) != nullptr;
}

void EvaluationEnvironment::setInt(int32_t key, int32_t value)
{
    ValueData integer;
    integer.setInteger(value);
    setValue(key, &integer);
}

void EvaluationEnvironment::setBool(int32_t key, bool value)
{
    ValueData boolean;
    boolean.setBoolean(value);
    setValue(key, &boolean);
}

void EvaluationEnvironment::setString(int32_t key, const std::string& value)
{
    ValueData text;
    text.setString(value);
    setValue(key, &text);
}

// The other setters of keyed values end here. The value is stored as a separate copy in the own
// map; a parent's value for the key is hidden, not changed. The copy is made before the old value
// is freed, so a pointer obtained from findValue may be passed in.
void EvaluationEnvironment::setValue(int32_t key, const ValueData* value)
{
    hv_assert(value);
    mKeyValueMap[key] = std::make_unique<ValueData>(*value);
}

// Removes the own value only. If a parent holds the key, its value becomes visible again and
// hasKey stays true.
void EvaluationEnvironment::removeKey(int32_t key)
{
    mKeyValueMap.erase(key);
}

Card* EvaluationEnvironment::getCard(int32_t key) const
{
    return resolveCard(getInt(key));
}

void EvaluationEnvironment::setElement(int32_t key, const PlayElement* element)
{
    // A null element is stored as 0 instead of removing the key, so it also hides a card that a
    // parent holds under the same key.
    setInt(key, environmentElementID(element));
}

// Id 0 stands for no card and is answered before the game is needed; other ids require a game. An
// element that is not a card gives null as well.
Card* EvaluationEnvironment::resolveCard(int32_t elementID) const
{
    if (elementID == 0)
        return nullptr;
    return dynamic_cast<Card*>(getGame()->getPlayElement(elementID));
}

IntegerList EvaluationEnvironment::getIntegerList(int32_t key) const
{
    const ValueData* value = findValue(key);
    return value && value->isIntegerListValue() ? value->getValueAsIntegerList() : IntegerList();
}

void EvaluationEnvironment::getCardList(int32_t key, CardList& cards) const
{
    Game* game = getGame();
    cards.clear();
    // Ids that do not lead to a card are left out, so the result can be shorter than the stored
    // list.
    for (int32_t elementID : getIntegerList(key)) {
        if (auto* card = dynamic_cast<Card*>(game->getPlayElement(elementID)))
            cards.push_back(card);
    }
}

void EvaluationEnvironment::setCardList(int32_t key, const CardList& cards)
{
    ValueData list;
    list.ensureIntegerList();
    list.getValueAsIntegerList() = environmentCardIDs(cards);
    setValue(key, &list);
}

void EvaluationEnvironment::addToCardList(int32_t key, const Card* card)
{
    if (!card)
        return;
    ValueData list;
    list.ensureIntegerList();
    // The list is read through the parents but written to the own map. If only the parent holds
    // {4, 7}, adding card 9 stores {4, 7, 9} here and leaves the parent's list as it was. A card
    // already listed is added again.
    list.getValueAsIntegerList() = getIntegerList(key);
    list.getValueAsIntegerList().push_back(card->getElementID());
    setValue(key, &list);
}

bool EvaluationEnvironment::isRevealedCard(const Card* card) const
{
    const IntegerList revealed = getIntegerList(kRevealedCardsKey);
    return card && std::find(revealed.begin(), revealed.end(), card->getElementID()) != revealed.end();
}

Player* EvaluationEnvironment::getSelectedPlayer() const
{
    return getGame()->getPlayer(getInt(kSelectedPlayerKey));
}

void EvaluationEnvironment::setSelectedPlayer(const Player* player)
{
    setInt(kSelectedPlayerKey, player ? player->getPlayerID() : 0);
}

Player* EvaluationEnvironment::getEventPlayer() const
{
    return getGame()->getPlayer(getInt(kEventPlayerKey));
}

void EvaluationEnvironment::setEventPlayer(const Player* player)
{
    setInt(kEventPlayerKey, player ? player->getPlayerID() : 0);
}

Action* EvaluationEnvironment::getCurrentAction() const
{
    return ActionDB::instance().getAction(getInt(kCurrentActionKey));
}

void EvaluationEnvironment::setCurrentAction(const Action* action)
{
    setInt(kCurrentActionKey, action ? action->getActionID() : 0);
}

int32_t EvaluationEnvironment::eventID() const
{
    // A stored event id takes precedence over the event of the current turn. As 0 counts as not
    // stored, setting the key to 0 brings the turn's event back.
    const int32_t eventID = getInt(kEventIDKey);
    if (eventID != 0)
        return eventID;
    const GameTurn* turn = getGame()->getCurrentTurn();
    return turn ? turn->getCurrentEvent() : 0;
}

Card* EvaluationEnvironment::getLastOwner() const
{
    // Once an id is stored the turn is no longer asked, so an id that does not lead to a card
    // gives null instead of the turn's last owner.
    if (getInt(kLastOwnerKey) != 0)
        return getCard(kLastOwnerKey);
    const GameTurn* turn = getGame()->getCurrentTurn();
    return turn ? turn->getLastOwnerCard() : nullptr;
}

Game* EvaluationEnvironment::getGame() const
{
    hv_assert(mGame);
    return mGame;
}

Card* EvaluationEnvironment::getOriginCard()
{
    hv_assert(mGame);
    // The card of the game's current action is fixed at the first call: later calls keep that id
    // even when the game has moved on to another action. While the game reports 0, each call asks
    // again.
    if (mOriginCardID == 0)
        mOriginCardID = mGame->getCurrentActionCardID();
    return resolveCard(mOriginCardID);
}

void EvaluationEnvironment::setOriginCard(const PlayElement* element)
{
    mOriginCardID = environmentElementID(element);
}

PlayElement* EvaluationEnvironment::getTarget() const
{
    return mTargetID ? getGame()->getPlayElement(mTargetID) : nullptr;
}

Card* EvaluationEnvironment::getTargetCard() const
{
    return dynamic_cast<Card*>(getTarget());
}

void EvaluationEnvironment::setTarget(const PlayElement* element)
{
    mTargetID = environmentElementID(element);
}

PlayElement* EvaluationEnvironment::getTarget2() const
{
    return mTarget2ID ? getGame()->getPlayElement(mTarget2ID) : nullptr;
}

Card* EvaluationEnvironment::getTarget2Card() const
{
    return dynamic_cast<Card*>(getTarget2());
}

void EvaluationEnvironment::setTarget2(const PlayElement* element)
{
    mTarget2ID = environmentElementID(element);
}

Player* EvaluationEnvironment::getTargetPlayer() const
{
    const Card* card = getTargetCard();
    return card ? getGame()->getPlayer(card->getPlayerID()) : nullptr;
}

// The first two codes set the members behind getTarget and getTarget2. The other four become keyed
// values, which a child made with inheritFrom sees through its parent pointer. An unknown code
// changes nothing and only leaves a trace line.
void EvaluationEnvironment::SetTargetFromPlayAreaTarget(int32_t playAreaCode, int32_t elementID)
{
    trace("SetTargetFromPlayAreaTarget: %d, %d", playAreaCode, elementID);
    switch (playAreaCode) {
    case kTargetPlayArea:
        mTargetID = elementID;
        break;
    case kTarget2PlayArea:
        mTarget2ID = elementID;
        break;
    case kDynamicCardPlayArea:
        setInt(kDynamicCardKey, elementID);
        break;
    case kDynamicCard2PlayArea:
        setInt(kDynamicCard2Key, elementID);
        break;
    case kTarget3PlayArea:
        setInt(kTarget3Key, elementID);
        break;
    case kTarget4PlayArea:
        setInt(kTarget4Key, elementID);
        break;
    default:
        trace("UNKNOWN target!");
        break;
    }
}

void EvaluationEnvironment::setTarget1CardList(const CardList& cards)
{
    trace("Setting target1CardList to list of length: %d", static_cast<int32_t>(cards.size()));
    mTarget1CardList = cards;
}

void EvaluationEnvironment::setTarget2CardList(const CardList& cards)
{
    trace("Setting target2CardList to list of length: %d", static_cast<int32_t>(cards.size()));
    mTarget2CardList = cards;
}

void EvaluationEnvironment::forgetCard(const Card* card)
{
    // Entries removed in front of the current index would shift the current target, so the index
    // drops by their number. With {A, B, C} and index 2, forgetting A leaves {B, C} and index 1,
    // still C. The minimum keeps the counted range inside the list when the index lies beyond its
    // end.
    const size_t iterated = std::min(mCurrentTarget, mTarget1CardList.size());
    mCurrentTarget -= std::count(mTarget1CardList.begin(), mTarget1CardList.begin() + iterated, card);
    std::erase(mTarget1CardList, card);
    std::erase(mTarget2CardList, card);
}

// Steps on from the entry that acquireTarget chose, which is why the index is raised before it is
// used. With two targets, acquireTarget gives entry 0, the first call here entry 1, and the second
// call clears the target and returns null; further calls stop at the first test.
PlayElement* EvaluationEnvironment::nextTarget()
{
    if (mCurrentTarget >= mTarget1CardList.size()) {
        mTargetID = 0;
        return nullptr;
    }
    ++mCurrentTarget;
    mTargetID = mCurrentTarget < mTarget1CardList.size() ? environmentElementID(mTarget1CardList[mCurrentTarget]) : 0;
    return getTarget();
}

PlayElement* EvaluationEnvironment::getTargetWithEnterState()
{
    return acquireTarget(false, 0);
}

PlayElement* EvaluationEnvironment::getTargetWithEnterStateWithText(int32_t text)
{
    return acquireTarget(true, text);
}

PlayElement* EvaluationEnvironment::getTarget2WithEnterState()
{
    return acquireTarget2(false, 0);
}

PlayElement* EvaluationEnvironment::getTarget2WithEnterStateWithText(int32_t text)
{
    return acquireTarget2(true, text);
}

// Needs a player. A failed query is only logged, and the callers go on with whatever the candidate
// list holds then.
void EvaluationEnvironment::queryValidTargets(CardList& candidates)
{
    trace("Getting targets");
    hv_assert(mPlayer);
    if (!mPlayer->getValidTargets(getOriginCard(), candidates, getCurrentAction(), this))
        mGame->log("validTargets failed in EvaluationEnvironment");
    traceCardList("Found: ", candidates);
}

// The child already holds this environment's keyed values, among them the
// testing-preconditions and with-enter-state flags.
bool EvaluationEnvironment::passesCostCheck(EvaluationEnvironment& child, Card* candidate, const char* checkingLabel)
{
    traceCard(checkingLabel, candidate);
    // The origin card is used without a null test, so callers must have checked it and the action
    // first, as both acquire methods do.
    Card* origin = getOriginCard();
    CommandObjectList costs;
    origin->getCardActionCosts(getCurrentAction(), costs, &child);
    // This clears the list and refills it from the ids that the child recorded through
    // addCommandObject in the state kEvaluatingCosts. The check below therefore covers those
    // recorded commands, not what the previous call put into the list itself.
    child.getCostCommandObjects(costs);
    if (origin->checkCommandPreconditions(&child, costs)) {
        traceCard("Card passed cost validation: ", candidate);
        return true;
    }
    mGame->log("command object preconditions failed.");
    return false;
}

PlayElement* EvaluationEnvironment::acquireTarget(bool withText, int32_t text)
{
    hv_assert(mGame);
    // A target id already set ends the call here, so repeated calls do not query the player again
    // or pay for another round of cost checks.
    if (mTargetID)
        return getTarget();
    setTargetRequested(true);
    if (!withText)
        trace("getTargetWithEnterState:: %d", getWithEnterState());
    // In this state the game's selection is only recorded. Null is returned even when a card was
    // selected, and the target becomes available through getTarget or the next call. A selection
    // of 0 is noted as a missing target.
    if (getWithEnterState()) {
        mTargetID = withText ? mGame->getWhatCardSelectedWithText(text) : mGame->getWhatCardSelected();
        trace("Not getting target");
        if (mTargetID == 0)
            setTargetMissing(true);
        trace("Returning NULL");
        return nullptr;
    }
    CardList candidates;
    queryValidTargets(candidates);
    if (candidates.empty())
        return getTarget();
    if (getCurrentAction() && getOriginCard()) {
        EvaluationEnvironment child;
        child.copyFrom(this);
        if (!withText) {
            // copyFrom leaves the lists out, so they are handed over here. The child gets them as
            // they stand before the loop and does not see the candidates kept during it.
            child.setTarget2CardList(mTarget2CardList);
            child.setTarget1CardList(mTarget1CardList);
        }
        for (Card* candidate : candidates) {
            child.setTarget(candidate);
            if (child.getTarget2())
                traceCard("Got Target2 Card: ", child.getTarget2Card());
            if (getSkipPayingCosts() || passesCostCheck(child, candidate, "Checking Costs versus card: "))
                mTarget1CardList.push_back(candidate);
            // Without this the child's cost ids would add up, and the next candidate would be
            // checked against the costs of those before it as well.
            child.deleteCostCommandObjects();
        }
    } else {
        // Without an action or an origin card there are no costs to work out, so the candidates
        // are taken unchecked and replace the list.
        mTargetID = environmentElementID(candidates.front());
        mTarget1CardList = candidates;
    }
    // The index starts at 0 so that nextTarget goes on with the second entry. With an empty list
    // the target id stays 0 and the result is null.
    if (!mTarget1CardList.empty()) {
        mTargetID = environmentElementID(mTarget1CardList.front());
        mCurrentTarget = 0;
        trace("Returning (%d)", mTargetID);
    }
    return getTarget();
}

// Candidates without an action or an origin card are kept unchecked, as for
// target 1: their costs come from the origin card's rules for the action, and
// costing them without either would dereference a null pointer.
PlayElement* EvaluationEnvironment::acquireTarget2(bool withText, int32_t text)
{
    hv_assert(mGame);
    if (mTarget2ID)
        return getTarget2();
    setTargetRequested(true);
    if (getWithEnterState()) {
        mTarget2ID = withText ? mGame->getWhatCardSelected2WithText(text) : mGame->getWhatCardSelected2();
        if (mTarget2ID == 0)
            setTarget2Missing(true);
        return nullptr;
    }
    CardList candidates;
    queryValidTargets(candidates);
    // The candidates found by the query are not read here. Second targets come from
    // mTarget2CardList alone, so when that is empty the search ends without a target, however many
    // candidates there were.
    if (mTarget2CardList.empty())
        return getTarget2();
    const bool costed = getCurrentAction() && getOriginCard();
    EvaluationEnvironment child;
    child.copyFrom(this);
    child.setTarget2CardList(mTarget2CardList);
    child.setTarget1CardList(mTarget1CardList);
    // The loop runs over a copy, so a change to the member list during a cost check, such as an
    // erase by forgetCard, cannot invalidate the iteration.
    const CardList offered = mTarget2CardList;
    CardList kept;
    for (Card* card : offered) {
        child.setTarget2(card);
        if (child.getTargetCard())
            traceCard("Got Target1 Card: ", child.getTargetCard());
        if (getSkipPayingCosts() || !costed || passesCostCheck(child, card, "Checking Costs versus card2: "))
            kept.push_back(card);
        child.deleteCostCommandObjects();
    }
    mTarget2CardList = kept;
    if (kept.empty())
        return getTarget2();
    // A single survivor becomes target 2; of several, the second one does: {A, B, C} gives B.
    mTarget2ID = environmentElementID(kept.size() == 1 ? kept[0] : kept[1]);
    trace("Returning (%d)", mTarget2ID);
    return getTarget2();
}

// Files the command under costs or effects according to the current evaluation state, which must
// be set beforehand; kEvaluatingAll counts as effects. Only the element id is kept, so the command
// has to be findable in the game when it is resolved or deleted later.
void EvaluationEnvironment::addCommandObject(CommandObject* commandObject)
{
    hv_assert(commandObject);
    const char* typeName = commandObject->getCommandTypeName().c_str();
    switch (mCurrentEvaluationState) {
    case kEvaluatingCosts:
        mCostCommandObjects.push_back(commandObject->getElementID());
        trace("Adding cost %s command", typeName);
        return;
    case kEvaluatingEffects:
    case kEvaluatingAll:
        mEffectCommandObjects.push_back(commandObject->getElementID());
        trace("Adding effect %s command", typeName);
        return;
    default:
        if (mGame)
            mGame->log("got to addCommandObject with no currentEvaluation Environment.");
        logError("Invalid state in EvaluationEnvironment::addCommandObject, CommandObject name: %s, cost objects "
                 "size: %d, effect objects size %d",
                 typeName, static_cast<int32_t>(mCostCommandObjects.size()),
                 static_cast<int32_t>(mEffectCommandObjects.size()));
        hvAssertFailed("!\"Invalid state in EvaluationEnvironment::addCommandObject, CommandObject name: %s, cost "
                       "objects size: %d, effect objects size\"",
                       __FILE__, __LINE__);
    }
}

// Replaces the contents of the output list. The commands come in the order in which they were
// recorded, and ids that no longer lead to a command are skipped.
void EvaluationEnvironment::resolveCommands(const IntegerList& ids, CommandObjectList& commands) const
{
    Game* game = getGame();
    commands.clear();
    for (int32_t elementID : ids) {
        if (auto* command = dynamic_cast<CommandObject*>(game->getPlayElement(elementID)))
            commands.push_back(command);
    }
}

void EvaluationEnvironment::getCostCommandObjects(CommandObjectList& commands) const
{
    resolveCommands(mCostCommandObjects, commands);
}

void EvaluationEnvironment::getEffectCommandObjects(CommandObjectList& commands) const
{
    resolveCommands(mEffectCommandObjects, commands);
}

// A command leaves the game when it is deleted, so an id listed twice no
// longer resolves the second time.
void EvaluationEnvironment::deleteCommands(IntegerList& ids)
{
    Game* game = getGame();
    // The cast gives null for an element that is not a command, and deleting null does nothing.
    for (int32_t elementID : ids)
        delete dynamic_cast<CommandObject*>(game->getPlayElement(elementID));
    ids.clear();
}

void EvaluationEnvironment::deleteCostCommandObjects()
{
    deleteCommands(mCostCommandObjects);
}

void EvaluationEnvironment::deleteEffectCommandObjects()
{
    deleteCommands(mEffectCommandObjects);
}

void EvaluationEnvironment::addMessagePart(const std::string& key, const std::string& value)
{
    MessageDB::instance();
    addMessageParameter(mMessageParts, key, value);
}

void EvaluationEnvironment::addMessage(const std::string& message)
{
    if (mGame)
        mGame->log("Adding message: %s", message.c_str());
    mMessageList.push_back(message);
}

void EvaluationEnvironment::getMessageList(std::vector<std::string>& messages)
{
    // With this flag set the collected messages are dropped for good, not just held back: clearing
    // the flag later does not bring them back.
    if (getNoEmit())
        mMessageList.clear();
    messages = mMessageList;
}

// A game is required because the lines go to its log. The helpers that build names or descriptions
// test this first, so that this work is not done while tracing is off.
bool EvaluationEnvironment::isTracing() const
{
    return mDebuggingEnabled && mGame && mGame->isGeneralLogEnabled();
}

void EvaluationEnvironment::writeTraceLine(int32_t depth, const char* text)
{
    // A traceEnd without its traceBegin can take the depth below 0, which as an unsigned length
    // would ask for an enormous indent; it is therefore raised to 0.
    std::string line(static_cast<size_t>(std::max(depth, 0)), ' ');
    line += text;
    // The text is passed as an argument and not as the format, so percent signs in card names or
    // messages are printed as they are.
    mGame->log("%s", line.c_str());
}

void EvaluationEnvironment::writeTraceV(int32_t depth, size_t bufferSize, const char* format, va_list arguments)
{
    char text[kEnvironmentTraceLineSize];
    std::vsnprintf(text, std::min(bufferSize, sizeof text), format, arguments);
    writeTraceLine(depth, text);
}

// Must be paired with traceEnd. From depth 4 the opening line is written at 6 and inner lines at
// 8; traceEnd writes its line at 6 and returns to 4. With tracing off the depth still moves by the
// same 4, so the pairs stay balanced when tracing is switched between them.
void EvaluationEnvironment::traceBegin(const char* format, ...)
{
    // Tested before isTracing, so the depth limit also holds while nothing is being logged.
    if (mDepth > kEnvironmentRecursionDepth) {
        trace("INFINITE RECURSION DETECTED! > 1000 Depth! abort! abort!");
        hvAssertFailed("\"Infinite recursion detected! aborting!!\" == false", __FILE__, __LINE__);
    }
    if (!isTracing()) {
        mDepth += 2 * kEnvironmentLevelIndent;
        return;
    }
    mDepth += kEnvironmentLevelIndent;
    const int32_t depth = mDepth;
    mDepth += kEnvironmentLevelIndent;
    va_list arguments;
    va_start(arguments, format);
    writeTraceV(depth, kEnvironmentLevelLineSize, format, arguments);
    va_end(arguments);
}

void EvaluationEnvironment::traceEnd(const char* format, ...)
{
    if (!isTracing()) {
        mDepth -= 2 * kEnvironmentLevelIndent;
        return;
    }
    mDepth -= kEnvironmentLevelIndent;
    const int32_t depth = mDepth;
    mDepth -= kEnvironmentLevelIndent;
    va_list arguments;
    va_start(arguments, format);
    writeTraceV(depth, kEnvironmentLevelLineSize, format, arguments);
    va_end(arguments);
}

void EvaluationEnvironment::trace(const char* format, ...)
{
    if (!isTracing())
        return;
    va_list arguments;
    va_start(arguments, format);
    writeTraceV(mDepth, kEnvironmentTraceLineSize, format, arguments);
    va_end(arguments);
}

void EvaluationEnvironment::countTrace(const char* format, ...)
{
    // Has its own switch: these lines are written even when debugging or the game's general log is
    // off.
    if (!mCountTracingEnabled || !mGame)
        return;
    va_list arguments;
    va_start(arguments, format);
    writeTraceV(mDepth, kEnvironmentLevelLineSize, format, arguments);
    va_end(arguments);
}

void EvaluationEnvironment::traceValue(const char* label, const ValueData& value)
{
    if (!isTracing())
        return;
    std::string description;
    value.describe(description);
    trace("%s %s", label, description.c_str());
}

void EvaluationEnvironment::traceValue(const ValueData& value)
{
    if (!isTracing())
        return;
    std::string description;
    value.describe(description);
    trace("%s", description.c_str());
}

void EvaluationEnvironment::traceBracketed(const std::string& text)
{
    trace("%s", (">>>" + text + "<<<").c_str());
}

void EvaluationEnvironment::traceCard(const char* label, const Card* card)
{
    if (!isTracing())
        return;
    std::string name = "(nil)";
    // The name is asked for only when the card has instance data; a card without it gets a fixed
    // text.
    if (card && !card->getInstanceData())
        name = "(unloaded card)";
    else if (card)
        card->getName(name);
    trace("%s %s", label, name.c_str());
}

// The count includes null entries, which the enumeration skips.
void EvaluationEnvironment::traceCardList(const char* label, const CardList& cards)
{
    if (!isTracing())
        return;
    // A null entry and a card 12 named X give "2 cards: 12 (X) ".
    std::string description = cards.empty() ? "NONE" : std::to_string(cards.size()) + " cards: ";
    for (const Card* card : cards) {
        if (!card)
            continue;
        std::string name = "unloaded card";
        if (card->getInstanceData())
            card->getName(name);
        description += std::to_string(card->getElementID()) + " (" + name + ") ";
    }
    trace("%s %s", label, description.c_str());
}

// The field order is the format and must match reconstructComponentFromData. A game is required,
// as its id comes first. The parent is not written, so values held only by a parent are lost
// unless detachFromParent has copied them here beforehand.
BinaryStream& EvaluationEnvironment::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(getGame()->getGameID());
    stream.writeInt(mOriginCardID);
    stream.writeInt(mTargetID);
    stream.writeInt(mTarget2ID);
    stream.writeInt(mPlayer ? mPlayer->getPlayerID() : 0);
    stream.writeInt(mCurrentEvaluationState);
    ContainerWriter<IntegerList>(stream).write(mCostCommandObjects);
    ContainerWriter<IntegerList>(stream).write(mEffectCommandObjects);
    ContainerWriter<MessageParameterList>(stream).write(mMessageParts);
    ContainerWriter<std::vector<std::string>>(stream).write(mMessageList);
    ContainerWriter<IntegerList>(stream).write(environmentCardIDs(mTarget1CardList));
    ContainerWriter<IntegerList>(stream).write(environmentCardIDs(mTarget2CardList));
    mPreconditionValue.convertComponentToData(stream);
    stream.writeInt(mDepth);
    stream.writeFlag(mDebuggingEnabled);
    stream.writeFlag(mCountTracingEnabled);
    ContainerWriter<IntValueMap>(stream).write(mKeyValueMap);
    return endWriting(stream);
}

bool EvaluationEnvironment::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    int32_t gameID = 0;
    hv_require_read(stream.readInt(gameID));
    // The game must already exist, because the player and the cards of the target lists are looked
    // up in it further down.
    mGame = Game::findGame(gameID);
    if (!mGame) {
        logError("couldn't get game for gameID: %d", gameID);
        hv_assert(mGame);
    }
    hv_require_read(stream.readInt(mOriginCardID));
    hv_require_read(stream.readInt(mTargetID));
    hv_require_read(stream.readInt(mTarget2ID));
    int32_t playerID = 0;
    hv_require_read(stream.readInt(playerID));
    mPlayer = playerID ? mGame->getPlayer(playerID) : nullptr;
    // Player id 0 means none, but any other id has to lead to a player of the game.
    hv_require_read(playerID == 0 || mPlayer);
    hv_require_read(stream.readInt(mCurrentEvaluationState));
    mCostCommandObjects.clear();
    // Command ids are taken as they are and looked up only when the commands are asked for or
    // deleted.
    hv_require_read(ContainerReader<IntegerList>(stream).read(mCostCommandObjects));
    mEffectCommandObjects.clear();
    hv_require_read(ContainerReader<IntegerList>(stream).read(mEffectCommandObjects));
    mMessageParts.clear();
    hv_require_read(ContainerReader<MessageParameterList>(stream).read(mMessageParts));
    mMessageList.clear();
    hv_require_read(ContainerReader<std::vector<std::string>>(stream).read(mMessageList));
    for (CardList* cards : {&mTarget1CardList, &mTarget2CardList}) {
        IntegerList ids;
        hv_require_read(ContainerReader<IntegerList>(stream).read(ids));
        cards->clear();
        for (int32_t elementID : ids) {
            auto* card = dynamic_cast<Card*>(mGame->getPlayElement(elementID));
            // Stricter than getCardList, which skips such ids: the cards of both target lists must
            // be in the game before the environment is read.
            hv_require_read(card != nullptr);
            cards->push_back(card);
        }
    }
    hv_require_read(mPreconditionValue.reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mDepth));
    hv_require_read(stream.readFlag(mDebuggingEnabled));
    hv_require_read(stream.readFlag(mCountTracingEnabled));
    mKeyValueMap.clear();
    hv_require_read(ContainerReader<IntValueMap>(stream).read(mKeyValueMap));
    return endReading(stream);
}
