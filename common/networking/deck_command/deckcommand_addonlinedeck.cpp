/*
 * Carries one deck as a block of archived bytes. setDeck turns a deck into these bytes and getDeck
 * turns them back, while reading, writing and copying the command handle the block without looking
 * inside. A damaged archive therefore shows up in getDeck and not when the command is read.
 */
#include "common/networking/deck_command/deckcommand_addonlinedeck.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"

#include <algorithm>

bool DeckCommand_AddOnlineDeck::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t length = 0;
    // The length is checked against what the stream still holds before the buffer is sized by it,
    // so a wrong length can't cause a huge allocation. A length of 0 passes and leaves an empty
    // archive.
    if (!readHeader(stream, version) || !DeckCommand::reconstructComponentFromData(stream) ||
        !stream.readInt(length) || length < 0 || length > stream.remaining())
        return false;
    mSerializedDeck.resize(static_cast<size_t>(length));
    return stream.readBytes(mSerializedDeck.data(), length) && endReading(stream);
}

BinaryStream& DeckCommand_AddOnlineDeck::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting DeckCommand_AddOnlineDeck\n");
    DeckCommand::convertComponentToData(stream);
    annotateStream(stream, "SerializedDeckLength: ");
    stream.writeInt(static_cast<int32_t>(mSerializedDeck.size()));
    annotateStream(stream, "SerializedDeck: ");
    stream.writeBytes(mSerializedDeck.data(), static_cast<int32_t>(mSerializedDeck.size()));
    annotateStream(stream, "Ending DeckCommand_AddOnlineDeck\n");
    return endWriting(stream);
}

void DeckCommand_AddOnlineDeck::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<DeckCommand_AddOnlineDeck*>(&target);
    hv_assert(clone);
    DeckCommand::copyFrom(target);
    clone->mSerializedDeck = mSerializedDeck;
}

void DeckCommand_AddOnlineDeck::describe(std::string& text) const
{
    text += "Add Online Deck Deck Command\n";
    DeckCommand::describe(text);
    appendFormatted(text, "SerializedDeckLength : %d\n", static_cast<int32_t>(mSerializedDeck.size()));
    text += "SerializedDeck: ";
    // Bytes after the first zero stay out of the text, though the length line above counts them.
    const auto end = std::find(mSerializedDeck.begin(), mSerializedDeck.end(), 0);
    text.append(mSerializedDeck.begin(), end);
    text += "\n";
}

void DeckCommand_AddOnlineDeck::setDeck(const Deck* deck)
{
    BinaryStream stream;
    // Writes the presence flag as well as the deck, which is why getDeck has to take an integer
    // off the front before it reads the deck.
    writeOwnedPointer(stream, deck);
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    // The bytes belong to the local stream, so they are copied before it goes away.
    mSerializedDeck.assign(bytes, bytes + length);
}

std::unique_ptr<Deck> DeckCommand_AddOnlineDeck::getDeck() const
{
    if (mSerializedDeck.empty())
        return nullptr;
    BinaryStream stream;
    stream.setData(mSerializedDeck.data(), static_cast<int32_t>(mSerializedDeck.size()));
    int32_t absent = 0;
    // Any flag other than 0 means that no deck follows. Reading on would take something else for a
    // deck.
    if (!stream.readInt(absent) || absent != 0)
        return nullptr;
    return DeckDB::readDeck(stream);
}
