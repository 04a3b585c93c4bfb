/*
 * Turns a rule node into commands added to the evaluation environment. evaluate picks a handler by
 * the node's target code and falls back to the engine's ActionNode for a code outside the table.
 * The handlers for the galaxy and the origin's location apply the node's entries to that card; the
 * others read a numbered parameter map through parameters. buildCommandObject maps one key and its
 * value to a command. Where a command needs another player, origin or target, it is set on a copy
 * of the environment, while the finished command is added to the caller's.
 */
#include "rules/node/vxactionnode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/command/commandobject_drawcard.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/command/vxcommandobject_addkeyword.h"
#include "rules/command/vxcommandobject_begindamage.h"
#include "rules/command/vxcommandobject_changesystemtype.h"
#include "rules/command/vxcommandobject_changeturn.h"
#include "rules/command/vxcommandobject_createcard.h"
#include "rules/command/vxcommandobject_createqueuedcommand.h"
#include "rules/command/vxcommandobject_createtravelgroupcard.h"
#include "rules/command/vxcommandobject_destroy.h"
#include "rules/command/vxcommandobject_emitsound.h"
#include "rules/command/vxcommandobject_endpatrol.h"
#include "rules/command/vxcommandobject_enterbattle.h"
#include "rules/command/vxcommandobject_generatedestiny.h"
#include "rules/command/vxcommandobject_giveedge.h"
#include "rules/command/vxcommandobject_infobox.h"
#include "rules/command/vxcommandobject_joinallfleets.h"
#include "rules/command/vxcommandobject_joinfleet.h"
#include "rules/command/vxcommandobject_losegame.h"
#include "rules/command/vxcommandobject_modifyproperty.h"
#include "rules/command/vxcommandobject_reversedirection.h"
#include "rules/command/vxcommandobject_setaimode.h"
#include "rules/command/vxcommandobject_setpatrolpath.h"
#include "rules/command/vxcommandobject_setwarstate.h"
#include "rules/command/vxcommandobject_showcardeffect.h"
#include "rules/command/vxcommandobject_showobject.h"
#include "rules/command/vxcommandobject_skipbattlerounds.h"
#include "rules/command/vxcommandobject_switchjumplane.h"
#include "rules/command/vxcommandobject_takecontrol.h"
#include "rules/command/vxcommandobject_takeownership.h"
#include "rules/command/vxcommandobject_voterdrag.h"
#include "rules/command/vxcommandobject_waitfor.h"
#include "rules/command/vxcommandobject_withdraw.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "rules/node/gamepiles.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"

BinaryStream& VXActionNode::convertComponentToData(BinaryStream& stream) const
{
    // The order header, base data, end mark is the stream's layout; reconstructComponentFromData
    // must read the same three parts in the same order.
    writeHeader(stream);
    ActionNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXActionNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The parts are chained with &&, so the first one that fails stops the read and the later ones
    // leave the stream alone.
    return readHeader(stream, version)
           && ActionNode::reconstructComponentFromData(stream)
           && endReading(stream);
}

