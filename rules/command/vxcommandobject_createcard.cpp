#include "rules/command/vxcommandobject_createcard.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/storedreferences.h"
#include "common/game/player.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <string>

namespace {

constexpr int32_t kCardCreatedEvent = 20122;
constexpr int32_t kCreatedByKey = 20714;
// The galaxy's record of the card created last.
constexpr int32_t kLastCreatedCardKey = 20801;

} // namespace

VXCommandObject_CreateCard::VXCommandObject_CreateCard()
{
    mCommandTypeName = "VXCommandObject_CreateCard";
}

VXCommandObject_CreateCard::VXCommandObject_CreateCard(int32_t archetypeID, EvaluationEnvironment* environment) :
    CommandObject(environment), mPlayer(environment->getPlayer())
{
    mCommandTypeName = "VXCommandObject_CreateCard";
    hv_assert_quoted(archetypeID != 0, "archID");
    auto* game = dynamic_cast<VXGame*>(getGame());
    hv_assert(game);
    const Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeID);
    if (archetype && archetype->hasKeyword(VXCard::kNeutralKeyword)) {
        game->log("is a neturalplayer card.");
        mPlayer = nullptr;
    }
    mTarget = environment->getTarget();
    mOriginatingCard = environment->getOriginCard();
    mEmittedEvent = kCardCreatedEvent;

    auto* card = new VXCard;
    const Player* owner = mPlayer ? mPlayer : game->getNeutralPlayer();
    card->addCardToGameForPlayer(game, owner ? owner->getPlayerID() : 0);
    card->setArchetypeID(archetypeID);
    if (!card->getInstanceData())
        fatalError("Couldn't get instance data for card created with %s", std::to_string(archetypeID).c_str());
    mNewCardID = card->getElementID();
    game->log("VXCommandObject_CreateCard %d, archID: %d", mNewCardID, archetypeID);
    if (!card->isCardType(VXCard::kTravelGroupType)) {
        if (VXCard* galaxy = game->getGalaxy())
            galaxy->setProperty(kLastCreatedCardKey, integerValueOf(mNewCardID));
    }
    const int32_t originatingID = mOriginatingCard ? mOriginatingCard->getElementID() : 0;
    for (EvaluationEnvironment* written : {environment, &mEnvironment}) {
        written->setInt(kNewCardKey, mNewCardID);
        written->setInt(kOriginatingCardKey, originatingID);
    }
    if (mOriginatingCard)
        card->setProperty(kCreatedByKey, integerValueOf(originatingID));
}

BinaryStream& VXCommandObject_CreateCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    stream.writeInt(storedPlayerID(mPlayer));
    stream.writeInt(mNewCardID);
    stream.writeFlag(mShowCreationMessage);
    return endWriting(stream);
}

bool VXCommandObject_CreateCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(readStoredPlayer(stream, getGame(), mPlayer));
    hv_require_read(stream.readInt(mNewCardID));
    if (version > 3)
        hv_require_read(stream.readFlag(mShowCreationMessage));
    hv_require_read(endReading(stream));
    return true;
}
