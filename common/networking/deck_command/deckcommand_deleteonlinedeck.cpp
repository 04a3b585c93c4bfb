/*
 * Carries the id of one online deck as a string after the DeckCommand part. Reading and writing
 * keep the same order: header, base part, id, closing step. The annotations have no matching step
 * on the reading side.
 */
#include "common/networking/deck_command/deckcommand_deleteonlinedeck.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool DeckCommand_DeleteOnlineDeck::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first step that fails, so the id is read just when the header and the
    // base part were sound.
    return readHeader(stream, version) && DeckCommand::reconstructComponentFromData(stream) &&
           stream.readString(mDeckID) && endReading(stream);
}

BinaryStream& DeckCommand_DeleteOnlineDeck::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting DeckCommand_DeleteOnlineDeck\n");
    DeckCommand::convertComponentToData(stream);
    annotateStream(stream, "DeckID: ");
    stream.writeString(mDeckID);
    annotateStream(stream, "Ending DeckCommand_DeleteOnlineDeck\n");
    return endWriting(stream);
}

void DeckCommand_DeleteOnlineDeck::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<DeckCommand_DeleteOnlineDeck*>(&target);
    hv_assert(clone);
    // The base copies its part first; the id is the one field this class adds.
    DeckCommand::copyFrom(target);
    clone->mDeckID = mDeckID;
}

void DeckCommand_DeleteOnlineDeck::describe(std::string& text) const
{
    text += "Delete Online Deck Deck Command\n";
    DeckCommand::describe(text);
    appendFormatted(text, "DeckID: %s\n", mDeckID.c_str());
}
