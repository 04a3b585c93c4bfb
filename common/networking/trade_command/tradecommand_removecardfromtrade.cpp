/*
 * Carries the removal of one card from a trade between the stream and the client. Reading fills
 * the card, its owner and an error code; execution posts a client action first and then a status
 * line chosen by that code. Writing puts out the newest layout, while reading also accepts the
 * shorter older ones. Copying and describing call the base class first and then add the fields of
 * this command.
 */
#include "common/networking/trade_command/tradecommand_removecardfromtrade.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/property/archetypedb.h"

#include <QString>
#include <QtGlobal>

namespace {

constexpr int32_t kRemoveCardFromTradeAction = 37;

// The texts differ by who acts and who owns the card, so their placeholders differ too: the third
// takes just the card, the fourth takes the acting account, the owner and the card. The macro
// merely marks a text for translation; the lookup happens at run time.
const TradeCommand::CardTexts kRemoveTexts = {
    QT_TRANSLATE_NOOP("Trade", "You remove %1's %2 from the trade."),
    QT_TRANSLATE_NOOP("Trade", "%1 removes your %2 from the trade."),
    QT_TRANSLATE_NOOP("Trade", "You remove your %1 from the trade."),
    QT_TRANSLATE_NOOP("Trade", "%1 removes %2 %3 from the trade."),
};

} // namespace

bool TradeCommand_RemoveCardFromTrade::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t archetypeID = 0;
    int32_t instanceNumber = 0;
    if (!readLayers(stream, version) || !stream.readInt(archetypeID) || !stream.readInt(instanceNumber))
        return false;
    mCard = InstanceID(archetypeID, instanceNumber);
    // Each later version appended one field. A version 1 message stops after the instance number,
    // and a version 2 message after the owner; fields that were not sent keep the value the object
    // already had, 0 in a fresh one.
    if (version >= 2 && !stream.readInt(mOwnerAccountID))
        return false;
    if (version >= 3 && !stream.readInt(mErrorCode))
        return false;
    return endReading(stream);
}

BinaryStream& TradeCommand_RemoveCardFromTrade::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting TradeCommand_RemoveCardFromTrade\n");
    annotateStream(stream, "RemoveCardID archetype: ");
    stream.writeInt(mCard.getArchetypeID());
    annotateStream(stream, "RemoveCardID instance: ");
    stream.writeInt(mCard.getInstanceNumber());
    annotateStream(stream, "OwnerAccountID: ");
    stream.writeInt(mOwnerAccountID);
    annotateStream(stream, "Error Code: ");
    stream.writeInt(mErrorCode);
    annotateStream(stream, "Ending TradeCommand_RemoveCardFromTrade\n");
    return endWriting(stream);
}

bool TradeCommand_RemoveCardFromTrade::execute()
{
    ClientApplication::instance()->postAction(kRemoveCardFromTradeAction, getTradeSessionID(), getAccountID(), mCard,
                                              mOwnerAccountID);
    if (mErrorCode == 0) {
        postCardStatusLine(kRemoveTexts, getAccountID(), mOwnerAccountID, mCard.getArchetypeID());
    } else if (ArchetypeDB::instance().getArchetype(mCard.getArchetypeID())) {
        postStatusLine(translated("%1 is removed from the trade because an error occured.")
                           .arg(cardName(mCard.getArchetypeID())));
    }
    return true;
}

void TradeCommand_RemoveCardFromTrade::copyFrom(NetworkCommand& target) const
{
    TradeCommand::copyFrom(target);
    auto* command = dynamic_cast<TradeCommand_RemoveCardFromTrade*>(&target);
    hv_assert(command);
    command->mCard = mCard;
    command->mOwnerAccountID = mOwnerAccountID;
    command->mErrorCode = mErrorCode;
}

void TradeCommand_RemoveCardFromTrade::describe(std::string& text) const
{
    TradeCommand::describe(text);
    text += "Remove Card From Trade Trade Command";
    appendFormatted(text, "Remove Card Archetype: %d\n", mCard.getArchetypeID());
    appendFormatted(text, "Remove Card Instance: %d\n", mCard.getInstanceNumber());
    appendFormatted(text, "Owner AccountID: %d\n", mOwnerAccountID);
    appendFormatted(text, "Error Code: %d\n", mErrorCode);
}
