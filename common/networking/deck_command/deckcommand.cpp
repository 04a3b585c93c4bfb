/*
 * Reads, writes, copies and describes the part that the online-deck commands share. It adds no
 * fields of its own: between its header and the closing step lies just the NetworkCommand part.
 * Derived commands call these methods first and then handle their own data.
 */
#include "common/networking/deck_command/deckcommand.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool DeckCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && NetworkCommand::reconstructComponentFromData(stream) && endReading(stream);
}

BinaryStream& DeckCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting DeckCommand\n");
    NetworkCommand::convertComponentToData(stream);
    annotateStream(stream, "Ending DeckCommand\n");
    return endWriting(stream);
}

void DeckCommand::copyFrom(NetworkCommand& target) const
{
    // There is nothing to copy at this level; the cast checks that the target is a deck command.
    auto* clone = dynamic_cast<DeckCommand*>(&target);
    hv_assert(clone);
    NetworkCommand::copyFrom(target);
}

void DeckCommand::describe(std::string& text) const
{
    text += "Deck Command\n";
    NetworkCommand::describe(text);
}
