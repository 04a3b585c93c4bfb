/*
 * Carries one list choice, a list id and a choice number, as a network command and applies it to
 * the match. The writer puts out the header, the base command's part and then the two numbers, and
 * the reader takes them back in that order. On execution both numbers go to the match under the
 * sender's player id.
 */
#include "rules/networking/game_command/vxgamecommand_listitemselected.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "rules/game/vxgame.h"

bool VXGameCommand_ListItemSelected::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first read that fails, so the list id may already be replaced when
    // this returns false.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readElement(stream, mListID) && readElement(stream, mChoice) && endReading(stream);
}

BinaryStream& VXGameCommand_ListItemSelected::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    writeElement(stream, mListID);
    writeElement(stream, mChoice);
    return endWriting(stream);
}

bool VXGameCommand_ListItemSelected::execute()
{
    Game* game = requireGame();
    GameCommand::execute();
    auto* match = dynamic_cast<VXGame*>(game);
    // The cast gives null for a game of another kind, and the next line needs the match.
    hv_assert(match);
    match->listItemSelected(getPlayerID(), mListID, mChoice, false);
    return true;
}

NetworkCommand* VXGameCommand_ListItemSelected::clone() const
{
    return cloneOnGame<VXGameCommand_ListItemSelected>();
}

void VXGameCommand_ListItemSelected::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXGameCommand_ListItemSelected*>(&target);
    hv_assert(clone);
    GameCommand::copyFrom(target);
    clone->setListID(mListID);
    clone->setChoice(mChoice);
}

void VXGameCommand_ListItemSelected::describe(std::string& text) const
{
    text += "VX Game Command ListItemSelected\n";
    GameCommand::describe(text);
    text += formatText("ID: %d\n", mListID);
    text += formatText("choice: %d\n", mChoice);
}