namespace {

// Put on the target by key 76 before the destroy command is built, which sets that key apart from
// 20012.
constexpr int32_t kRemoveRatherThanDestroyKeyword = 20150;
// The attribute of a card that holds the play element id of its fleet; handleJoinFleet follows it.
constexpr int32_t kFleetAttribute = 24036;
// An integer slot of the environment, not a command key: the 20001 in buildCommandObject is a
// separate number space.
constexpr int32_t kCreatedCardKey = 20001;
// This key and the next are keys of the node's first entry, by which handleTakeNodeTarget chooses
// its command.
constexpr int32_t kTakeControlKey = 20013;
constexpr int32_t kTakeOwnershipKey = 20018;

using Handler = bool (VXActionNode::*)(EvaluationEnvironment*);
// Pairs a node target code with the method that carries it out. The handlers share one signature
// so that evaluate can call any of them through the pointer.
struct GameNodeTarget
{
    int32_t code;
    Handler handler;
};
// Searched from the top by evaluate, so the first entry with a code would win if it were listed
// twice. Code 20163 is known to getNodeTarget but has no row here, so a node with that target code
// goes to the engine's evaluate.
const GameNodeTarget kGameNodeTargets[] = {
    {20057, &VXActionNode::handleTargetGalaxy},
    {20063, &VXActionNode::handleThisLocation},
    {20266, &VXActionNode::handleCreate},
    {20267, &VXActionNode::handleGenerateDestiny},
    {20268, &VXActionNode::handleChangeSystemType},
    {20269, &VXActionNode::handleMappedAttributeMod},
    {20270, &VXActionNode::handleShowCardEffect},
    {20271, &VXActionNode::handleTakeNodeTarget},
    {20272, &VXActionNode::handleJoinFleet},
    {20273, &VXActionNode::handleCreateQueuedCommand},
    {20274, &VXActionNode::handleVoterDrag},
    {20275, &VXActionNode::handleCreateTravelGroup},
    {20276, &VXActionNode::handleSwitchLane},
};

// The value evaluated in the environment as an integer; 0 for any other result.
int32_t evaluatedInteger(const ValueData& value, EvaluationEnvironment* environment)
{
    // Resolves a copy, because the rule's own value has to stay an expression for the next
    // evaluation.
    ValueData resolved(value);
    resolved.resolveExpression(environment);
    return resolved.isIntegerValue() ? resolved.getValueAsInteger() : 0;
}

const ValueData& required(const IntValueMap& map, int32_t parameter)
{
    // A missing parameter is an error in the rule and asserts; use optional where absence has a
    // meaning.
    const auto finder = map.find(parameter);
    hv_assert_quoted(finder != map.end(), "finder != intValueMap->end()");
    return *finder->second;
}

const ValueData* optional(const IntValueMap& map, int32_t parameter)
{
    // Null means that the parameter is absent, which callers use to keep their default.
    const auto finder = map.find(parameter);
    return finder == map.end() ? nullptr : finder->second.get();
}

int32_t requiredInteger(const IntValueMap& map, int32_t parameter)
{
    // Takes the stored value as it is, without evaluating it: an expression that would come out as
    // an integer still fails the assertion. requiredEvaluatedInteger is the variant that accepts
    // expressions.
    const ValueData& value = required(map, parameter);
    hv_assert_quoted(value.isIntegerValue(), "finder->second->isIntegerValue()");
    return value.getValueAsInteger();
}

// A required parameter evaluated in the environment; it must come out an integer.
int32_t requiredEvaluatedInteger(const IntValueMap& map, int32_t parameter, EvaluationEnvironment* environment)
{
    ValueData resolved(required(map, parameter));
    resolved.resolveExpression(environment);
    hv_assert_quoted(resolved.isIntegerValue(), "mTypeID == kIntegerTypeID");
    return resolved.getValueAsInteger();
}

// An optional flag; false when it is missing.
bool optionalFlag(const IntValueMap& map, int32_t parameter)
{
    const ValueData* value = optional(map, parameter);
    if (!value)
        return false;
    // Absence is allowed, a wrong type is not: a flag stored as the integer 1 asserts instead of
    // counting as true.
    hv_assert_quoted(value->isBooleanValue(), "mTypeID == kBooleanTypeID");
    return value->getValueAsBoolean();
}

// A named integer of the game for a text, 0 for anything else.
int32_t named(const ValueData& value, EvaluationEnvironment* environment)
{
    // The text is the name of a game option and the result is that option's integer. An integer
    // value isn't passed through, it gives 0, so a caller that accepts both must test for the
    // integer first, as handleVoterDrag does.
    return value.isStringValue() ? environment->getGame()->getGameOption(value.getValueAsString()) : 0;
}

Card* namedCard(const ValueData& value, EvaluationEnvironment* environment)
{
    // Goes in two steps, from the name to an integer and from there to the play element with that
    // id. An element that is no card comes out as null.
    return dynamic_cast<Card*>(environment->getGame()->getPlayElement(named(value, environment)));
}

Player* ownerOf(const PlayElement* element, EvaluationEnvironment* environment)
{
    // Works for a play element of any kind, whereas controllerOf needs a VXCard. Owner and
    // controller are separate ids and can name different players, so the two helpers aren't
    // interchangeable.
    return element ? environment->getGame()->getPlayer(element->getPlayerID()) : nullptr;
}

Player* controllerOf(const PlayElement* element, EvaluationEnvironment* environment)
{
    const auto* card = dynamic_cast<const VXCard*>(element);
    // An element that isn't a VXCard has no controller here, and the result is null even if it has
    // an owner.
    return card ? environment->getGame()->getPlayer(card->getControllerPlayerID()) : nullptr;
}

// The text of a value for the trace.
std::string shown(const ValueData& value)
{
    return value.toString();
}

} // namespace

