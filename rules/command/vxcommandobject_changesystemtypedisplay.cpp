/*
 * Updates what a system shows after its type changed and has its controller take control of it
 * again. doCommand finds the node, lets showNewPicture copy the new card's picture onto it and
 * queue the display actions, and then, for a node without the planet keyword and with a controller
 * other than the neutral player, prepares mEnvironment for a take-control command. A missing new
 * card skips the picture but not the control step.
 */
#include "rules/command/vxcommandobject_changesystemtypedisplay.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/controlchange.h"
#include "rules/command/travelsupport.h"
#include "rules/command/vxcommandobject_takecontrol.h"
#include "rules/game/gamevalues.h"

#include <algorithm>
#include <cctype>

VXCommandObject_ChangeSystemTypeDisplay::VXCommandObject_ChangeSystemTypeDisplay()
{
    mCommandTypeName = "VXCommandObject_ChangeSystemTypeDisplay";
}

VXCommandObject_ChangeSystemTypeDisplay::VXCommandObject_ChangeSystemTypeDisplay(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ChangeSystemTypeDisplay";
}

BinaryStream& VXCommandObject_ChangeSystemTypeDisplay::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mNodeID);
    stream.writeInt(mNewCardID);
    return endWriting(stream);
}

bool VXCommandObject_ChangeSystemTypeDisplay::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    // Read in the order convertComponentToData writes: base data, node id, new card id. Swapping
    // the two on one side only would exchange the ids unnoticed.
    hv_require_read(stream.readInt(mNodeID));
    hv_require_read(stream.readInt(mNewCardID));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

constexpr int32_t kPictureKey = 300;
constexpr int32_t kSystemPictureKey = 24066;
constexpr int32_t kSystemShownAction = 20066;

} // namespace

void VXCommandObject_ChangeSystemTypeDisplay::setNode(const PlayElement* node)
{
    if (node)
        mNodeID = node->getElementID();
}

bool VXCommandObject_ChangeSystemTypeDisplay::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_ChangeSystemTypeDisplay::doCommand ");
    VXCard* system = targetNodeOf(getGame(), mNodeID, mEnvironment);
    if (!system)
        return false;
    auto* game = static_cast<VXGame*>(getGame());
    if (VXCard* newCard = gameCardOf(game, mNewCardID))
        showNewPicture(*game, *system, *newCard);
    if (system->hasKeyword(VXCard::kPlanetKeyword))
        return true;
    const int32_t controllerID = system->getControllerPlayerID();
    Player* controller = game->getPlayer(controllerID);
    // A controller id that names no seat of the game (a saved or received
    // card's) leaves nobody to keep the system for: the control taken for it
    // would read through the missing player.
    if (controllerID == 0 || !controller || controller == game->getNeutralPlayer())
        return true;
    // The entries, origin, target and player have to be in place before the command below is built
    // from mEnvironment.
    mEnvironment.setInt(20006, controller->getHolderCard()->getElementID());
    mEnvironment.setOriginCard(system);
    mEnvironment.setTarget(system);
    mEnvironment.setPlayer(controller);
    mEnvironment.setInt(51, system->getElementID());
    mEnvironment.setInt(52, system->getElementID());
    result.addFollowUpCommand(new VXCommandObject_TakeControl(&mEnvironment));
    return true;
}

// For a homeworld the picture comes from the new card's name, so Red Star gives red_star; for
// other systems it is the card's own picture property. Without a text there the picture stays
// empty and is still written to the system.
void VXCommandObject_ChangeSystemTypeDisplay::showNewPicture(VXGame& game, VXCard& system, VXCard& newCard)
{
    std::string picture;
    if (system.hasKeyword(VXCard::kHomeworldKeyword)) {
        newCard.getName(picture);
        std::replace(picture.begin(), picture.end(), ' ', '_');
    } else {
        ValueData text;
        if (newCard.getProperty(kPictureKey, text) && text.isStringValue())
            picture = text.getValueAsString();
    }
    // The letter is taken as unsigned char because std::tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(picture.begin(), picture.end(), picture.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    ValueData name;
    name.setString(picture);
    system.setProperty(kSystemPictureKey, name);
    system.setProperty(kPictureKey, name);
    const int32_t systemType = system.getAttributeValue(VXCard::kSystemTypeKey, &mEnvironment);
    auto* shown = new DisplayAction(kSystemShownAction);
    shown->addArg(game.getGameID());
    shown->addArg(system.getElementID());
    shown->addArg(systemType);
    shown->addArg(picture);
    game.queueDisplayAction(shown);
    // The command that changes the system type removes both properties from the node beforehand.
    // For an industrial system the build points call is left out.
    showArtifactTechCleared(game, system);
    if (systemType != VXCard::kIndustrialSystem)
        showBuildPointsCleared(game, system);
}
