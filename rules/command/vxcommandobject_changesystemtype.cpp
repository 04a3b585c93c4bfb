/*
 * Swaps the star system held by a node: doCommand queues the destruction of the old system cards,
 * clears two properties of the node, creates the replacement and queues the display change for it.
 * The new card already exists when the follow-ups run, since the create command makes it in its
 * constructor; the queued commands then play it and show it.
 */
#include "rules/command/vxcommandobject_changesystemtype.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/travelsupport.h"
#include "rules/command/vxcommandobject_changesystemtypedisplay.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_destroy.h"

VXCommandObject_ChangeSystemType::VXCommandObject_ChangeSystemType()
{
    mCommandTypeName = "VXCommandObject_ChangeSystemType";
}

VXCommandObject_ChangeSystemType::VXCommandObject_ChangeSystemType(EvaluationEnvironment* environment,
                                                                   const ValueData& archetype)
    : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_ChangeSystemType";
    mArchetype.copyFrom(archetype);
}

void VXCommandObject_ChangeSystemType::setNode(const PlayElement* node)
{
    if (node)
        mNodeID = node->getElementID();
}

BinaryStream& VXCommandObject_ChangeSystemType::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(mNodeID);
    mArchetype.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_ChangeSystemType::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(stream.readInt(mNodeID));
    hv_require_read(mArchetype.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

namespace {

// The star-system cards in the element and everything it holds, at any depth.
void collectStarSystems(PlayElement& element, std::vector<Card*>& found)
{
    auto* card = dynamic_cast<Card*>(&element);
    if (card && card->isCardType(VXCard::kStarSystemType))
        found.push_back(card);
    for (PlayElement* contained : element.getAllContainedElements())
        collectStarSystems(*contained, found);
}

} // namespace

bool VXCommandObject_ChangeSystemType::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_ChangeSystemType::doCommand ");
    VXCard* system = targetNodeOf(getGame(), mNodeID, mEnvironment);
    if (!system)
        return false;
    // The old systems are gathered before the new card is created, so the new one cannot be among
    // them.
    std::vector<Card*> oldSystems;
    collectStarSystems(*system, oldSystems);
    for (Card* old : oldSystems) {
        mEnvironment.traceCard("found old system type: ", old);
        // Each removal has an environment of its own, because the target differs from card to card
        // while mEnvironment stays as it is.
        EvaluationEnvironment removal;
        removal.copyFrom(&mEnvironment);
        removal.setTarget(old);
        result.addFollowUpCommand(new VXCommandObject_Destroy(&removal));
    }
    system->removeProperty(VXCard::kBuildPointsKey);
    system->removeProperty(VXCard::kArtifactTechKey);

    EvaluationEnvironment creation;
    creation.copyFrom(&mEnvironment);
    // With no player in the environment the create command gives the card to the neutral player.
    creation.setPlayer(nullptr);
    // The constructor writes the new card's id into creation under kNewCardKey. The display
    // command is given the id from there, so it has to be set up afterwards.
    auto* create = new VXCommandObject_CreateCard(mArchetype, &creation);
    create->setTarget(system);
    result.addFollowUpCommand(create);
    auto* display = new VXCommandObject_ChangeSystemTypeDisplay(&creation);
    display->setNode(system);
    display->setNewCardID(creation.getInt(VXCommandObject_CreateCard::kNewCardKey));
    result.addFollowUpCommand(display);
    return true;
}
