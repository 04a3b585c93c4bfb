/*
 * Keeps the game id and match id shared by the commands about an adjourned game and takes them
 * through copying, streams and text. The layer methods leave the outermost header open: a derived
 * class handles its own further fields and then closes the stream layer itself.
 */
#include "common/networking/lobby_command/adjournedgamecommand.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

void AdjournedGameCommand::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<AdjournedGameCommand*>(&target);
    hv_assert(command);
    command->mGameID = mGameID;
    command->mMatchID = mMatchID;
}

bool AdjournedGameCommand::readGameLayers(BinaryStream& stream, int32_t& version)
{
    // The version is handed back so that the caller can decide which later fields the stream
    // holds.
    return readLayers(stream, version) && stream.readInt(mGameID) && stream.readInt(mMatchID);
}

BinaryStream& AdjournedGameCommand::writeGameLayers(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, ("Starting " + getClassName() + "\n").c_str());
    annotateStream(stream, "GameID: ");
    // The game id must come before the match id, as the reader takes two plain integers and could
    // not notice a swap.
    stream.writeInt(mGameID);
    annotateStream(stream, "MatchID: ");
    stream.writeInt(mMatchID);
    return stream;
}

void AdjournedGameCommand::describeGame(std::string& text, const char* title) const
{
    text += title;
    LobbyCommand::describe(text);
    // The text puts the match before the game, the reverse of the stream.
    text += "MatchID: " + std::to_string(mMatchID) + "\n";
    text += "GameID: " + std::to_string(mGameID) + "\n";
}
