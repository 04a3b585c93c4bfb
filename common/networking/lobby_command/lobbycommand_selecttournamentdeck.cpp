#include "common/networking/lobby_command/lobbycommand_selecttournamentdeck.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int32_t kTournamentDeckStoredAction = 124;

} // namespace

bool LobbyCommand_SelectTournamentDeck::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && mDeck.readID(stream) && mDeck.readDeck(stream)
           && stream.readInt(mTournamentID) && stream.readInt(mGroupID) && stream.readFlag(mOverwrite)
           && endReading(stream);
}

BinaryStream& LobbyCommand_SelectTournamentDeck::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_SelectTournamentDeck\n");
    annotateStream(stream, "Deck ID: ");
    mDeck.writeID(stream);
    annotateStream(stream, "Deck:");
    mDeck.writeDeck(stream);
    annotateStream(stream, "TournamentID: ");
    stream.writeInt(mTournamentID);
    annotateStream(stream, "GroupID: ");
    stream.writeInt(mGroupID);
    annotateStream(stream, "Overwrite: ");
    stream.writeFlag(mOverwrite);
    annotateStream(stream, "Ending LobbyCommand_SelectTournamentDeck\n");
    return endWriting(stream);
}

bool LobbyCommand_SelectTournamentDeck::execute()
{
    std::unique_ptr<Deck> deck = getDeck();
    if (!deck)
        return true;
    const std::string deckID = "t" + std::to_string(mTournamentID);
    const std::string path = DeckDB::tournamentDeckPath(mTournamentID);
    deck->setDeckID(deckID);
    DeckDB* store = DeckDB::instance();
    const bool present = store->getDeck(path) != nullptr;
    if (present && mOverwrite)
        store->removeFromCache(deckID);
    // A deck file that could not be written is neither cached nor announced:
    // "tournament deck stored" (124) for a deck that is not on disk would
    // report the failure as success, and the draft's end would then look
    // for a file that is not there.
    if ((!present || mOverwrite) && !storeDeckFile(std::move(deck), path))
        return true;
    auto* stored = new DisplayAction(kTournamentDeckStoredAction);
    stored->addArg(deckID);
    stored->addArg(path);
    ClientApplication::instance()->postDisplayAction(stored);
    return true;
}

bool LobbyCommand_SelectTournamentDeck::storeDeckFile(std::unique_ptr<Deck> deck, const std::string& path)
{
    DeckDB* store = DeckDB::instance();
    // A fresh data directory has no tournament directory yet: without it the
    // first deck of a tournament would never be written, and the draft's end
    // would have no deck to send.
    QDir().mkpath(QFileInfo(QString::fromStdString(path)).absolutePath());
    if (!store->exportDeck(deck.get(), path)) {
        logError("Couldn't write the tournament deck file %s", path.c_str());
        return false;
    }
    if (store->cacheDeck(deck.get()))
        deck.release();
    return true;
}

std::unique_ptr<Deck> LobbyCommand_SelectTournamentDeck::getDeck() const
{
    return mDeck.get();
}

void LobbyCommand_SelectTournamentDeck::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_SelectTournamentDeck*>(&target);
    hv_assert(command);
    mDeck.copyTo(command->mDeck);
    command->mTournamentID = mTournamentID;
    command->mGroupID = mGroupID;
    command->mOverwrite = mOverwrite;
}

void LobbyCommand_SelectTournamentDeck::describe(std::string& text) const
{
    text += "Select Deck Tournament Lobby Command\n";
    LobbyCommand::describe(text);
    text += "DeckID: " + mDeck.getDeckID() + "\n";
}
