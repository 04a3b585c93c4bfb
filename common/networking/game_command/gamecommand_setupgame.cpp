/*
 * Moves the description of a match from one game to another and sets the receiving game up from
 * it. The constructor fills the fields from an existing game, the stream pair carries them, and
 * execute checks the rules version, stores the values in its game and then runs the game's setup.
 * That order matters: the version check comes before the first change to the game, and setup comes
 * after the last one. Streams of older versions can still be read, with each later item guarded by
 * the version that brought it, while writing has a single layout.
 */
#include "common/networking/game_command/gamecommand_setupgame.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/account/serverqualifiedid.h"
#include "common/all/streamelements.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/game/game.h"

#include <cstdint>

namespace {

// The stored versions that brought the later items.
constexpr int32_t kSetupDurationVersion = 3;
constexpr int32_t kSetupGameTypeVersion = 4;
constexpr int32_t kSetupPlayTypeVersion = 5;
constexpr int32_t kSetupExtraFormatVersion = 6;
constexpr int32_t kSetupGameNumVersion = 7;
constexpr int32_t kSetupLeagueVersion = 8;
// The newest item does not stand last in the stream: the server id is read right after the game
// server id, ahead of the player count.
constexpr int32_t kSetupServerIDVersion = 9;

constexpr int32_t kWrongVersionNoticeAction = 20;
// The seed that makes the game's setup seed its random numbers from the time.
constexpr int32_t kSetupSeedFromTime = 0;

// Reads the item into the field only when the stored version has it.
bool readFrom(BinaryStream& stream, int32_t version, int32_t since, int32_t& field)
{
    // For an item the stored version lacks, this succeeds without touching the stream, so the
    // surrounding chain goes on with the next item.
    return version < since || stream.readInt(field);
}

// Empties the container before reading, so nothing the command held earlier can remain among the
// stored elements.
template <class Container>
bool readReplacing(BinaryStream& stream, Container& elements)
{
    elements.clear();
    return readElement(stream, elements);
}

} // namespace

// The game is read in the initializer list, so it must not be null. The keyed lists start empty
// and are filled by addKeyedIntList or by reading.
GameCommand_SetupGame::GameCommand_SetupGame(Game* game)
    : GameCommand(game), mPlayerCount(game->getPlayerCount()), mPlayerOrderData(game->getPlayerOrderData()),
      mOrderedAccountIDs(game->getOrderedAccountIDs()), mGameVersion(game->getGameVersion()),
      mMatchID(game->getMatchID()), mDuration(game->getDuration()), mGameType(game->getGameType()),
      mPlayType(game->getPlayType()), mExtraFormatFlag(game->getExtraFormatFlag()), mGameNum(game->getGameNum()),
      mLeagueID(game->getLeagueID())
{
}

bool GameCommand_SetupGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t gameID = 0;
    if (!readHeader(stream, version) || !GameCommand::reconstructComponentFromData(stream) || !stream.readInt(gameID))
        return false;
    // This id replaces whatever game id the base part left in the command.
    setGameID(gameID);
    // The order must match convertComponentToData item by item. A version 5 stream, for example,
    // gives duration, game type and play type, while the server id, extra format flag, game
    // number, keyed lists and league id are skipped and keep their values. The keyed lists and the
    // league id arrived together in version 8, so one test covers both.
    return stream.readInt(mGameServerID) && readFrom(stream, version, kSetupServerIDVersion, mServerID)
        && stream.readInt(mPlayerCount) && readReplacing(stream, mPlayerOrderData)
        && readReplacing(stream, mOrderedAccountIDs) && stream.readInt(mGameVersion) && stream.readInt(mMatchID)
        && readFrom(stream, version, kSetupDurationVersion, mDuration)
        && readFrom(stream, version, kSetupGameTypeVersion, mGameType)
        && readFrom(stream, version, kSetupPlayTypeVersion, mPlayType)
        && readFrom(stream, version, kSetupExtraFormatVersion, mExtraFormatFlag)
        && readFrom(stream, version, kSetupGameNumVersion, mGameNum)
        && (version < kSetupLeagueVersion
            || (readReplacing(stream, mKeyedIntLists) && stream.readInt(mLeagueID)))
        && endReading(stream);
}

BinaryStream& GameCommand_SetupGame::convertComponentToData(BinaryStream& stream) const
{
    // Every item is written without a version test, so the version in the header must be one whose
    // reader expects them all. A new item needs a higher getVersion and a guarded read at the same
    // position.
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_SetupGame\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Game ID: ");
    stream.writeInt(getGameID());
    annotateStream(stream, "Game Server ID: ");
    stream.writeInt(mGameServerID);
    annotateStream(stream, "Server ID: ");
    stream.writeInt(mServerID);
    annotateStream(stream, "Player Count: ");
    stream.writeInt(mPlayerCount);
    annotateStream(stream, "Player Order Data:\n");
    writeElement(stream, mPlayerOrderData);
    annotateStream(stream, "Ordered Account IDs:\n");
    writeElement(stream, mOrderedAccountIDs);
    annotateStream(stream, "GameVersion:\n");
    stream.writeInt(mGameVersion);
    annotateStream(stream, "MatchID: \n");
    stream.writeInt(mMatchID);
    annotateStream(stream, "Duration: ");
    stream.writeInt(mDuration);
    annotateStream(stream, "GameType: ");
    stream.writeInt(mGameType);
    annotateStream(stream, "PlayType: ");
    stream.writeInt(mPlayType);
    annotateStream(stream, "ExtraFormatFlag: ");
    stream.writeInt(mExtraFormatFlag);
    annotateStream(stream, "GameNum: ");
    stream.writeInt(mGameNum);
    writeElement(stream, mKeyedIntLists);
    annotateStream(stream, "LeagueID");
    stream.writeInt(mLeagueID);
    annotateStream(stream, "Ending GameCommand_SetupGame\n");
    return endWriting(stream);
}