bool VXActionNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(VXActionNode");
    // Set before the handler is called, so the whole evaluation of this node already sees the
    // force flag.
    if (getForce()) {
        environment->trace("Setting Force!");
        environment->setForce(true);
    }
    bool outcome = false;
    const auto found = std::find_if(std::begin(kGameNodeTargets), std::end(kGameNodeTargets),
                                    [this](const GameNodeTarget& entry) { return entry.code == getNodeTargetCode(); });
    if (found != std::end(kGameNodeTargets))
        outcome = (this->*found->handler)(environment);
    else
        outcome = ActionNode::evaluate(result, environment);
    // Written after either path, so it replaces whatever the engine's evaluate left in the result.
    // The caller gets the same outcome as a boolean value and through closeLevel, which ends the
    // trace level begun above.
    result.setBoolean(outcome);
    return closeLevel(environment, outcome);
}

PlayElement* VXActionNode::getNodeTarget(int32_t code, EvaluationEnvironment* environment)
{
    // Handlers pass codes from their parameters through here. For example, 20063 gives the place
    // where the origin card is, not the origin card itself. The three game codes give null when
    // their card is missing, so callers have to expect null.
    environment->trace("VXActionNode::getNodeTarget %d", code);
    switch (code) {
    case 20057:
        return GamePiles::galaxyOf(environment);
    case 20063:
        return GamePiles::originLocationOf(environment);
    case 20163:
        return GamePiles::blackHoleOf(environment);
    default:
        return ActionNode::getNodeTarget(code, environment);
    }
}

bool VXActionNode::handleTargetGalaxy(EvaluationEnvironment* environment)
{
    environment->trace("target == targetgalaxy");
    // The galaxy is passed on as found, null included, so the outcome is whatever buildEntriesOn
    // returns.
    return buildEntriesOn(GamePiles::galaxyOf(environment), environment);
}

bool VXActionNode::handleThisLocation(EvaluationEnvironment* environment)
{
    environment->trace("target == thisLocation");
    // Resolved step by step instead of through originLocationOf, so that the trace tells a missing
    // origin card from an origin card without a location. Both end the node with false.
    auto* origin = dynamic_cast<VXCard*>(environment->getOriginCard());
    if (!origin) {
        environment->trace("couldn't get originCard!");
        return false;
    }
    VXCard* location = origin->getLocationCard();
    if (!location) {
        environment->trace("Couldn't get origin card's location!");
        return false;
    }
    return buildEntriesOn(location, environment);
}

