/*
 * Turns a message about one card into a display action and a status line. Reading rebuilds the
 * card from two ints; execute looks up the owner's collection to add its id to the action, hands
 * the action to the client and then has the base class post a text from kAddTexts. The base
 * account is the card's owner, while mOriginAccountID is the account that adds the card; the two
 * can be the same.
 */
#include "common/networking/trade_command/tradecommand_addcardtotrade.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/property/collectiondata.h"
#include "common/property/collectiondb.h"

#include <QtGlobal>

#include <memory>

namespace {

constexpr int32_t kAddCardToTradeAction = 36;

// QT_TRANSLATE_NOOP only marks the strings for extraction under the "Trade" context and leaves
// them untranslated, so they can sit in a constant.
const TradeCommand::CardTexts kAddTexts = {
    QT_TRANSLATE_NOOP("Trade", "You add %1's %2 to the trade."),
    QT_TRANSLATE_NOOP("Trade", "%1 adds your %2 to the trade."),
    QT_TRANSLATE_NOOP("Trade", "You add your %1 to the trade."),
    QT_TRANSLATE_NOOP("Trade", "%1 adds %2 %3 to the trade."),
};

} // namespace

bool TradeCommand_AddCardToTrade::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t archetypeID = 0;
    int32_t instanceNumber = 0;
    if (!readLayers(stream, version) || !stream.readInt(archetypeID) || !stream.readInt(instanceNumber)
        || !stream.readInt(mOriginAccountID))
        return false;
    // The card is replaced only after all three ints were read, so a failure among them leaves the
    // old mCard in place.
    mCard = InstanceID(archetypeID, instanceNumber);
    return endReading(stream);
}

BinaryStream& TradeCommand_AddCardToTrade::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_AddCardToTrade\n");
    annotateStream(stream, "AddCardID archetype: ");
    stream.writeInt(mCard.getArchetypeID());
    annotateStream(stream, "AddCardID instance: ");
    stream.writeInt(mCard.getInstanceNumber());
    annotateStream(stream, "OriginAccountID: ");
    stream.writeInt(mOriginAccountID);
    annotateStream(stream, "Ending TradeCommand_AddCardToTrade\n");
    return endWriting(stream);
}

bool TradeCommand_AddCardToTrade::execute()
{
    auto action = std::make_unique<DisplayAction>(kAddCardToTradeAction);
    action->addArg(getTradeSessionID());
    action->addArg(mOriginAccountID);
    action->addArg(mCard);
    CollectionDB* store = CollectionDB::instance();
    // The owner must have a collection here. Its id is read before releaseCollection ends the use
    // of the pointer, which must not be touched afterwards.
    CollectionData* collection = store->findCollectionByOwner(getAccountID());
    hv_assert(collection);
    action->addArg(collection->getCollectionID());
    action->addArg(getAccountID());
    store->releaseCollection(collection);
    // release() ends the unique_ptr's ownership, so the posted action is not deleted when execute
    // returns.
    ClientApplication::instance()->postDisplayAction(action.release());
    postCardStatusLine(kAddTexts, mOriginAccountID, getAccountID(), mCard.getArchetypeID());
    return true;
}

void TradeCommand_AddCardToTrade::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_AddCardToTrade*>(&target);
    hv_assert(command);
    command->mCard = mCard;
    command->mOriginAccountID = mOriginAccountID;
}

void TradeCommand_AddCardToTrade::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "Add Card To Trade Trade Commnad";
    appendFormatted(text, "Add Card Archetype: %d\n", mCard.getArchetypeID());
    appendFormatted(text, "Add Card Instance: %d\n", mCard.getInstanceNumber());
    appendFormatted(text, "OriginAccount ID: %d\n", mOriginAccountID);
}
