/*
 * Looks up properties in the object's own set first and then in a parent archetype, and keeps
 * action id lists, inherit lists and AI parameters beside them. The parent is found by
 * resolveParent from an id in the property set, once a record has been read. List getters go
 * through getProperty and so see the parent's lists too, while action ids are turned into actions
 * through the action store. Optional orderings let restrictActions cut down and reorder the lists.
 */
#include "common/property/formatspecificdata.h"

#include "common/all/binarystream.h"
#include "common/all/propertyset.h"
#include "common/all/streamelements.h"
#include "common/property/actiondb.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"

bool FormatSpecificData::getProperty(int32_t key, ValueData& value) const
{
    if (HasProperties::getProperty(key, value))
        return true;
    // Only reached when the object has no value of its own, so an own value hides the parent's.
    return mParent && mParent->getSortValue(key, value);
}

bool FormatSpecificData::getPropertyPointer(int32_t key, ValueData*& value) const
{
    if (HasProperties::getPropertyPointer(key, value))
        return true;
    const FormatSpecificData* parentData = mParent ? mParent->getFormatSpecificData() : nullptr;
    // The comparison with this stops endless recursion when the parent archetype's data is this
    // very object.
    return parentData && parentData != this && parentData->getPropertyPointer(key, value);
}

bool FormatSpecificData::hasProperty(int32_t key) const
{
    return HasProperties::hasProperty(key) || (mParent && mParent->hasProperty(key));
}

void FormatSpecificData::resolveParent()
{
    mParent = nullptr;
    ValueData parentID;
    // Asks the property set directly, since getProperty would look into a parent that is just
    // being determined. A missing or non-integer id leaves the object without a parent.
    if (mPropertySet->getProperty(kParentKey, parentID) && parentID.isIntegerValue())
        mParent = ArchetypeDB::instance().getArchetype(parentID.getValueAsInteger());
}

IntegerList FormatSpecificData::integerListProperty(int32_t key) const
{
    ValueData value;
    // An absent property and one of another type both count as an empty list.
    if (!getProperty(key, value) || !value.isIntegerListValue())
        return {};
    return value.getValueAsIntegerList();
}

void FormatSpecificData::setIntegerListProperty(int32_t key, const IntegerList& values)
{
    ValueData value;
    // The value must be made an integer list before its list can be assigned through the
    // reference.
    value.ensureIntegerList();
    value.getValueAsIntegerList() = values;
    setProperty(key, value);
}

ActionList FormatSpecificData::actionsOf(int32_t key) const
{
    ActionList actions;
    for (int32_t actionID : integerListProperty(key)) {
        // Ids the action store does not know are skipped, so the result may be shorter than the id
        // list.
        if (Action* action = ActionDB::instance().getAction(actionID))
            actions.push_back(action);
    }
    return actions;
}

ActionList FormatSpecificData::getActions() const
{
    return actionsOf(kActionsKey);
}

ActionList FormatSpecificData::getPlayActions() const
{
    return actionsOf(kPlayActionsKey);
}

void FormatSpecificData::getActionIDs(std::vector<int32_t>& actionIDs) const
{
    // Replaces the caller's list, whereas getAllActionIDs appends to it.
    actionIDs = integerListProperty(kActionsKey);
}

void FormatSpecificData::getAllActionIDs(std::vector<int32_t>& actionIDs) const
{
    for (int32_t key : {kActionsKey, kPlayActionsKey}) {
        const IntegerList ids = integerListProperty(key);
        actionIDs.insert(actionIDs.end(), ids.begin(), ids.end());
    }
}

void FormatSpecificData::appendActionID(int32_t key, Action* action)
{
    // Id 0 marks an action not numbered yet; it needs an id before the list can refer to it. The
    // action must not be null.
    if (action->getActionID() == 0)
        action->setActionID(Action::allocateActionID());
    // This may be the parent's list. With 10 and 11 inherited and no own list, adding 12 stores
    // 10, 11, 12, and later changes to the parent's list no longer show here.
    IntegerList ids = integerListProperty(key);
    ids.push_back(action->getActionID());
    setIntegerListProperty(key, ids);
}

void FormatSpecificData::addAction(Action* action)
{
    appendActionID(kActionsKey, action);
}

void FormatSpecificData::addPlayAction(Action* action)
{
    appendActionID(kPlayActionsKey, action);
}

std::vector<int32_t>& FormatSpecificData::getInherits(int32_t kind)
{
    // Asking for an unknown kind adds an empty list under it.
    return mInheritsMap[kind];
}

void FormatSpecificData::addInherit(int32_t kind, int32_t archetypeID)
{
    mInheritsMap[kind].push_back(archetypeID);
}

int32_t FormatSpecificData::getAIParameter(int32_t number) const
{
    const auto found = mAIParameters.find(number);
    // An unset parameter reads as 0, the same as one set to 0.
    return found == mAIParameters.end() ? 0 : found->second;
}

void FormatSpecificData::setAIParameter(int32_t number, int32_t value)
{
    mAIParameters.emplace(number, value);
}

void FormatSpecificData::keepOrdered(const std::map<int32_t, int32_t>& ordering, const IntegerList& candidates,
                                     IntegerList& kept)
{
    // Walks the ordering by ascending key and takes each entry's value as an action id. With 1 to
    // 30 and 2 to 10 over the candidates 10, 20, 30, it appends 30, then 10, and leaves 20 out.
    for (const auto& entry : ordering) {
        for (int32_t actionID : candidates) {
            const Action* action = ActionDB::instance().getAction(actionID);
            if (action && action->getActionID() == entry.second) {
                kept.push_back(actionID);
                // Each ordering entry keeps at most one candidate, even if the id is listed twice.
                break;
            }
        }
    }
}

FormatSpecificData::ActionOrderings& FormatSpecificData::orderings()
{
    // Created on first use; until then restrictActions leaves both lists alone.
    if (!mActionOrderings)
        mActionOrderings = std::make_unique<ActionOrderings>();
    return *mActionOrderings;
}

// The kept play actions follow the kept actions in the same list, so when any
// action was kept, property 566 receives those ids followed by the kept
// play-action ids.
void FormatSpecificData::restrictActions()
{
    if (!mActionOrderings)
        return;
    IntegerList kept;
    keepOrdered(mActionOrderings->actions, integerListProperty(kActionsKey), kept);
    // When no action matches the ordering, the property stays as it was instead of becoming empty.
    if (!kept.empty())
        setIntegerListProperty(kActionsKey, kept);
    keepOrdered(mActionOrderings->playActions, integerListProperty(kPlayActionsKey), kept);
    if (!kept.empty())
        setIntegerListProperty(kPlayActionsKey, kept);
}

BinaryStream& FormatSpecificData::convertComponentToData(BinaryStream& stream) const
{
    // The reader takes the parts in this same order. Action orderings are not written, and the
    // parent is found again from its id on reading.
    writeHeader(stream);
    mPropertySet->convertComponentToData(stream);
    writeInheritsLists(stream, mInheritsMap);
    writeElement(stream, mAIParameters);
    return endWriting(stream);
}

bool FormatSpecificData::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !mPropertySet->reconstructComponentFromData(stream)
        || !readInheritsLists(stream, mInheritsMap) || !readElement(stream, mAIParameters))
        return false;
    // Needs the property set just read, and takes whatever the archetype store returns for the id
    // at this moment.
    resolveParent();
    return endReading(stream);
}