bool VXActionNode::buildCommandObject(int32_t key, ValueData& value, EvaluationEnvironment* environment,
                                      bool useTarget)
{
    // Only the keyword, the property change and the engine's fallback receive useTarget; the other
    // commands take what they act on from the environment or the value.
    environment->trace("VXActionNode::buildCommandObject %d, %s", key, shown(value).c_str());
    const auto labelled = [&](const char* label) { environment->trace("%s%s", label, shown(value).c_str()); };
    CommandObject* command = nullptr;
    switch (key) {
    case 5:
        labelled("Adding keyword: ");
        command = new VXCommandObject_AddKeyword(useTarget, value, environment);
        break;
    case 17: {
        environment->trace("Add Attribute Modifier: %d", getPropertyKey());
        labelled("With Value: ");
        // The map form carries a pair and must have exactly the keys 1 and 2: 1 is the modifier, 2
        // goes where handleMappedAttributeMod passes its mapped element. A plain value is the
        // modifier by itself, with null for the second part.
        if (value.isIntValueMapValue()) {
            const IntValueMap& map = value.getValueAsIntValueMap();
            hv_assert_quoted(map.size() == 2, "intValueMap->size() == 2");
            command = new VXCommandObject_ModifyProperty(useTarget, getPropertyKey(), &required(map, 1),
                                                         &required(map, 2), environment);
        } else {
            command = new VXCommandObject_ModifyProperty(useTarget, getPropertyKey(), &value, nullptr, environment);
        }
        break;
    }
    case 49: {
        labelled("DrawCard: ");
        // The draw gets its own environment because the drawing player can differ from the current
        // one: a target that is a player card makes its owner draw. The number of cards is still
        // evaluated in the caller's environment, so its expression sees the original player.
        EvaluationEnvironment drawing;
        drawing.copyFrom(environment);
        if (const Card* target = environment->getTargetCard(); target && target->isPlayerCard())
            drawing.setPlayer(ownerOf(target, environment));
        command = new CommandObject_DrawCard(6, 1, 1, evaluatedInteger(value, environment), &drawing);
        break;
    }
    case 76:
        environment->trace("removeFromPlay ");
        // The keyword is added right now, while the command is being built, so it is already on
        // the target when the destroy command is constructed. Without a target only the command is
        // added.
        if (Card* target = environment->getTargetCard())
            target->addKeyword(kRemoveRatherThanDestroyKeyword);
        command = new VXCommandObject_Destroy(environment);
        break;
    case 20001:
        labelled("EmitSound: ");
        command = new VXCommandObject_EmitSound(&value, environment);
        break;
    case 20008:
        labelled("Set War State: ");
        command = new VXCommandObject_SetWarState(&value, environment);
        break;
    // Damage needs several parameters and an environment of its own, so buildDamage does the work
    // and adds the command itself; returning here keeps it away from the shared add at the end.
    case 20011:
        labelled("DoDamage: ");
        return buildDamage(value, environment);
    case 20012:
        environment->trace("destroy target");
        command = new VXCommandObject_Destroy(environment);
        break;
    case 20014:
        labelled("Withdraw: ");
        command = new VXCommandObject_Withdraw(environment);
        break;
    case 20015:
        labelled("EnterBattle: ");
        command = new VXCommandObject_EnterBattle(environment);
        break;
    case 20016:
        environment->trace("GiveEdge: ");
        command = new VXCommandObject_GiveEdge(environment);
        break;
    case 20019:
        environment->trace("reverse direction");
        command = new VXCommandObject_ReverseDirection(environment);
        break;
    case 20022: {
        environment->trace("lose game");
        auto* loss = new VXCommandObject_LoseGame(environment);
        // A value that isn't an integer leaves the loss type as the command's constructor set it.
        // Keys 20026 and 20028 treat the turn number and the AI mode in the same way.
        if (value.isIntegerValue())
            loss->setLossType(value.getValueAsInteger());
        command = loss;
        break;
    }
    case 20023: {
        labelled("Info Box ");
        auto* box = new VXCommandObject_InfoBox(environment);
        box->setValue(value);
        command = box;
        break;
    }
    case 20024:
        labelled("Wait For ");
        command = new VXCommandObject_WaitFor(value, environment);
        break;
    case 20025:
        labelled("ShowObject: ");
        command = new VXCommandObject_ShowObject(environment);
        break;
    case 20026: {
        labelled("ChangeTurn: ");
        auto* change = new VXCommandObject_ChangeTurn(environment);
        if (value.isIntegerValue())
            change->setTurnNumber(value.getValueAsInteger());
        command = change;
        break;
    }
    case 20027:
        labelled("JoinAllFleets: ");
        command = new VXCommandObject_JoinAllFleets(environment);
        break;
    case 20028: {
        labelled("SetAIMode: ");
        auto* mode = new VXCommandObject_SetAIMode(environment);
        if (value.isIntegerValue())
            mode->setAIMode(value.getValueAsInteger());
        command = mode;
        break;
    }
    case 20029: {
        labelled("SetPatrolPath: ");
        auto* patrol = new VXCommandObject_SetPatrolPath(environment);
        patrol->setPatrolPath(value);
        command = patrol;
        break;
    }
    case 20030:
        labelled("EndPatrol: ");
        command = new VXCommandObject_EndPatrol(environment);
        break;
    case 24042:
        labelled("SkipBattleRounds: ");
        command = new VXCommandObject_SkipBattleRounds(&value, environment);
        break;
    default:
        return ActionNode::buildCommandObject(key, value, environment, useTarget);
    }
    // Reached by the cases that set command, which add it here once. A new case must either set
    // command and break, or add its command itself and return.
    environment->addCommandObject(command);
    return true;
}

