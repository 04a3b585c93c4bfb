/*
 * Keeps an action as a map from integer keys to values, beside its id, its presentation message
 * and the ids of the archetypes it inherits from. The typed setters all end in setValueData, and
 * the typed getters answer 0 or false for what is missing or of another type. Rule sets are held
 * by id and looked up in the rule-set store on request. Inherited archetypes are resolved at first
 * use and kept until the action is read from a stream again. The reading code turns older layouts
 * into the same map, so the other methods need to know only one form.
 */
#include "common/property/action.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/gameturn.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/messages/messageparameters.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/rulesetdb.h"
#include "common/rules/evaluationenvironment.h"

// Raised before it is handed out, so the first allocated id is 1.
int32_t Action::sActionIDCounter = 0;

Action::Action()
{
    // The first pair fixes the element type for the braced ones after it. These defaults are
    // ordinary entries: key 1 reads as 4 at first, but as 0 once it has been removed or the map
    // cleared.
    for (const auto& [key, value] : {std::pair{10, 0}, {15, 0}, {18, 0}, {4, 0}, {2, -1}, {3, 0}, {1, 4}, {8, 0},
                                     {9, 2}, {14, 0}})
        setValue(key, value);
}

Action::~Action() = default;

void Action::clearValues()
{
    mValueMap.clear();
}

// An entry without a value counts as missing, and the caller's value is then left untouched.
bool Action::getValueData(int32_t key, ValueData& value) const
{
    const auto found = mValueMap.find(key);
    if (found == mValueMap.end() || !found->second)
        return false;
    value.copyFrom(*found->second);
    return true;
}

// Tests only for the key, so an entry without a value is present here although getValueData
// returns false for it.
bool Action::hasValue(int32_t key) const
{
    return mValueMap.count(key) != 0;
}

bool Action::setValueData(int32_t key, const ValueData& value)
{
    // A new key gets an empty entry that is filled just below. An existing value is overwritten in
    // place, so its object stays the same.
    auto& stored = mValueMap[key];
    if (stored)
        stored->copyFrom(value);
    else
        stored = std::make_unique<ValueData>(value);
    return true;
}

bool Action::removeValue(int32_t key)
{
    return mValueMap.erase(key) != 0;
}

// A missing key, another type and a stored 0 all read as 0; a caller that must tell them apart
// needs hasValue or getValueData.
int32_t Action::getValue(int32_t key) const
{
    const auto found = mValueMap.find(key);
    if (found == mValueMap.end() || !found->second || !found->second->isIntegerValue())
        return 0;
    return found->second->getValueAsInteger();
}

void Action::setValue(int32_t key, int32_t value)
{
    ValueData integer;
    integer.setInteger(value);
    setValueData(key, integer);
}

bool Action::getFlag(int32_t key) const
{
    const auto found = mValueMap.find(key);
    return found != mValueMap.end() && found->second && found->second->isBooleanValue()
        && found->second->getValueAsBoolean();
}

void Action::setFlag(int32_t key, bool flag)
{
    ValueData boolean;
    boolean.setBoolean(flag);
    setValueData(key, boolean);
}

bool Action::getSortValue(int32_t key, ValueData& value) const
{
    return true;
}

void Action::setPresentationName(std::unique_ptr<Message> message)
{
    mPresentationName = std::move(message);
}

// Creates the message on demand so that the setters work on a fresh action. Readers test the
// pointer instead, because having no message is a state of its own: getText then gives an empty
// string.
Message& Action::presentationName()
{
    if (!mPresentationName)
        mPresentationName = std::make_unique<Message>();
    return *mPresentationName;
}

void Action::setPresentationMessageID(int32_t messageID)
{
    presentationName().setMessageID(messageID);
}

void Action::setPresentationText(const std::string& text)
{
    presentationName().setMessageID(MessageDB::instance().addMessage(text));
}

void Action::addPresentationParameter(const std::string& key, const std::string& value)
{
    presentationName().addParameter(key, value);
}

void Action::setMessageValue(const ValueData& value)
{
    mMessageValue.copyFrom(value);
}

// Asking for an unknown kind adds an empty list for it. Ids have to be in place before the first
// append call, since the resolved archetypes are not refreshed by later additions.
std::vector<int32_t>& Action::getInheritedIDs(int32_t kind)
{
    return mInheritsMap[kind];
}

void Action::addInheritedID(int32_t kind, int32_t archetypeID)
{
    mInheritsMap[kind].push_back(archetypeID);
}

bool Action::appendInheritedPlayActions(ActionList& actions, int32_t kind)
{
    return appendInherited(actions, kind, true);
}

bool Action::appendInheritedActions(ActionList& actions, int32_t kind)
{
    return appendInherited(actions, kind, false);
}

