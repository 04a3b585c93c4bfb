/*
 * Reacts to a launched match by posting a display action and making sure a game object exists. The
 * work sits in launch, which takes the function that creates the game, so a subclass can reuse it
 * with another kind of game.
 */
#include "common/networking/match_command/matchcommand_launchgame.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/game.h"

namespace {

constexpr int32_t kLaunchedAction = 17;

} // namespace

bool MatchCommand_LaunchGame::reconstructComponentFromData(BinaryStream& stream)
{
    return readLayers(stream) && endReading(stream);
}

BinaryStream& MatchCommand_LaunchGame::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_LaunchGame\n");
    annotateStream(stream, "Ending MatchCommand_LaunchGame\n");
    return endWriting(stream);
}

bool MatchCommand_LaunchGame::execute()
{
    return launch([]() -> Game* { return new Game; });
}

bool MatchCommand_LaunchGame::launch(Game* (*createGame)()) const
{
    // Posted on each launch, even when a game already exists and none is created.
    postAction(kLaunchedAction, {getMatchID()});
    if (!Game::getCurrentGame()) {
        // The first game constructed while none exists is the client-side
        // game, which owns itself until the client ends it.
        const Game* game = createGame();
        hv_assert_quoted(Game::getCurrentGame() == game, "Game::getClientSideInstance() == game");
    }
    return true;
}

NetworkCommand* MatchCommand_LaunchGame::clone() const
{
    auto* copy = new MatchCommand_LaunchGame;
    // No field is added by this class, so the inherited MatchCommand::copyFrom copies the whole
    // command.
    copyFrom(*copy);
    return copy;
}

void MatchCommand_LaunchGame::describe(std::string& text) const
{
    text += "Launch Game Match Command\n";
    MatchCommand::describe(text);
}