bool VXActionNode::buildDamage(const ValueData& value, EvaluationEnvironment* environment)
{
    hv_assert_quoted(value.isIntValueMapValue(), "value->isIntValueMapValue()");
    const IntValueMap& map = value.getValueAsIntValueMap();
    // The map's keys are 1 for the amount, 2 for the type, 3 for an optional source code and 4 for
    // an optional flag against pauses. With {1: 3, 2: 5, 3: 20057} the galaxy deals 3 damage of
    // type 5; without key 3 the origin card deals it.
    const ValueData& amount = required(map, 1);
    const ValueData& type = required(map, 2);
    Card* source = environment->getOriginCard();
    // A given source replaces the origin card even when it resolves to nothing or to no card: the
    // source is then null, with no return to the origin.
    if (const ValueData* sourceCode = optional(map, 3))
        source = dynamic_cast<Card*>(getNodeTarget(evaluatedInteger(*sourceCode, environment), environment));
    const bool noPauses = optionalFlag(map, 4);
    EvaluationEnvironment damaging;
    damaging.copyFrom(environment);
    damaging.setOriginCard(source);
    auto* damage = new VXCommandObject_BeginDamage(&damaging);
    // Amount and type are evaluated in the caller's environment, so an expression that refers to
    // the origin card sees the original one and not the damage source. A result that isn't an
    // integer counts as 0.
    damage->setDamageAmount(evaluatedInteger(amount, environment));
    damage->setDamageType(evaluatedInteger(type, environment));
    damage->setNoPauses(noPauses);
    environment->addCommandObject(damage);
    return true;
}

const IntValueMap& VXActionNode::parameters(const char* target, const char* label, EvaluationEnvironment* environment)
{
    environment->trace("target == %s", target);
    IntValueMap& keys = getNodeKeyMap();
    // Only the first entry of the node's key map is read, and its value must be the parameter map.
    // The key of that entry doesn't matter here; handleTakeNodeTarget looks at it separately.
    const ValueData* value = keys.empty() ? nullptr : keys.begin()->second.get();
    hv_assert_quoted(value, "value");
    environment->traceValue(label, *value);
    hv_assert_quoted(value->isIntValueMapValue(), "value->isIntValueMapValue()");
    // The result is a reference into the node and not a copy, so a handler must leave the node's
    // key map unchanged while it reads its parameters.
    return value->getValueAsIntValueMap();
}

bool VXActionNode::handleCreate(EvaluationEnvironment* environment)
{
    // Keys: 0 is the location code, 1 the archetype, 2 an optional owner, 3 and 4 the optional
    // flags for hand and deck. The location code is required even when a flag makes the location
    // unused.
    const IntValueMap& map = parameters("create", "CreateObject: ", environment);
    const int32_t locationCode = requiredEvaluatedInteger(map, 0, environment);
    const ValueData& archetype = required(map, 1);
    PlayElement* location = getNodeTarget(locationCode, environment);

    Player* player = environment->getPlayer();
    // An origin card puts its controller in place of the environment's player. The controller can
    // be null, and then so is the player unless parameter 2 supplies one.
    if (Card* origin = environment->getOriginCard())
        player = controllerOf(origin, environment);
    if (const ValueData* owner = optional(map, 2)) {
        environment->traceValue("found non-default owner: ", *owner);
        EvaluationEnvironment choosing;
        choosing.copyFrom(environment);
        // The owner expression chooses its own card, so it is evaluated in a copy in which the
        // target is marked as missing. The copy keeps that mark out of the environment that the
        // rest of the rule uses.
        choosing.setTargetMissing(true);
        CardList owners;
        owner->getValidTargets(owners, &choosing);
        // The first card found decides, and the new card goes to that card's owner, not its
        // controller. An empty list keeps the player chosen above.
        if (!owners.empty()) {
            hv_assert_quoted(owners.front(), "card");
            player = ownerOf(owners.front(), environment);
        }
    }
    const bool toHand = optionalFlag(map, 3);
    const bool toDeck = optionalFlag(map, 4);
    EvaluationEnvironment creating;
    creating.copyFrom(environment);
    creating.setPlayer(player);
    environment->trace("goingToHand: %d, goingToDeck: %d, player: %p", toHand ? 1 : 0, toDeck ? 1 : 0,
                       static_cast<const void*>(player));
    // The hand wins if both flags are set.
    if ((toHand || toDeck) && player && player->getPlayArea())
        creating.setTarget(toHand ? player->getPlayArea()->getHand() : player->getPlayArea()->getDrawDeck());
    auto* create = new VXCommandObject_CreateCard(archetype, &creating);
    // A card created on the map gets its location as the target of the command. For hand or deck
    // the pile is already the target in the copied environment, and both event codes are set to 0
    // instead.
    if (!toHand && !toDeck) {
        create->setTarget(location);
    } else {
        create->setEmittedEvent(0);
        create->setEmittedPreEvent(0);
    }
    environment->addCommandObject(create);
    // creating is a local copy, so the integer it holds under this key has to be carried back for
    // the caller's environment to have it.
    environment->setInt(kCreatedCardKey, creating.getInt(kCreatedCardKey));
    return true;
}

