/*
 * Changes a player's destiny by a signed amount. doCommand first gathers the player, the origin
 * card and the player's holder card and runs them through a chain of refusals. If none applies, it
 * writes the new destiny to the holder card, shows and logs the change where it is worth telling,
 * and has the game update its destiny totals.
 */
#include "rules/command/vxcommandobject_generatedestiny.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/command/commandresult.h"
#include "common/game/gametext.h"
#include "rules/command/storetextmessage.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <string>

VXCommandObject_GenerateDestiny::VXCommandObject_GenerateDestiny()
{
    mCommandTypeName = "VXCommandObject_GenerateDestiny";
}

VXCommandObject_GenerateDestiny::VXCommandObject_GenerateDestiny(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_GenerateDestiny";
}

BinaryStream& VXCommandObject_GenerateDestiny::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mAmount);
    return endWriting(stream);
}

bool VXCommandObject_GenerateDestiny::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mAmount));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kPreventDestinyGenerationKeyword = 20106;
constexpr int32_t kDestinyCannotChangeKeyword = 20102;
constexpr int32_t kFloatingTextAction = 20019;
constexpr int32_t kDestinyMessage = 10084;

} // namespace

bool VXCommandObject_GenerateDestiny::doCommand(CommandResult& result)
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("VXCommandObject_GenerateDestiny::doCommand");
    auto* player = dynamic_cast<VXPlayer*>(mEnvironment.getPlayer());
    // Origin and holder are looked up through a valid player, so both stay null without one and
    // the first refusal covers that case.
    Card* origin = player ? mEnvironment.getOriginCard() : nullptr;
    Card* holder = player ? player->getHolderCard() : nullptr;
    // The first matching reason wins, and the order matters: each pointer is tested before a later
    // branch asks it for a keyword. A neutral player without a holder card is therefore logged as
    // having no holder card.
    const char* refusal = nullptr;
    if (!player)
        refusal = "couldn't get player";
    else if (!origin)
        refusal = "couldn't get origin card";
    else if (origin->hasKeyword(kPreventDestinyGenerationKeyword))
        refusal = "origin card has Prevent Destiny Generation Keyword";
    // A seat without its holder card has no destiny to change: refused rather
    // than read through the missing card.
    else if (!holder)
        refusal = "player has no holder card";
    else if (holder->hasKeyword(kDestinyCannotChangeKeyword))
        refusal = "player has Destiny Cannont Change Keyword";
    else if (player->isNeutralPlayer())
        refusal = "player is neutral player.";
    if (refusal) {
        game->log("%s", refusal);
        return false;
    }
    // The present value is read through the environment and the sum is stored as the property: a
    // destiny of 4 with an amount of -1 becomes 3.
    const int32_t destiny = holder->getAttributeValue(VXCard::kDestinyKey, &mEnvironment);
    holder->setProperty(VXCard::kDestinyKey, integerValueOf(destiny + mAmount));
    // Destiny from a galaxy card, or an amount of 0, gets no floating text, pause or message. The
    // totals below are updated all the same.
    if (!origin->isCardType(VXCard::kGalaxyType) && mAmount != 0) {
        // The plus sign has to be added by hand, while std::to_string supplies the minus: 3 gives
        // "+3 " and -2 gives "-2 ". The trailing space separates the number from the word that
        // follows in the floating text, and it is also part of the #destiny# parameter.
        const std::string amount = (mAmount > 0 ? "+" : "") + std::to_string(mAmount) + " ";
        auto* shown = new DisplayAction(kFloatingTextAction);
        shown->addArg(game->getGameID());
        shown->addArg(amount + gameText("Destiny!"));
        shown->addArg(origin->getElementID());
        shown->addArg(1);
        shown->addArg(player->getPlayerID());
        game->queueDisplayAction(shown);
        game->queuePause(500);
        MessageParameterList parameters;
        addMessageParameter(parameters, "#destiny#", amount);
        result.addFollowUpCommand(storeTextMessage(kDestinyMessage, parameters, &mEnvironment));
    }
    // Runs after the holder card has its new value, so that the totals can take it in.
    game->updatePlayerDestinyTotals(&mEnvironment);
    return true;
}