// Appends without clearing the list. Every path returns true, also for kind 1 and for a kind that
// was not resolved, so the result does not tell whether actions were added.
bool Action::appendInherited(ActionList& actions, int32_t kind, bool playActions)
{
    if (kind == 1)
        return true;
    if (!mInheritedResolved)
        resolveInheritedArchetypes();
    const auto found = mInheritedArchetypes.find(kind);
    if (found == mInheritedArchetypes.end())
        return true;
    for (Archetype* archetype : found->second) {
        if (playActions)
            archetype->getPlayActions(actions);
        else
            archetype->getActions(actions);
    }
    return true;
}

// The pointers are borrowed from the archetype store. An id the store does not know is dropped,
// and because the flag is set regardless, it is not tried again before the next read from a
// stream.
void Action::resolveInheritedArchetypes()
{
    mInheritedArchetypes.clear();
    for (int32_t kind : kArchivedInheritanceKinds) {
        auto& resolved = mInheritedArchetypes[kind];
        for (int32_t archetypeID : getInheritedIDs(kind)) {
            if (Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeID))
                resolved.push_back(archetype);
        }
    }
    mInheritedResolved = true;
}

// Copies by writing the source to a stream and reading it back, so exactly the archived state is
// carried over. That includes the action id: a copy that must be distinct needs a new one.
void Action::copyFrom(const Action* action)
{
    hv_assert(action);
    BinaryStream archive;
    action->convertComponentToData(archive);
    reconstructComponentFromData(archive);
}

void Action::logAction(Game* game) const
{
    if (mPresentationName)
        game->log("Action: %d, %s", mActionID, mPresentationName->getText().c_str());
    else
        game->log("Action: %d, NULL", mActionID);
}

std::string Action::getText(const Card* card) const
{
    return resolveTextFor(card, {});
}

// The card must not be null once the action has a presentation message, as its name and pronouns
// fill the markers.
std::string Action::resolveTextFor(const Card* card, const MessageParameterList& further) const
{
    if (!mPresentationName)
        return {};
    MessageParameterList parameters;
    std::string text;
    addMessageParameter(parameters, "#title#", card->getName(text));
    // Runs while the title is the only parameter, so the pronouns and the holder's name added
    // below are not passed to it.
    makeSingular(parameters);
    for (const auto& [marker, form] : {std::pair{"#he#", 1}, {"#his#", 2}, {"#him#", 3}})
        addMessageParameter(parameters, marker, card->getPronoun(form, text));
    // The owner markers get parameters only when the containing element is itself a card.
    if (const auto* holder = dynamic_cast<const Card*>(card->getContainingElement())) {
        addMessageParameter(parameters, "#owner#", holder->getName(text));
        addMessageParameter(parameters, "#owner_he#", holder->getPronoun(3, text));
    }
    parameters.insert(parameters.end(), further.begin(), further.end());
    text = mPresentationName->getText(parameters);
    // Edits the string in place; for an empty text, data() still points to a terminator.
    capitalizeFirst(text.data());
    return text;
}

// Player cards pass before any other test, even without a player in the environment. For other
// cards the first failing test ends the check and traces its reason.
bool Action::isPlayableNow(Card* card, EvaluationEnvironment* environment)
{
    if (card->isPlayerCard())
        return true;
    if (!environment->getPlayer()) {
        environment->trace("couldn't get player from environment.");
        return false;
    }
    // The next two tests demand opposite places: a play action needs its card out of play, any
    // other action needs it in play.
    const bool playAction = card->isPlayAction(this);
    if (playAction && card->isInPlay()) {
        environment->trace("card is in Play and action is play action.");
        return false;
    }
    if (!playAction && !card->isInPlay()) {
        environment->trace("card is not play action is not in play.");
        return false;
    }
    Game* game = environment->getGame();
    const GameTurn* turn = game->getCurrentTurn();
    // Without a current turn, phase and event count as 0 and are still matched. The ignore-phase
    // setting skips only the phase test, not the event test.
    const int32_t phase = turn ? turn->getCurrentBroadPhaseID() : 0;
    if (!environment->getIgnorePhase() && !phaseMatches(game, phase, getPhase())) {
        environment->trace("failed phase check %d != %d", phase, getPhase());
        return false;
    }
    const int32_t event = turn ? turn->getCurrentEvent() : 0;
    if (!eventMatches(game, event, getEvent())) {
        environment->trace("failed event check %d != %d", event, getEvent());
        return false;
    }
    return true;
}

void Action::setOwnerArchetypeID(int32_t foo)
{
    // 0 is what getValue gives for a missing key, so it cannot serve as an owner id.
    hv_assert(foo != 0);
    setValue(kOwnerArchetypeIDKey, foo);
}

// Does its own look-up instead of calling getValue, so a missing key gives null without asking the
// store for rule set 0.
RuleSetData* Action::getRuleSetOf(int32_t key) const
{
    const auto found = mValueMap.find(key);
    if (found == mValueMap.end() || !found->second || !found->second->isIntegerValue())
        return nullptr;
    return RuleSetDB::instance().getRuleSet(found->second->getValueAsInteger());
}