bool VXActionNode::handleGenerateDestiny(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("GenerateDestiny", "GenerateDestiny: ", environment);
    // Keys: 0 is the code of the node, 1 the amount, 2 an optional code of another card. The node
    // becomes the origin, and its controller becomes the player.
    PlayElement* node = getNodeTarget(requiredEvaluatedInteger(map, 0, environment), environment);
    environment->traceCard("Node: ", dynamic_cast<Card*>(node));
    const int32_t amount = evaluatedInteger(required(map, 1), environment);
    EvaluationEnvironment generating;
    generating.copyFrom(environment);
    generating.setOriginCard(node);
    if (node)
        generating.setPlayer(controllerOf(node, environment));
    if (const ValueData* other = optional(map, 2)) {
        environment->traceValue("found non-default target: ", *other);
        // This code is taken literally and not evaluated; a value that isn't an integer asks
        // getNodeTarget for code 0. If the element found is a card, its controller replaces the
        // node's controller as the player, while the origin stays the node. Otherwise the player
        // stays as it was.
        PlayElement* card = getNodeTarget(other->isIntegerValue() ? other->getValueAsInteger() : 0, environment);
        environment->traceCard("non-default target: ", dynamic_cast<Card*>(card));
        if (dynamic_cast<Card*>(card))
            generating.setPlayer(controllerOf(card, environment));
    }
    environment->trace("generating %d destiny", amount);
    auto* destiny = new VXCommandObject_GenerateDestiny(&generating);
    destiny->setAmount(amount);
    environment->addCommandObject(destiny);
    return true;
}

bool VXActionNode::handleChangeSystemType(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("changeSystemType", "ChangeSystemType: ", environment);
    PlayElement* node = getNodeTarget(requiredInteger(map, 0), environment);
    // Parameter 1, the new type, is handed over without evaluation. Player, origin and target stay
    // the same, so the command is built on the caller's environment and no copy is needed.
    auto* change = new VXCommandObject_ChangeSystemType(environment, required(map, 1));
    change->setNode(node);
    environment->addCommandObject(change);
    return true;
}

bool VXActionNode::handleMappedAttributeMod(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("MappedAttributeMod", "AttributeMod: ", environment);
    // Keys: 0 is the code of the card to change, 1 the modifier and 2 an optional id of the mapped
    // element. The code and the id may be expressions; the modifier is passed on unevaluated.
    auto* target = dynamic_cast<VXCard*>(getNodeTarget(evaluatedInteger(required(map, 0), environment), environment));
    environment->trace("Target: %p", static_cast<const void*>(target));
    const ValueData& modifier = required(map, 1);
    ValueData mapped;
    if (const ValueData* mappedID = optional(map, 2)) {
        const int32_t elementID = evaluatedInteger(*mappedID, environment);
        mapped.setInteger(elementID);
        // The card is looked up only for the trace. The command receives the id, so an id that
        // belongs to no card still goes through.
        const auto* mappedCard = dynamic_cast<const Card*>(environment->getGame()->getPlayElement(elementID));
        environment->traceCard("found mapped target: ", mappedCard);
        environment->traceCard("mapped target: ", mappedCard);
    }
    EvaluationEnvironment modifying;
    modifying.copyFrom(environment);
    modifying.setTarget(target);
    environment->trace("Add Attribute Modifier: %d", getPropertyKey());
    environment->traceValue("With Value: ", modifier);
    // The property key comes from the node and not from the parameter map. The mapped value is
    // passed even when parameter 2 is absent, as an empty ValueData, whereas key 17 with a plain
    // value passes null there.
    environment->addCommandObject(
        new VXCommandObject_ModifyProperty(true, getPropertyKey(), &modifier, &mapped, &modifying));
    return true;
}

bool VXActionNode::handleShowCardEffect(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("showCardEffect", "ShowCardEffect: ", environment);
    // Keys: 0 is the source code, 1 the target code and 2 the flag for a quick show. All three
    // must be stored as plain values, and the flag is required here, unlike the flags of
    // handleCreate.
    PlayElement* source = getNodeTarget(requiredInteger(map, 0), environment);
    PlayElement* target = getNodeTarget(requiredInteger(map, 1), environment);
    const ValueData& quick = required(map, 2);
    hv_assert_quoted(quick.isBooleanValue(), "finder->second->isBooleanValue()");
    EvaluationEnvironment showing;
    showing.copyFrom(environment);
    // The source becomes the origin only if it is a card, and null otherwise; the target may be a
    // play element of any kind.
    showing.setOriginCard(dynamic_cast<Card*>(source));
    showing.setTarget(target);
    auto* show = new VXCommandObject_ShowCardEffect(&showing);
    show->setQuickShow(quick.getValueAsBoolean());
    environment->addCommandObject(show);
    return true;
}

