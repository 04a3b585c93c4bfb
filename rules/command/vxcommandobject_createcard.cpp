/*
 * Creates a card at construction and brings it into play when the command runs. The constructor
 * settles the owner, adds the card to the game and publishes its id in the environments; doCommand
 * then finds the card by that id, announces entities and adds one follow-up that either moves the
 * card to the actor's hand or plays it at its target. A command read from a stream makes no card
 * but refers to the one its stored id names.
 */
#include "rules/command/vxcommandobject_createcard.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/command/commandobject_move.h"
#include "common/command/commandobject_playcard.h"
#include "common/command/commandresult.h"
#include "common/command/storedreferences.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "rules/command/storetextmessage.h"
#include "common/game/player.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <string>
#include <vector>

namespace {

constexpr int32_t kCardCreatedEvent = 20122;
constexpr int32_t kCreatedByKey = 20714;
// The galaxy's record of the card created last.
constexpr int32_t kLastCreatedCardKey = 20801;
constexpr int32_t kPlayedCardKey = 20003;
constexpr int32_t kPlayedTargetKey = 20004;
constexpr int32_t kAddEntityAction = 20004;
constexpr int32_t kCreatedMessage = 10100;
// The move that puts a card into its hand.
constexpr int32_t kHandMove = 50;
// The state that plays a card's action.
constexpr int32_t kActionPlayedStateClassID = 20014;

} // namespace

VXCommandObject_CreateCard::VXCommandObject_CreateCard()
{
    mCommandTypeName = "VXCommandObject_CreateCard";
}

VXCommandObject_CreateCard::VXCommandObject_CreateCard(int32_t archetypeID, EvaluationEnvironment* environment) :
    CommandObject(environment), mPlayer(environment->getPlayer())
{
    mCommandTypeName = "VXCommandObject_CreateCard";
    // An id of 0 is also what findArchetypeID returns when nothing matches, so a failed search is
    // caught here.
    hv_assert_quoted(archetypeID != 0, "archID");
    auto* game = dynamic_cast<VXGame*>(getGame());
    hv_assert(game);
    const Archetype* archetype = ArchetypeDB::instance().getArchetype(archetypeID);
    // Clearing mPlayer makes the neutral player the owner below, whoever the environment names.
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
    // Travel group cards are not recorded, so the galaxy's entry keeps naming the last card of
    // another type.
    if (!card->isCardType(VXCard::kTravelGroupType)) {
        if (VXCard* galaxy = game->getGalaxy())
            galaxy->setProperty(kLastCreatedCardKey, integerValueOf(mNewCardID));
    }
    const int32_t originatingID = mOriginatingCard ? mOriginatingCard->getElementID() : 0;
    // The caller's environment is written too, so the caller can read the id right after
    // construction, as the system type change does for its display command. Without an originating
    // card that entry is 0.
    for (EvaluationEnvironment* written : {environment, &mEnvironment}) {
        written->setInt(kNewCardKey, mNewCardID);
        written->setInt(kOriginatingCardKey, originatingID);
    }
    if (mOriginatingCard)
        card->setProperty(kCreatedByKey, integerValueOf(originatingID));
}

VXCommandObject_CreateCard::VXCommandObject_CreateCard(const ValueData& archetype,
                                                       EvaluationEnvironment* environment) :
    VXCommandObject_CreateCard(findArchetypeID(archetype, environment), environment)
{
}

