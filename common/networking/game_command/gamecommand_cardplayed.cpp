/*
 * Carries one play of a card through an archive and applies it to a game: the card's element id, a
 * pair whose first value is its archetype id, and the target. Writing and reading follow the same
 * sequence, namely header, base part, four integers and closing, so a change to one needs the same
 * change in the other. Executing gives the card its archetype, plays it and lets the result decide
 * whether the target is selected.
 */
#include "common/networking/game_command/gamecommand_cardplayed.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/game.h"

GameCommand_CardPlayed::GameCommand_CardPlayed(Game* game)
{
    attachToGame(game);
}

// The chain stops at the first read that fails, so after a false result some fields may hold new
// values and the rest their old ones.
bool GameCommand_CardPlayed::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mOriginCardID) && stream.readInt(mOriginInstanceID.first)
        && stream.readInt(mOriginInstanceID.second) && stream.readInt(mTargetID) && endReading(stream);
}

BinaryStream& GameCommand_CardPlayed::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_CardPlayed\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Origin Card ID: ");
    stream.writeInt(mOriginCardID);
    annotateStream(stream, "Origin Instance ID (first): ");
    stream.writeInt(mOriginInstanceID.first);
    annotateStream(stream, "Origin Instance ID (second): ");
    stream.writeInt(mOriginInstanceID.second);
    annotateStream(stream, "Target ID: ");
    stream.writeInt(mTargetID);
    annotateStream(stream, "Ending GameCommand_CardPlayed\n");
    return endWriting(stream);
}

bool GameCommand_CardPlayed::execute()
{
    GameCommand::execute();
    Game* game = getGame();
    // The archetype is set before the play, so that the game plays a card whose archetype is
    // already known. Without a card only this step is skipped; the play is still tried with the
    // id.
    if (Card* card = game->getOrCreateCardForID(mOriginCardID, getPlayerID()))
        card->setArchetypeID(mOriginInstanceID.first);
    bool result = game->cardPlayed(getPlayerID(), mOriginCardID, true, false);
    // A target of 0 means none. With card 12 and target 30, a refused play of 12 returns false and
    // 30 is not selected; an accepted one returns whatever the selection of 30 gives.
    if (result && mTargetID != 0)
        result = game->cardSelected(getPlayerID(), mTargetID, true, false);
    return result;
}

NetworkCommand* GameCommand_CardPlayed::clone() const
{
    return cloneOnGame<GameCommand_CardPlayed>();
}

void GameCommand_CardPlayed::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_CardPlayed*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mOriginCardID = mOriginCardID;
    clone->mOriginInstanceID = mOriginInstanceID;
    clone->mTargetID = mTargetID;
}

void GameCommand_CardPlayed::describe(std::string& text) const
{
    text += "Card Played Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "Origin Card ID: %d\n", mOriginCardID);
    appendFormatted(text, "Origin Instance ID: %d, %d\n", mOriginInstanceID.first, mOriginInstanceID.second);
    appendFormatted(text, "Target ID: %d\n", mTargetID);
}

// Only the first value of the pair is taken from the card; the second keeps what setInstanceID or
// the default gave it.
void GameCommand_CardPlayed::setOrigin(const Card* card)
{
    hv_assert(card);
    mOriginCardID = card->getElementID();
    mOriginInstanceID.first = card->getArchetypeID();
}