bool VXActionNode::handleTakeNodeTarget(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("TakeNodeTarget", "TakeNodeTarget: ", environment);
    // Keys: 0 is the code of the taker, 1 the code of what is taken. It is the taker's owner, not
    // its controller, who becomes the player; without an owner the environment's player stays.
    PlayElement* taker = getNodeTarget(requiredInteger(map, 0), environment);
    PlayElement* taken = getNodeTarget(requiredInteger(map, 1), environment);
    EvaluationEnvironment taking;
    taking.copyFrom(environment);
    if (Player* owner = ownerOf(taker, environment))
        taking.setPlayer(owner);
    taking.setTarget(taken);
    // The same entry that parameters read: its value gave the two codes, and its key now decides
    // between control (20013) and ownership (20018). Another key adds no command, and the node
    // still reports true.
    switch (getNodeKeyMap().begin()->first) {
    case kTakeControlKey:
        environment->trace("Take Control: ");
        environment->addCommandObject(new VXCommandObject_TakeControl(&taking));
        break;
    case kTakeOwnershipKey:
        environment->trace("Take Ownership: ");
        environment->addCommandObject(new VXCommandObject_TakeOwnership(&taking));
        break;
    default:
        break;
    }
    return true;
}

bool VXActionNode::handleJoinFleet(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("joinFleetNodeTarget", "joinFleetNodeTarget: ", environment);
    // Both parameters are names of game options that hold play element ids, so these cards come
    // from the game's named integers and not from node target codes.
    Card* unit = namedCard(required(map, 0), environment);
    Card* fleetHolder = namedCard(required(map, 1), environment);
    VXFleet* fleet = nullptr;
    // The second card only points to the fleet: its attribute 24036 is the fleet's play element
    // id. With 812 in that attribute, element 812 is the fleet if it is a VXFleet. Otherwise the
    // fleet stays null, and the command is added with a null target.
    if (fleetHolder)
        fleet = dynamic_cast<VXFleet*>(
            environment->getGame()->getPlayElement(fleetHolder->getAttributeValue(kFleetAttribute, environment)));
    EvaluationEnvironment joining;
    joining.copyFrom(environment);
    joining.setOriginCard(unit);
    joining.setTarget(fleet);
    environment->addCommandObject(new VXCommandObject_JoinFleet(&joining));
    return true;
}

bool VXActionNode::handleCreateQueuedCommand(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("createQueuedCommandNodeTarget", "createQueuedCommmand: ", environment);
    // Keys: 0 is the name of the ordering card, 1 the class id of the command to queue and 2 the
    // map of its arguments. The ordering card's owner becomes the player; without one the
    // environment's player stays.
    Card* orderer = namedCard(required(map, 0), environment);
    const int32_t classID = requiredInteger(map, 1);
    const ValueData& values = required(map, 2);
    hv_assert_quoted(values.isIntValueMapValue(), "finder->second->isIntValueMapValue()");
    EvaluationEnvironment ordering;
    ordering.copyFrom(environment);
    if (Player* owner = ownerOf(orderer, environment))
        ordering.setPlayer(owner);
    auto* create = new VXCommandObject_CreateQueuedCommand(&ordering);
    create->setQueuedClassID(classID);
    create->setParameters(queuedArguments(classID, values, environment));
    environment->addCommandObject(create);
    return true;
}