// Takes an integer as the id itself. For a map, values that are expressions are resolved against
// the environment first, and the first archetype found for the properties is used; other kinds of
// value and a search without a match give 0.
int32_t VXCommandObject_CreateCard::findArchetypeID(const ValueData& archetype, EvaluationEnvironment* environment)
{
    if (archetype.isIntegerValue())
        return archetype.getValueAsInteger();
    if (!archetype.isIntValueMapValue())
        return 0;
    ValueData properties(archetype);
    for (auto& [key, value] : properties.getValueAsIntValueMap()) {
        if (value && value->isExpressionTreeValue())
            value->resolveExpression(environment);
    }
    environment->traceValue("parsed IntValue Arch Map: ", properties);
    std::vector<Archetype*> matches;
    ArchetypeDB::instance().findByProperties(properties.getValueAsIntValueMap(), matches);
    return matches.empty() ? 0 : matches.front()->getArchetypeID();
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
    // Streams up to version 3 do not hold the flag; mShowCreationMessage then keeps the value it
    // has.
    if (version > 3)
        hv_require_read(stream.readFlag(mShowCreationMessage));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_CreateCard::doCommand(CommandResult& result)
{
    auto* game = static_cast<VXGame*>(getGame());
    game->log("VXCommandObject_CreateCard::doCommand %d", mNewCardID);
    auto* card = dynamic_cast<VXCard*>(game->getPlayElement(mNewCardID));
    if (!card)
        return false;
    if (card->isCardType(VXCard::kEntityType))
        announceEntity(card, result);

    // A separate environment, so that mEnvironment keeps its own origin and target while the
    // follow-up sees the new card as origin.
    EvaluationEnvironment played;
    copyEnvironment(played);
    played.setInt(kPlayedCardKey, mNewCardID);
    bool toHand = false;
    if (mTarget) {
        game->log("card: %d, target: %d", mNewCardID, mTarget->getElementID());
        played.setInt(kPlayedTargetKey, mTarget->getElementID());
        const Player* actor = mEnvironment.getPlayer();
        // The hand has to be the acting player's own; another player's hand counts as a normal
        // target, and the card takes the play path below.
        toHand = actor && actor->getPlayArea() && mTarget == static_cast<PlayElement*>(actor->getPlayArea()->getHand());
    }
    played.setOriginCard(card);
    played.setTarget(mTarget);
    if (toHand) {
        result.addFollowUpCommand(new CommandObject_Move(&played, kHandMove));
        return true;
    }
    played.setCurrentAction(card->getDefaultAction());
    auto* play = new CommandObject_PlayCard(&played);
    play->setStateToPush(kActionPlayedStateClassID);
    // Cost and preconditions are skipped, so a created card is played even where its action could
    // not be paid for.
    play->setSkipCost(true);
    play->setDependentAction(true);
    play->setSkipPreconditions(true);
    play->setOriginCardReturn(mNewCardID);
    result.addFollowUpCommand(play);
    return true;
}

void VXCommandObject_CreateCard::announceEntity(VXCard* card, CommandResult& result)
{
    auto* game = static_cast<VXGame*>(getGame());
    // The add action is queued before the properties are posted, so the display gets the element
    // ahead of them.
    auto* sprite = new DisplayAction(kAddEntityAction);
    sprite->addArg(game->getGameID());
    sprite->addArg(card->getElementID());
    game->queueDisplayAction(sprite);
    card->postEntityProperties();
    EvaluationEnvironment told;
    copyEnvironment(told);
    const Player* neutral = game->getNeutralPlayer();
    // There is no message for cards that the neutral player's holder card creates, for those
    // announced at turn 0, or when the flag is off. The display action and the properties above go
    // out in each of these cases.
    const bool byNeutral = neutral && told.getOriginCard() == neutral->getHolderCard();
    if (byNeutral || game->getTurnNumber() == 0 || !mShowCreationMessage)
        return;
    told.setTarget(card);
    MessageParameterList parameters;
    result.addFollowUpCommand(storeTextMessage(kCreatedMessage, parameters, &told));
}

// The galaxy stands in as origin when mEnvironment has none, so the copy has an origin card as
// long as there is a galaxy.
void VXCommandObject_CreateCard::copyEnvironment(EvaluationEnvironment& copy)
{
    copy.copyFrom(&mEnvironment);
    if (!copy.getOriginCard())
        copy.setOriginCard(static_cast<VXGame*>(getGame())->getGalaxy());
}
