/*
 * Shows a text at the command's target as a display action, after filling in the name of the card
 * it comes from. The text arrives through setText or from a stream, and doCommand replaces each
 * #title# in it before it queues the action and a pause. The replacement is made in the stored
 * text itself, so getText and a later write give the filled text.
 */
#include "rules/command/vxcommandobject_displaystring.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"

VXCommandObject_DisplayString::VXCommandObject_DisplayString()
{
    mCommandTypeName = "VXCommandObject_DisplayString";
}

VXCommandObject_DisplayString::VXCommandObject_DisplayString(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_DisplayString";
}

void VXCommandObject_DisplayString::setText(const std::string& text)
{
    mText = text;
}

BinaryStream& VXCommandObject_DisplayString::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeString(mText);
    return endWriting(stream);
}

bool VXCommandObject_DisplayString::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readString(mText));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_DisplayString::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_DisplayString::doCommand ");
    // Without a target nothing is queued, and the command still reports success.
    if (!mTarget)
        return true;
    if (Card* origin = mEnvironment.getOriginCard()) {
        std::string title;
        origin->getName(title);
        const std::string token = "#title#";
        // The search resumes behind the inserted title, so a title that itself contains #title#
        // cannot keep the loop going. With the title Nova, "#title# and #title#" becomes "Nova and
        // Nova". Without an origin card the tokens stay in the text.
        for (size_t at = mText.find(token); at != std::string::npos; at = mText.find(token, at + title.size()))
            mText.replace(at, token.size(), title);
    }
    Game* game = getGame();
    auto* shown = new DisplayAction(20019);
    shown->addArg(game->getGameID());
    shown->addArg(mText);
    shown->addArg(mTarget->getElementID());
    shown->addArg(1);
    const Player* player = mEnvironment.getPlayer();
    // A missing player is sent as id 0.
    shown->addArg(player ? player->getPlayerID() : 0);
    game->queueDisplayAction(shown);
    game->queuePause(500);
    return true;
}
