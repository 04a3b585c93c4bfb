/*
 * Carries a voter's element id and its new category, and asks the match to make the move when
 * executed. Both values are set by the setters or read from the stream, and the player id held by
 * the command tells the match who moved the voter.
 */
#include "rules/networking/game_command/vxgamecommand_dragvoter.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/textutilities.h"
#include "rules/game/vxgame.h"

bool VXGameCommand_DragVoter::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The chain stops at the first failed read, and the voter comes before the category, just as
    // convertComponentToData writes them.
    return readHeader(stream, version) && GameCommand::reconstructComponentFromData(stream)
        && readElement(stream, mEntityID) && readElement(stream, mCategory) && endReading(stream);
}

BinaryStream& VXGameCommand_DragVoter::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    GameCommand::convertComponentToData(stream);
    writeElement(stream, mEntityID);
    writeElement(stream, mCategory);
    return endWriting(stream);
}

bool VXGameCommand_DragVoter::execute()
{
    Game* game = requireGame();
    GameCommand::execute();
    auto* match = dynamic_cast<VXGame*>(game);
    hv_assert(match);
    // The category goes before the voter here, the reverse of the stream order; both are plain
    // integers, so the compiler would not notice a swap.
    match->voterDrag(getPlayerID(), mCategory, mEntityID);
    return true;
}

NetworkCommand* VXGameCommand_DragVoter::clone() const
{
    return cloneOnGame<VXGameCommand_DragVoter>();
}

void VXGameCommand_DragVoter::copyFrom(NetworkCommand& target) const
{
    auto* clone = dynamic_cast<VXGameCommand_DragVoter*>(&target);
    hv_assert(clone);
    // The base part copies its own fields first; only this class's two are left to set.
    GameCommand::copyFrom(target);
    clone->setEntityID(mEntityID);
    clone->setCategory(mCategory);
}

void VXGameCommand_DragVoter::describe(std::string& text) const
{
    text += "VX Game Command DragVoter\n";
    GameCommand::describe(text);
    text += formatText("entityID: %d\n", mEntityID);
    text += formatText("category: %d\n", mCategory);
}