ValueData VXActionNode::queuedArguments(int32_t classID, const ValueData& values, EvaluationEnvironment* environment)
{
    ValueData arguments;
    // Must come before the reference is taken, because the value has to hold an integer map by
    // then. Later changes through map are changes to arguments.
    arguments.ensureIntIntMap();
    IntIntMap& map = arguments.getValueAsIntIntMap();
    for (const auto& [key, value] : values.getValueAsIntValueMap()) {
        ValueData resolved(*value);
        resolved.resolveExpression(environment);
        // Script arguments count from 0 and the command's from 1. With {0: "x", 1: 7} the result
        // is 1 for the option named x and 2 for 7. Expressions are resolved first, a text becomes
        // its option's integer, and anything else becomes 0.
        map[key + 1] = resolved.isStringValue() ? named(resolved, environment)
                       : resolved.isIntegerValue() ? resolved.getValueAsInteger()
                                                   : 0;
    }
    // A script gives only the card and the target for a played card, and the full set of seven
    // arguments is built from them. Card 40 on target 55, with default action 9 and archetype 300,
    // turns {1: 40, 2: 55} into {1: 40, 2: 9, 3: 55, 4: 0, 5: 300, 6: 0, 7: 40}.
    if (classID == QueuedCommand_PlayCard::kClassID) {
        // Both ids are read before the map is replaced below, since slot 2 changes its meaning
        // from target to action.
        const int32_t cardID = map.count(1) ? map[1] : 0;
        const int32_t targetID = map.count(2) ? map[2] : 0;
        Card* card = dynamic_cast<Card*>(environment->getGame()->getPlayElement(cardID));
        const Action* play = card ? card->getDefaultAction() : nullptr;
        // If the id belongs to no card, action and archetype are 0, while the given ids are kept.
        map = {{1, cardID}, {2, play ? play->getActionID() : 0}, {3, targetID}, {4, 0},
               {5, card ? card->getArchetypeID() : 0}, {6, 0}, {7, cardID}};
    }
    environment->traceValue("argData: ", arguments);
    return arguments;
}

bool VXActionNode::handleVoterDrag(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("handeVoterDrag", "voterDrag: ", environment);
    Card* dragger = namedCard(required(map, 0), environment);
    const ValueData& entity = required(map, 1);
    // The entity may be given directly as an id or by the name of a game option; named alone would
    // turn a direct id into 0.
    const int32_t entityID = entity.isIntegerValue() ? entity.getValueAsInteger() : named(entity, environment);
    environment->trace("EntityID: %d", entityID);
    const int32_t from = requiredInteger(map, 2);
    const int32_t to = requiredInteger(map, 3);
    EvaluationEnvironment dragging;
    dragging.copyFrom(environment);
    Player* owner = ownerOf(dragger, environment);
    // The owner is recorded twice, as the player of the environment and as the player id of the
    // command. Without an owner neither is set: the copied player stays, and the command keeps the
    // id it was constructed with.
    if (owner)
        dragging.setPlayer(owner);
    auto* drag = new VXCommandObject_VoterDrag(&dragging);
    if (owner)
        drag->setPlayerID(owner->getPlayerID());
    drag->setEntityID(entityID);
    drag->setFromCategory(from);
    drag->setToCategory(to);
    environment->addCommandObject(drag);
    return true;
}

bool VXActionNode::handleCreateTravelGroup(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("hanldeCreateTravelGroup", "createTravelGroup: ", environment);
    Card* creator = namedCard(required(map, 0), environment);
    // Keys: 0 is the creator's name, 1 the result name, 2 and 3 the names of origin and
    // destination, 4 the distance and 5 the jump factor. The result name is passed on as text,
    // whereas the other names are turned into integers here.
    const ValueData& resultName = required(map, 1);
    hv_assert_quoted(resultName.isStringValue(), "finder->second->isStringValue()");
    const int32_t origin = named(required(map, 2), environment);
    const int32_t destination = named(required(map, 3), environment);
    // Distance and jump factor must be stored as integers; neither is evaluated as an expression.
    const int32_t distance = requiredInteger(map, 4);
    const int32_t jumpFactor = requiredInteger(map, 5);
    EvaluationEnvironment creating;
    creating.copyFrom(environment);
    Player* owner = ownerOf(creator, environment);
    if (owner)
        creating.setPlayer(owner);
    auto* create = new VXCommandObject_CreateTravelGroupCard(&creating);
    if (owner)
        create->setPlayerID(owner->getPlayerID());
    create->setOriginID(origin);
    create->setDestinationID(destination);
    create->setDistance(distance);
    create->setJumpFactor(jumpFactor);
    create->setResultName(resultName.getValueAsString());
    environment->addCommandObject(create);
    return true;
}

bool VXActionNode::handleSwitchLane(EvaluationEnvironment* environment)
{
    const IntValueMap& map = parameters("switchLane", "switchLane: ", environment);
    auto* lane = new VXCommandObject_SwitchJumpLane(environment);
    // The two ends of the lane are given by name and passed in the order of their keys, 0 and then
    // 1. An end that isn't a text is passed as 0.
    const int32_t nodeA = named(required(map, 0), environment);
    const int32_t nodeB = named(required(map, 1), environment);
    lane->setNodes(nodeA, nodeB);
    environment->addCommandObject(lane);
    return true;
}
