/*
 * Carries the selection of a card together with the select-set flag that goes with it. On the
 * sending side the constructor takes the flag from the game, and setSelectedCard looks the card up
 * there to fill in archetype and owner. On the receiving side execute passes the archetype to the
 * card first and then hands the selection, flag included, to the game. The archive has two
 * layouts, with and without the flag, told apart by the version in its header.
 */
#include "common/networking/game_command/gamecommand_cardselected.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/game.h"

// The game is read at once for its flag, so it must not be null.
GameCommand_CardSelected::GameCommand_CardSelected(Game* game)
{
    attachToGame(game);
    mSelectSet = game->getSelectSet();
}

bool GameCommand_CardSelected::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // Reset first because an older archive holds no flag. At version 2 the test version <= 2 is
    // already true, readFlag is not called and the flag stays false; at version 3 it is read from
    // the stream.
    mSelectSet = false;
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && stream.readInt(mSelectedCardID) && stream.readInt(mInstanceID.first) && stream.readInt(mInstanceID.second)
        && stream.readInt(mSelectedCardPlayerID) && (version <= 2 || stream.readFlag(mSelectSet)) && endReading(stream);
}

BinaryStream& GameCommand_CardSelected::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting GameCommand_CardSelected\n");
    GameCommand::convertComponentToData(stream);
    annotateStream(stream, "Selected Card ID: ");
    stream.writeInt(mSelectedCardID);
    annotateStream(stream, "Selected Card Instance ID (first): ");
    stream.writeInt(mInstanceID.first);
    annotateStream(stream, "Selected Card Instance ID (second): ");
    stream.writeInt(mInstanceID.second);
    annotateStream(stream, "Selected Card Player ID: ");
    stream.writeInt(mSelectedCardPlayerID);
    annotateStream(stream, "SelectSet: ");
    stream.writeFlag(mSelectSet);
    annotateStream(stream, "Ending GameCommand_CardSelected\n");
    return endWriting(stream);
}

// The owner is carried for the description only.
bool GameCommand_CardSelected::execute()
{
    GameCommand::execute();
    Game* game = getGame();
    Card* card = game->getOrCreateCardForID(mSelectedCardID, getPlayerID());
    // An archetype id of 0 means the sender had none to tell, so the card keeps the one it has.
    // The selection itself goes ahead even without a card.
    if (card && mInstanceID.first != 0)
        card->setArchetypeID(mInstanceID.first);
    // The seat passed on is the one that selected, which need not be the owner of the card.
    return game->cardSelected(getPlayerID(), mSelectedCardID, true, mSelectSet);
}

NetworkCommand* GameCommand_CardSelected::clone() const
{
    return cloneOnGame<GameCommand_CardSelected>();
}

void GameCommand_CardSelected::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<GameCommand_CardSelected*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->mSelectedCardID = mSelectedCardID;
    clone->mInstanceID = mInstanceID;
    clone->mSelectedCardPlayerID = mSelectedCardPlayerID;
    clone->mSelectSet = mSelectSet;
}

void GameCommand_CardSelected::describe(std::string& text) const
{
    text += "Card Selected Game Command\n";
    GameCommand::describe(text);
    appendFormatted(text, "SelectedCardID: %d\n", mSelectedCardID);
    appendFormatted(text, "InstanceID: (%d,%d)\n", mInstanceID.first, mInstanceID.second);
    appendFormatted(text, "Selected Card PlayerID: %d\n", mSelectedCardPlayerID);
    appendFormatted(text, "SelectSet: %d\n", mSelectSet ? 1 : 0);
}

// An id that belongs to no card, or to nothing in the game, fails the cast: the id is stored,
// while archetype and owner keep their former values, 0 on a fresh command.
void GameCommand_CardSelected::setSelectedCard(int32_t elementID)
{
    mSelectedCardID = elementID;
    if (const auto* card = dynamic_cast<const Card*>(requireGame()->getPlayElement(elementID))) {
        mInstanceID.first = card->getArchetypeID();
        mSelectedCardPlayerID = card->getPlayerID();
    }
}
