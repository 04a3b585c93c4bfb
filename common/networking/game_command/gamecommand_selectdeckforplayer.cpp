/*
 * Assigns a deck to a player by carrying the deck itself along with its id. setDeck stores a
 * clone, the stream writes the id and then the deck, and execution gives the game another clone
 * for the player named in the common part. The command thus keeps its own deck throughout and
 * shares it with neither the caller, the game nor a copied command.
 */
#include "common/networking/game_command/gamecommand_selectdeckforplayer.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/property/deck.h"

GameCommand_SelectDeckForPlayer::GameCommand_SelectDeckForPlayer() = default;

GameCommand_SelectDeckForPlayer::GameCommand_SelectDeckForPlayer(Game* game)
{
    attachToGame(game);
}

// Defined where deck.h is included, since destroying the owned deck needs the complete type.
GameCommand_SelectDeckForPlayer::~GameCommand_SelectDeckForPlayer() = default;

bool GameCommand_SelectDeckForPlayer::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The id comes before the deck, in the order they are written.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readString(mDeckID) && readOwnedPointer(stream, mDeck) && endReading(stream);
}

BinaryStream& GameCommand_SelectDeckForPlayer::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_SelectDeckForPlayer\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Deck ID: ");
    stream.writeString(mDeckID);
    annotateStream(stream, "Deck:");
    writeOwnedPointer(stream, mDeck.get());
    annotateStream(stream, "Ending GameCommand_SelectDeckForPlayer\n");
    return endWriting(stream);
}

bool GameCommand_SelectDeckForPlayer::execute()
{
    GameCommand::execute();
    Game* game = getGame();
    Player* player = game->getPlayer(getPlayerID());
    // The player id has to name a player of this game by the time the command runs.
    hv_assert(player);
    // The result is the game's own verdict on the setup. Without a deck it is passed null, and the
    // deck id is not consulted.
    return game->setupDeckForPlayer(player, mDeck ? mDeck->clone() : nullptr);
}

NetworkCommand* GameCommand_SelectDeckForPlayer::clone() const
{
    return cloneOnGame<GameCommand_SelectDeckForPlayer>();
}

void GameCommand_SelectDeckForPlayer::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_SelectDeckForPlayer*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mDeckID = mDeckID;
    // A command without a deck clears whatever deck the target held.
    clone->mDeck.reset(mDeck ? mDeck->clone() : nullptr);
}

void GameCommand_SelectDeckForPlayer::describe(std::string& text) const
{
    text += "Select Deck Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "DeckID: %s\n", mDeckID.c_str());
}

void GameCommand_SelectDeckForPlayer::setDeck(const Deck* deck)
{
    // A deck is required here, although a command that never had one set can still be streamed and
    // copied.
    hv_assert(deck);
    mDeckID = deck->getDeckID();
    mDeck.reset(deck->clone());
}
