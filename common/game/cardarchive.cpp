/*
 * Saves a card to a binary stream and rebuilds it from one, so both directions of the format sit
 * side by side. Fields are written in a fixed order that the reader follows step by step, with
 * version checks around fields that lower-version streams lack. Modifiers, filters and installed
 * actions are stored as IDs, not pointers. The reader looks modifiers, cards and actions up again:
 * a missing modifier or card trips an assertion, while a missing action only drops its record.
 */
#include "common/game/card.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/game/attributemodifier.h"
#include "common/game/cardlookups.h"
#include "common/property/action.h"
#include "common/property/archetypedb.h"

#include <algorithm>
#include <tuple>

// Archive

BinaryStream& Card::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    PlayElement::convertComponentToData(stream);
    stream.writeInt(mArchetypeID);
    // Fills a slot that the reader loads into a throwaway variable. Both sides must keep it, or
    // the fields after it would be read from the wrong position.
    stream.writeInt(0);
    stream.writeFlag(mInPlay);
    stream.writeFlag(mBeingDiscarded);
    writeElement(stream, mUseMap);
    writeElement(stream, mActionIntIDMap);
    writeElement(stream, mPlayerActionIDPairMap);
    writeElement(stream, mUsedActions);
    // Written by hand in the layout that readModifiers takes back as a map from key to ID list. If
    // key 7 holds modifiers 40 and 41, the values written are 1, 7, 2, 40, 41.
    stream.writeCount(static_cast<int32_t>(mAttrMods.size()));
    for (const auto& [key, modifiers] : mAttrMods) {
        stream.writeInt(key);
        stream.writeCount(static_cast<int32_t>(modifiers.size()));
        for (const AttributeModifier* modifier : modifiers)
            stream.writeInt(modifier->getElementID());
    }
    writeElement(stream, mAttrModFilterIDs);
    writeInstalledActions(stream);
    writeElement(stream, mBorrowedActions);
    writeElement(stream, mActionUseCounts);
    // The target IDs go out first as one counted list, then their maps in the same order. The
    // reader relies on this to match the n-th map with the n-th ID.
    stream.writeCount(static_cast<int32_t>(mMappedModifiers.size()));
    for (const auto& entry : mMappedModifiers)
        stream.writeInt(entry.first);
    for (const auto& entry : mMappedModifiers)
        writeElement(stream, entry.second);
    writeElement(stream, mPairList);
    return endWriting(stream);
}

// Only installed actions whose card and action are both set are written; a
// group's count is the number of records that follow it.
void Card::writeInstalledActions(BinaryStream& stream) const
{
    const auto& table = getInstalledActions();
    stream.writeCount(static_cast<int32_t>(table.size()));
    for (const auto& [eventID, entry] : table) {
        stream.writeInt(eventID);
        stream.writeInt(entry.phaseID);
        // This test must stay the exact opposite of the skip in the loop below. With three
        // records, one lacking an action, the count is 2 and two triples follow; a group may also
        // have a count of 0.
        const auto written = std::count_if(entry.actions.begin(), entry.actions.end(),
                                           [](const InstalledAction& record) { return record.card && record.action; });
        stream.writeCount(static_cast<int32_t>(written));
        for (const InstalledAction& record : entry.actions) {
            if (!record.card || !record.action)
                continue;
            stream.writeInt(record.card->getElementID());
            stream.writeInt(record.action->getActionID());
            stream.writeInt(record.originElementID);
        }
    }
}

bool Card::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(PlayElement::reconstructComponentFromData(stream));
    int32_t ignored = 0;
    hv_require_read(stream.readInt(mArchetypeID) && stream.readInt(ignored));
    // An ID of 0 means there is nothing to look up. The ID has to be read before
    // readInstalledActions runs, which tests it again.
    if (mArchetypeID != 0)
        mArchetype = ArchetypeDB::instance().getArchetype(mArchetypeID);
    hv_require_read(stream.readFlag(mInPlay) && stream.readFlag(mBeingDiscarded));
    mUseMap.clear();
    mActionIntIDMap.clear();
    mPlayerActionIDPairMap.clear();
    hv_require_read(readElement(stream, mUseMap) && readElement(stream, mActionIntIDMap) &&
                    readElement(stream, mPlayerActionIDPairMap));
    // A stream of version 1 or lower has no used actions, so the member keeps what it held.
    // Borrowed actions and the pair list are handled alike, from versions 4 and 5.
    if (version > 1) {
        mUsedActions.clear();
        hv_require_read(readElement(stream, mUsedActions));
    }
    readModifiers(stream);
    mAttrModFilterIDs.clear();
    hv_require_read(readElement(stream, mAttrModFilterIDs));
    readInstalledActions(stream);
    if (version > 3)
        hv_require_read(readElement(stream, mBorrowedActions));
    hv_require_read(readElement(stream, mActionUseCounts));
    std::vector<int32_t> targetIDs;
    hv_require_read(readElement(stream, targetIDs));
    for (int32_t targetID : targetIDs)
        hv_require_read(readElement(stream, mMappedModifiers[targetID]));
    if (version > 4)
        hv_require_read(readElement(stream, mPairList));
    return endReading(stream);
}

void Card::readModifiers(BinaryStream& stream)
{
    // List order survives the round trip, which matters because calculateAttribute combines
    // modifiers in that order.
    std::map<int32_t, std::vector<int32_t>> modifierIDs;
    hv_require_read(readElement(stream, modifierIDs));
    for (const auto& [key, ids] : modifierIDs) {
        for (int32_t id : ids) {
            auto* modifier = storedElementOf<AttributeModifier>(*this, id);
            hv_assert(modifier);
            mAttrMods[key].push_back(modifier);
        }
    }
}

// Records whose action is found neither on the card that carries it nor in
// the action store are dropped.
void Card::readInstalledActions(BinaryStream& stream)
{
    using Triple = std::tuple<int32_t, int32_t, int32_t>;
    std::vector<std::tuple<int32_t, int32_t, std::vector<Triple>>> groups;
    hv_require_read(readElement(stream, groups));
    clearInstalledActions();
    for (const auto& [eventID, phaseID, records] : groups) {
        for (const auto& [cardID, actionID, originID] : records) {
            auto* card = storedElementOf<Card>(*this, cardID);
            hv_assert(card);
            // When this card's own archetype ID is 0, no action is looked up and the record is
            // dropped, whichever card carries it.
            Action* action = mArchetypeID != 0 ? card->getActionByID(actionID) : nullptr;
            if (action)
                installAction(eventID, phaseID, card, action, originID);
        }
    }
}