bool GameCommand_SetupGame::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    GameCommand::execute();
    checkGameVersion(*game);
    applyToGame(*game, true);
    // The command's result is that of the game's setup, which needs the player count, seat order
    // and account ids stored just before.
    return game->setup(kSetupSeedFromTime);
}

void GameCommand_SetupGame::checkGameVersion(const Game& game) const
{
    // With a game at version 12, a command stating 12 or 0 passes, and one stating 13 goes on to
    // the notice and the fatal error.
    if (mGameVersion == 0 || mGameVersion == game.getGameVersion())
        return;
    // The notice needs a client application; without one it is left out and only the fatal error
    // is raised.
    if (ClientApplication* application = ClientApplication::instance())
        application->postAction(kWrongVersionNoticeAction, "ERROR! GAME HAS VERSION NUMBER DIFFERENT THAN SERVER VERSION!",
                                false);
    fatalError("ERROR! GAME HAS WRONG VERSION! %d != %d", game.getGameVersion(), mGameVersion);
}

void GameCommand_SetupGame::applyToGame(Game& game, bool withServerID) const
{
    game.setGameID(getGameID());
    game.setGameServerID(mGameServerID);
    if (withServerID)
        game.setServerID(mServerID);
    game.setPlayerCount(mPlayerCount);
    game.setDuration(mDuration);
    game.setPlayerOrderData(mPlayerOrderData);
    game.setOrderedAccountIDs(mOrderedAccountIDs);
    // The receiver's own seat comes from the base command's player id, not from the seat order.
    game.setMyPlayerID(getPlayerID());
    game.setMatchID(mMatchID);
    game.setGameType(mGameType);
    game.setPlayType(mPlayType);
    game.setExtraFormatFlag(mExtraFormatFlag);
    game.setGameNum(mGameNum);
    game.setLeagueID(mLeagueID);
}

// Equal servers leave all ids as they are. Otherwise each account id goes through
// translateServerID, while the match id gets the sender's number in its top three bits, provided
// it names no server yet and the sender is not -1. Match id 5 from server 2 becomes 5 + 2 * 2^29 =
// 1073741829. The shift is done unsigned because a server number of 4 or more reaches the sign
// bit.
void GameCommand_SetupGame::translateServerIDs(int32_t fromServer, int32_t toServer)
{
    if (fromServer == toServer)
        return;
    for (int32_t& accountID : mOrderedAccountIDs)
        accountID = translateServerID(accountID, fromServer, toServer);
    // The match id names the server that holds the match and keeps it.
    if (getServerNumber(mMatchID) == 0 && fromServer != -1)
        mMatchID |= static_cast<int32_t>(static_cast<uint32_t>(fromServer) << 29);
}

NetworkCommand* GameCommand_SetupGame::clone() const
{
    return cloneOnGame<GameCommand_SetupGame>();
}

void GameCommand_SetupGame::copyFrom(NetworkCommand& target) const
{
    // The target must be of this class, or the assert fails before anything is copied.
    auto* clone = dynamic_cast<GameCommand_SetupGame*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    // The setup carries its own game id, which binding to the game replaced.
    clone->setGameID(getGameID());
    clone->mGameServerID = mGameServerID;
    clone->mServerID = mServerID;
    clone->mPlayerCount = mPlayerCount;
    clone->mPlayerOrderData = mPlayerOrderData;
    clone->mOrderedAccountIDs = mOrderedAccountIDs;
    clone->mGameVersion = mGameVersion;
    clone->mMatchID = mMatchID;
    clone->mDuration = mDuration;
    clone->mGameType = mGameType;
    clone->mPlayType = mPlayType;
    clone->mExtraFormatFlag = mExtraFormatFlag;
    clone->mGameNum = mGameNum;
    clone->mKeyedIntLists = mKeyedIntLists;
    clone->mLeagueID = mLeagueID;
}

void GameCommand_SetupGame::describe(std::string& text) const
{
    text += "Setup Game Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Game Server ID: %d\n", mGameServerID);
    appendFormatted(text, "Server ID: %d\n", mServerID);
    appendFormatted(text, "Player Count: %d\n", mPlayerCount);
    text += "\nPlayer Order Data:";
    for (int32_t orderData : mPlayerOrderData)
        appendFormatted(text, " %d", orderData);
    text += "\nOrdered Account IDs:";
    for (int32_t accountID : mOrderedAccountIDs)
        appendFormatted(text, " %d", accountID);
    text += "\n";
    // The version is shown as a minor number: 12 is printed as 1.12.
    appendFormatted(text, "GameVersion: 1.%d\n", mGameVersion);
    appendFormatted(text, "Match ID: %d\n", mMatchID);
    appendFormatted(text, "Duration: %d\n", mDuration);
    appendFormatted(text, "GameType: %d\n", mGameType);
    appendFormatted(text, "PlayType: %d\n", mPlayType);
    appendFormatted(text, "ExtraFormatFlag: %d\n", mExtraFormatFlag);
    appendFormatted(text, "GameNum: %d\n", mGameNum);
    appendFormatted(text, "LeagueID: %d\n", mLeagueID);
}
