/*
 * Transfers the settings of a match and sets up the receiving game with them. The constructor with
 * a game collects the map id and the clock values from it, on top of what the generic setup takes.
 * The stream format has grown by version, so the reader asks for the later fields only when the
 * message is new enough. Execution checks the game version, applies the generic and the special
 * settings, and only then runs the game's setup.
 */
#include "rules/networking/game_command/vxgamecommand_setupgame.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/game/vxgame.h"

namespace {

// The first version whose messages contain the clock time and the grace.
constexpr int32_t kVXSetupClockVersion = 10;
constexpr int32_t kVXSetupExtraTimeVersion = 11;
// The seed that makes the game's setup seed its random numbers from the time.
constexpr int32_t kVXSetupSeedFromTime = 0;

} // namespace

// The game is dereferenced in the initializers, so it must not be null.
VXGameCommand_SetupGame::VXGameCommand_SetupGame(VXGame* game)
    : GameCommand_SetupGame(game), mMapID(game->getMapID()), mClassicTimer(game->getClassicTimer()),
      mClassicTimerGrace(game->getClassicTimerGrace()),
      mClassicTimerLengthIncrement(game->getClassicTimerLengthIncrement()),
      mPlayerExtraTime(game->getPlayerExtraTime())
{
}

bool VXGameCommand_SetupGame::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // A skipped field keeps its value. For a fresh command, a version 9 message gives only the map
    // id and leaves the grace at -1, and a version 10 message adds the time and the grace but
    // leaves the increment and the extra time at 0.
    return readHeader(stream, version) && GameCommand_SetupGame::reconstructComponentFromData(stream)
        && stream.readInt(mMapID)
        && (version < kVXSetupClockVersion || (stream.readInt(mClassicTimer) && stream.readInt(mClassicTimerGrace)))
        && (version < kVXSetupExtraTimeVersion
            || (stream.readInt(mClassicTimerLengthIncrement) && stream.readInt(mPlayerExtraTime)))
        && endReading(stream);
}

BinaryStream& VXGameCommand_SetupGame::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand_SetupGame::convertComponentToData(stream);
    // The sequence must match the reader's: the map id, the two values of version 10, then the two
    // of version 11.
    for (int32_t value : {mMapID, mClassicTimer, mClassicTimerGrace, mClassicTimerLengthIncrement, mPlayerExtraTime})
        stream.writeInt(value);
    return endWriting(stream);
}

bool VXGameCommand_SetupGame::execute()
{
    if (refusedAtAuthority())
        return false;
    Game* game = requireGame();
    // Calls the base of the generic setup directly, as the generic settings are applied below
    // through applyToGame.
    GameCommand::execute();
    checkGameVersion(*game);
    auto* vxGame = dynamic_cast<VXGame*>(game);
    hv_assert(vxGame);
    applyToGame(*game, false);
    vxGame->setMapID(mMapID);
    vxGame->setClassicTimer(mClassicTimer);
    vxGame->setClassicTimerGrace(mClassicTimerGrace);
    vxGame->setClassicTimerLengthIncrement(mClassicTimerLengthIncrement);
    vxGame->setPlayerExtraTime(mPlayerExtraTime);
    // Setup comes after the setters so that it finds the map and the clock values in place, and
    // its result becomes the command's.
    return game->setup(kVXSetupSeedFromTime);
}

NetworkCommand* VXGameCommand_SetupGame::clone() const
{
    hv_assert(getGame());
    // The copy binds the new command to the game.
    auto* copy = new VXGameCommand_SetupGame;
    // Fills the generic part and the five values of this class.
    copyFrom(*copy);
    return copy;
}

void VXGameCommand_SetupGame::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXGameCommand_SetupGame*>(&target);
    hv_assert(clone);
    // The generic part copies itself; a field added to this class has to be added below as well.
    GameCommand_SetupGame::copyFrom(target);
    clone->mMapID = mMapID;
    clone->mClassicTimer = mClassicTimer;
    clone->mClassicTimerGrace = mClassicTimerGrace;
    clone->mClassicTimerLengthIncrement = mClassicTimerLengthIncrement;
    clone->mPlayerExtraTime = mPlayerExtraTime;
}

void VXGameCommand_SetupGame::describe(std::string& text) const
{
    text += "Setup VXGame Game Command\n";
    GameCommand_SetupGame::describe(text);
    appendFormatted(text, "Map ID: %d\n", mMapID);
    appendFormatted(text, "classicTimer: %d\n", mClassicTimer);
    appendFormatted(text, "classicTimerGrace: %d\n", mClassicTimerGrace);
    appendFormatted(text, "classicTimerLengthIncrement: %d\n", mClassicTimerLengthIncrement);
    appendFormatted(text, "playerExtraTime: %d\n", mPlayerExtraTime);
}