// Only the id is kept and ownership does not change, so the rule set must be in the store to be
// found again. Null removes the key, which getRuleSetOf reports as null.
void Action::setRuleSetOf(int32_t key, const RuleSetData* ruleSet)
{
    if (ruleSet)
        setValue(key, ruleSet->getRuleSetID());
    else
        removeValue(key);
}

int32_t Action::allocateActionID()
{
    return ++sActionIDCounter;
}

// Does not use the id up: with the counter at 41, this gives 42 and so does the next
// allocateActionID.
int32_t Action::peekNextActionID()
{
    return sActionIDCounter + 1;
}

// The map carries all keyed values, so a new key needs no field of its own here. The order must
// match the reader's.
BinaryStream& Action::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mActionID);
    writeOwnedPointer(stream, mPresentationName.get());
    mMessageValue.convertComponentToData(stream);
    writeInheritsLists(stream, mInheritsMap);
    ContainerWriter<IntValueMap>(stream).write(mValueMap);
    return endWriting(stream);
}

// Three layouts meet here: below version 6 the name is plain text, below version 9 the keyed
// values are single fields before and after the message value and inheritance lists, and from
// version 9 on they are one map.
bool Action::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !stream.readInt(mActionID))
        return false;
    // The cached archetypes belong to the old ids, so they are dropped before the new lists are
    // read.
    mInheritedResolved = false;
    mInheritedArchetypes.clear();
    if (version < 6) {
        std::string text;
        if (!stream.readString(text))
            return false;
        setPresentationText(text);
    } else if (!readOwnedPointer(stream, mPresentationName)) {
        return false;
    }
    if (version < 9 && !readOldFields(stream, version))
        return false;
    if (!mMessageValue.reconstructComponentFromData(stream) || !readInheritsLists(stream, mInheritsMap))
        return false;
    if (version < 9)
        return readOldTrailingFields(stream, version) && endReading(stream);
    // Drops the constructor's defaults before the stored map is read. The older layouts skip this,
    // so a key their version lacks keeps the value it had.
    clearValues();
    return ContainerReader<IntValueMap>(stream).read(mValueMap) && endReading(stream);
}

// The order of the calls is the order of the fields in the stream, which is why keys of one type
// are split over several calls. Regrouping them would shift every later read.
bool Action::readOldFields(BinaryStream& stream, int32_t version)
{
    return readOldRuleSets(stream, version, {kTargetRuleSetKey, kCostRuleSetKey, kRuleSet7Key})
        && readOldIntegers(stream, {kDurationKey}) && readOldRuleSets(stream, version, {kRuleSet11Key})
        && readOldIntegers(stream, {kEventKey})
        && readOldRuleSets(stream, version, {kRuleSetKey, kPreventByRuleSetKey})
        && readOldIntegers(stream, {kPhaseKey}) && readOldFlags(stream, {kAutomaticKey})
        && readOldIntegers(stream, {kValue4Key});
}

// Each version added fields at the end. A version 3 stream, for example, holds the owner archetype
// id and the action type but stops before the discard area.
bool Action::readOldTrailingFields(BinaryStream& stream, int32_t version)
{
    return readOldIntegers(stream, {kValue2Key, kValue3Key, kEffectLimitKey})
        && readOldFlags(stream, {kDefaultActionKey})
        && (version < 2 || readOldIntegers(stream, {kOwnerArchetypeIDKey}))
        && (version < 3 || readOldIntegers(stream, {kActionTypeKey}))
        && (version < 4 || readOldIntegers(stream, {kDiscardAreaKey, kDiscardAreaPositionKey}))
        && (version < 5 || readOldFlags(stream, {kFlag19Key, kFlag16Key}))
        && (version < 7 || readOldIntegers(stream, {kValue14Key}));
}

// Before version 8 the rule sets were stored inline; each is handed to the
// rule-set store, which numbers it when it has no id.
bool Action::readOldRuleSets(BinaryStream& stream, int32_t version, std::initializer_list<int32_t> keys)
{
    // Only versions below 9 get here, so 8 is the one that stores ids in these places.
    if (version == 8)
        return readOldIntegers(stream, keys);
    for (int32_t key : keys) {
        std::unique_ptr<RuleSetData> ruleSet;
        if (!readOwnedPointer(stream, ruleSet))
            return false;
        if (!ruleSet)
            continue;
        // The store takes the rule set over. Its id is read only after addRuleSet, which may just
        // have assigned it.
        RuleSetData* added = ruleSet.release();
        RuleSetDB::instance().addRuleSet(added);
        setValue(key, added->getRuleSetID());
    }
    return true;
}

// Values read before a failure stay set.
bool Action::readOldIntegers(BinaryStream& stream, std::initializer_list<int32_t> keys)
{
    for (int32_t key : keys) {
        int32_t value = 0;
        if (!stream.readInt(value))
            return false;
        setValue(key, value);
    }
    return true;
}

bool Action::readOldFlags(BinaryStream& stream, std::initializer_list<int32_t> keys)
{
    for (int32_t key : keys) {
        bool flag = false;
        if (!stream.readFlag(flag))
            return false;
        setFlag(key, flag);
    }
    return true;
}
