/*
 * Changes the evaluation environment through one job, picked by the first key of the node key map.
 * evaluate hands the job to evaluateJob while getValidTargets has its own switch, and both share
 * the helpers that store numbers, test or set flags and build targets. A built target runs from
 * the first value through buildTarget into the slot the target play area names. The stored target
 * choice picks among several candidates and can be lowered by that, so one build can affect the
 * next. A query sets the offered list aside first, and the job decides whether it comes back.
 */
#include "common/node/setenvironmentnode.h"

#include "common/all/binarystream.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/node/eplayarea.h"
#include "common/rules/evaluationenvironment.h"

namespace {

// A custom-card value holding this code adds the cards the origin card
// carries.
constexpr int32_t kCarriedCardsCustomCardCode = 59;

constexpr int32_t kTurnPropertiesTargetPlayArea = 23;
constexpr int32_t kCustomCardListTargetPlayArea = 56;

// Id 0 stands for no element, which is how a null element clears targets 3 and 4.
int32_t setEnvironmentElementID(const PlayElement* element)
{
    return element ? element->getElementID() : 0;
}

ValueData setEnvironmentBoolean(bool flag)
{
    ValueData value;
    value.setBoolean(flag);
    return value;
}

} // namespace

// With keys 56 and 79 in the map, the value under 56 is used and the other is not looked at. The
// map still owns the value, so the pointer lasts only as long as its entry.
const ValueData* SetEnvironmentNode::firstValue() const
{
    return mNodeKeyValueMap.empty() ? nullptr : mNodeKeyValueMap.begin()->second.get();
}

// The 0 for an empty map matches no job and would fall through to a target build, so callers check
// firstValue first.
int32_t SetEnvironmentNode::firstKey() const
{
    return mNodeKeyValueMap.empty() ? 0 : mNodeKeyValueMap.begin()->first;
}

bool SetEnvironmentNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(SetEnvironmentNode");
    const ValueData* value = firstValue();
    if (!value)
        return closeLevel(environment, false);
    if (!evaluateJob(firstKey(), *value, result, environment))
        return closeLevel(environment, false);
    return closeLevel(environment, true);
}

// False leaves the result as the job left it.
bool SetEnvironmentNode::evaluateJob(int32_t job, const ValueData& value, ValueData& result,
                                     EvaluationEnvironment* environment)
{
    Game* game = environment->getGame();
    switch (job) {
    case kSetFromObjectKey: {
        environment->trace("setting environment from object.");
        int32_t elementID = 0;
        PlayElement* element = elementOfValue(value, environment, elementID);
        if (element)
            environment->trace("got elementID: %d", elementID);
        else
            environment->trace("couldn't get element");
        // A missing element is passed on as null, so a known slot is emptied rather than left with
        // its old content, and the job still succeeds.
        setTargetByPlayArea(element, environment);
        break;
    }
    case kSetStringIntValueKey: {
        environment->trace("setting string int value. %s", mStringValue.c_str());
        // Here the option receives the id of a built target. Without one the option keeps its
        // earlier value, and the job succeeds all the same.
        PlayElement* element = buildTarget(environment);
        if (element) {
            environment->trace("%s = elementID: %d", mStringValue.c_str(), element->getElementID());
            game->setGameOption(mStringValue, element->getElementID());
        } else {
            environment->trace("couldn't get element");
        }
        break;
    }
    case kSetStringIntMapKey: {
        environment->trace("setting string int map from object.");
        int32_t elementID = 0;
        // The call also fills elementID, which is stored below even when no element has that id: a
        // value that gives no integer sets the option to 0.
        if (elementOfValue(value, environment, elementID))
            environment->trace("%s = elementID: %d", mStringValue.c_str(), elementID);
        else
            environment->trace("couldn't get element, %s = %d", mStringValue.c_str(), elementID);
        game->setGameOption(mStringValue, elementID);
        break;
    }
    case kSetCustomNumberKey:
    case kSetCustomNumber2Key:
    case kSetAlternateDurationKey:
        // The outcome is not used here: a value that is no integer leaves the stored number alone
        // and the node still answers true. getValidTargets fails on it for the two custom numbers.
        storeResolvedInteger(job, value, environment);
        break;
    case kCustomCommandsKey:
    case kCheckDoingPreventByKey:
        environment->trace(job == kCustomCommandsKey ? "checking custom command variable."
                                                     : "checking getDoingPreventBy.");
        if (!testedFlag(job, environment)) {
            result.setBoolean(false);
            return false;
        }
        break;
    case kClearTargetKey:
        environment->trace("Clear Target Set Environment Node.");
        clearTarget(mTargetPlayArea, environment);
        if (result.isBooleanValue())
            result.setBoolean(true);
        return true;
    case kSetIgnorePlayerKey:
    case kSetTargetGottenKey:
    case kSetWillExpireKey:
    case kSetForceKey:
        if (!setFlag(job, value, environment)) {
            result.setBoolean(false);
            return false;
        }
        break;
    default:
        if (!doBuildTarget(environment))
            return false;
        break;
    }
    result.setBoolean(true);
    return true;
}

PlayElement* SetEnvironmentNode::elementOfValue(const ValueData& value, EvaluationEnvironment* environment,
                                                int32_t& elementID)
{
    // What evaluate returns is not used: whatever the local holds afterwards counts, made 0 unless
    // it is an integer. The id is handed out even when the returned element is null.
    ValueData evaluated;
    value.evaluate(evaluated, environment);
    evaluated.ensureInteger(0);
    elementID = evaluated.getValueAsInteger();
    return environment->getGame()->getPlayElement(elementID);
}

bool SetEnvironmentNode::storeResolvedInteger(int32_t job, const ValueData& value, EvaluationEnvironment* environment)
{
    struct NumberJob
    {
        const char* text;
        int32_t key;
        const char* label;
    };
    // Any job but the two custom numbers is taken for the alternate duration, so pass only the
    // three number jobs; a fourth would need its own row here.
    const NumberJob numberJob = job == kSetCustomNumberKey
                                    ? NumberJob{"setting environment custom variable\n", kCustomNumberKey,
                                                "Custom number: "}
                                : job == kSetCustomNumber2Key
                                    ? NumberJob{"setting environment custom variable2\n", kCustomNumber2Key,
                                                "Custom number2: "}
                                    : NumberJob{"setting environment Alternateduration\n", kAlternateDurationKey,
                                                "AlternateDuration: "};
    environment->trace("%s", numberJob.text);
    // Resolving happens on a copy, so the node keeps its expression and can give a fresh number at
    // the next evaluation.
    ValueData resolved(value);
    resolved.resolveExpression(environment);
    if (!resolved.isIntegerValue())
        return false;
    environment->setValue(numberJob.key, &resolved);
    environment->traceValue(numberJob.label, resolved);
    return true;
}

bool SetEnvironmentNode::testedFlag(int32_t job, EvaluationEnvironment* environment) const
{
    return job == kCustomCommandsKey ? environment->getCustomCommand() : environment->getDoingPreventBy();
}

void SetEnvironmentNode::clearTarget(int32_t playArea, EvaluationEnvironment* environment)
{
    switch (playArea) {
    case kTargetPlayArea:
        environment->trace("clearing target1");
        environment->setTarget(nullptr);
        break;
    case kDynamicCardPlayArea:
        environment->trace("clearing Dynamic Card");
        environment->setDynamicCard(nullptr);
        break;
    case kDynamicCard2PlayArea:
        environment->trace("clearing Dynamic Card2");
        environment->setDynamicCard2(nullptr);
        break;
    // Target 2 has no case of its own: it and each area not listed above clear target 2.
    default:
        environment->trace("clearing target2");
        environment->setTarget2(nullptr);
        break;
    }
}

// A resolved value that is no boolean counts as false; an ignore-player
// value that is no boolean as true.
bool SetEnvironmentNode::setFlag(int32_t job, const ValueData& value, EvaluationEnvironment* environment)
{
    switch (job) {
    case kSetIgnorePlayerKey:
        environment->trace("Set Ignore Player.");
        // The raw value is read without resolving it, unlike the will-expire and force jobs below:
        // an integer 0 therefore sets the flag to true.
        environment->setIgnorePlayer(!value.isBooleanValue() || value.getValueAsBoolean());
        return true;
    case kSetTargetGottenKey:
        environment->trace("Set Target Gotten.");
        // The first run sets the flag and succeeds; a second on the same environment fails and
        // leaves it set, unless it was reset in between.
        if (environment->getTargetGotten()) {
            environment->trace("TargetGotten already set!");
            return false;
        }
        environment->setTargetGotten(true);
        return true;
    default: {
        const bool willExpire = job == kSetWillExpireKey;
        environment->trace(willExpire ? "Set Will Expire Key." : "Set Force Key.");
        ValueData resolved(value);
        resolved.resolveExpression(environment);
        const bool flag = resolved.isBooleanValue() && resolved.getValueAsBoolean();
        if (willExpire)
            environment->setWillExpire(flag);
        else
            environment->setForce(flag);
        environment->traceValue(willExpire ? "Will Expire set to" : "Force set to", setEnvironmentBoolean(flag));
        return true;
    }
    }
}

// For the target and dynamic-card slots, stores what buildTarget returns and judges success by
// reading the slot back. A failed build therefore does not keep the former target but overwrites
// it with null.
bool SetEnvironmentNode::doBuildTarget(EvaluationEnvironment* environment)
{
    environment->trace("SetEnvironmentNode::doBuildTarget %d", mTargetPlayArea);
    switch (mTargetPlayArea) {
    case kTargetPlayArea:
        environment->trace("Setting Target1");
        // buildTarget runs before the slot is written, so it can still read the old target: with
        // the integer code of target 2 as the value, this copies target 2 into target 1.
        environment->setTarget(buildTarget(environment));
        return environment->getTarget() != nullptr;
    case kTarget2PlayArea:
        environment->trace("Setting Target2");
        environment->setTarget2(buildTarget(environment));
        return environment->getTarget2() != nullptr;
    case kTurnPropertiesTargetPlayArea:
        return buildTurnPropertiesTarget(environment);
    case kDynamicCardPlayArea:
        environment->trace("Setting Dynamic Card");
        // The dynamic slots take only cards. An element of another kind becomes null in the cast,
        // which empties the slot and fails the build.
        environment->setDynamicCard(dynamic_cast<Card*>(buildTarget(environment)));
        return environment->getDynamicCard() != nullptr;
    case kDynamicCard2PlayArea:
        environment->trace("Setting Dynamic Card2");
        environment->setDynamicCard2(dynamic_cast<Card*>(buildTarget(environment)));
        return environment->getDynamicCard2() != nullptr;
    case kCustomCardListTargetPlayArea:
        environment->trace("Adding CustomCard");
        // Needs a first value, which evaluate has checked before control gets here; a subclass or
        // another caller must ensure the same.
        if (firstValue()->containsInteger(kCarriedCardsCustomCardCode))
            return addCarriedCardsToCustomList(environment);
        return addBuiltCardToCustomList(environment);
    default:
        environment->trace("Unknown target");
        return false;
    }
}

bool SetEnvironmentNode::addCarriedCardsToCustomList(EvaluationEnvironment* environment)
{
    Card* origin = environment->getOriginCard();
    if (!origin)
        return false;
    CardList carried;
    origin->collectAllCards(carried);
    for (const Card* card : carried) {
        if (card != origin)
            environment->addCustomCard(card);
    }
    return true;
}

bool SetEnvironmentNode::addBuiltCardToCustomList(EvaluationEnvironment* environment)
{
    auto* card = dynamic_cast<Card*>(buildTarget(environment));
    if (card)
        environment->addCustomCard(card);
    return card != nullptr;
}

bool SetEnvironmentNode::buildTurnPropertiesTarget(EvaluationEnvironment* environment)
{
    environment->trace("pile: Turn Properties");
    return true;
}

PlayElement* SetEnvironmentNode::buildTarget(EvaluationEnvironment* environment)
{
    // The query below gets a copy, so the precondition-testing mode set on it does not spill into
    // the caller's environment. The candidates and the selected player are still recorded on the
    // caller's own.
    EvaluationEnvironment child;
    child.copyFrom(environment);
    child.setTestingPreconditions(true);
    environment->trace("getting valid targets.");
    const ValueData* value = firstValue();
    if (!value)
        return nullptr;
    // Integers and strings are shortcuts that skip the query and the target choice: an integer is
    // a play-area code for an existing target, a string the name of a match option.
    if (value->isIntegerValue()) {
        environment->trace("Setting target to another target.");
        Card* card = targetByCode(value->getValueAsInteger(), environment);
        if (card)
            environment->setTargetCandidates({card});
        return card;
    }
    if (value->isStringValue()) {
        Game* game = environment->getGame();
        const int32_t elementID = game->getGameOption(value->getValueAsString());
        environment->trace("getting elementID from string ID %s = %d", value->getValueAsString().c_str(), elementID);
        return game->getPlayElement(elementID);
    }
    CardList candidates;
    value->getValidTargets(candidates, &child);
    return chooseCandidate(candidates, environment);
}

Card* SetEnvironmentNode::targetByCode(int32_t code, EvaluationEnvironment* environment)
{
    switch (code) {
    case kTargetPlayArea:
        environment->trace("setting target to target1");
        return environment->getTargetCard();
    case kTarget2PlayArea:
        environment->trace("Setting target to target2");
        return environment->getTarget2Card();
    case kThisPlayArea:
        environment->trace("Setting target to this");
        return environment->getOriginCard();
    case kDynamicCardPlayArea:
        environment->trace("Setting target to dynamiccard");
        return environment->getDynamicCard();
    case kDynamicCard2PlayArea:
        environment->trace("Setting target to dynamiccard2");
        return environment->getDynamicCard2();
    default:
        environment->trace("couldn't figure out target.");
        return nullptr;
    }
}

// A choice beyond the candidates falls back to the last one and stays there;
// with no candidates it wraps below zero, which the next build with
// candidates brings down to the last of those.
Card* SetEnvironmentNode::chooseCandidate(const CardList& candidates, EvaluationEnvironment* environment)
{
    const auto count = static_cast<uint32_t>(candidates.size());
    // With choice 5 and 3 candidates the choice becomes 2 and remains 2 when a later build offers
    // 6. With choice 2 and no candidates it becomes 4294967295, traced as -1, and the build fails;
    // 3 candidates next time bring it to 2. Choice 0 is left out so that it stays 0 through an
    // empty list.
    if (mTargetChoice >= count && mTargetChoice != 0)
        mTargetChoice = count - 1;
    environment->trace("targetChoice: %d", static_cast<int32_t>(mTargetChoice));
    if (mTargetChoice >= count) {
        environment->trace("no cards matched!");
        return nullptr;
    }
    environment->setTargetCandidates(candidates);
    Card* chosen = candidates[mTargetChoice];
    environment->traceCard("setting target to card: ", chosen);
    if (!chosen) {
        environment->trace("ARGH! card is null!!");
        return nullptr;
    }
    if (chosen->isPlayerCard()) {
        environment->trace("setting player on environment too!");
        Player* player = environment->getGame()->getPlayer(chosen->getPlayerID());
        if (player)
            environment->setSelectedPlayer(player);
        else
            environment->trace("Couldn't get player for player card?!?");
    } else {
        environment->setTargetRequested(true);
    }
    return chosen;
}

// Without an element, targets 3 and 4 are cleared like the other slots.
void SetEnvironmentNode::setTargetByPlayArea(PlayElement* element, EvaluationEnvironment* environment)
{
    // Null for a null element and for one that is no card. The origin and dynamic slots take this
    // pointer, so such an element empties them, while targets 1 and 2 take the element itself.
    auto* card = dynamic_cast<Card*>(element);
    switch (mTargetPlayArea) {
    case kTargetPlayArea:
        environment->setTarget(element);
        break;
    case kTarget2PlayArea:
        environment->setTarget2(element);
        break;
    case kThisPlayArea:
        environment->setOriginCard(card);
        break;
    case kDynamicCardPlayArea:
        environment->setDynamicCard(card);
        break;
    case kDynamicCard2PlayArea:
        environment->setDynamicCard2(card);
        break;
    case kTarget3PlayArea:
        environment->setInt(kTarget3Key, setEnvironmentElementID(element));
        break;
    case kTarget4PlayArea:
        environment->setInt(kTarget4Key, setEnvironmentElementID(element));
        break;
    default:
        environment->trace("couldn't get play area to set %d", mTargetPlayArea);
        break;
    }
    if (card && card->isPlayerCard()) {
        environment->trace("got PlayerCard, setting %d on env.", card->getPlayerID());
        environment->setSelectedPlayer(environment->getGame()->getPlayer(card->getPlayerID()));
    }
}

bool SetEnvironmentNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:SetEnvironmentNode");
    // Copied before the clear, which would otherwise lose the caller's cards. An early failure
    // leaves targets empty; jobs that merely change the environment give this copy back so that
    // they do not narrow the query.
    const CardList offered = targets;
    targets.clear();
    const ValueData* value = firstValue();
    if (!value)
        return closeLevel(environment, false);
    const int32_t job = firstKey();
    switch (job) {
    case kSetCustomNumberKey:
    case kSetCustomNumber2Key:
        if (!storeResolvedInteger(job, *value, environment))
            return closeLevel(environment, false);
        targets = offered;
        return closeLevel(environment, true);
    case kCustomCommandsKey:
    case kCheckDoingPreventByKey:
        if (!testedFlag(job, environment))
            return closeLevel(environment, false);
        targets = offered;
        return closeLevel(environment, true);
    case kSetAlternateDurationKey:
        // An alternate duration that is no integer does not fail the query but leaves the list
        // empty; a custom number that is no integer fails it.
        if (storeResolvedInteger(job, *value, environment))
            targets = offered;
        return closeLevel(environment, true);
    case kClearTargetKey:
        environment->trace("Clear Target Set Environment Node.");
        clearTarget(mTargetPlayArea == kTargetPlayArea ? kTargetPlayArea : kTarget2PlayArea, environment);
        targets = offered;
        return closeLevel(environment, true);
    case kSetIgnorePlayerKey:
    case kSetTargetGottenKey:
    case kSetWillExpireKey: {
        // The offered list returns even when the flag job fails, so the caller has to look at the
        // outcome rather than at the list.
        const bool outcome = setFlag(job, *value, environment);
        targets = offered;
        return closeLevel(environment, outcome);
    }
    default:
        return closeLevel(environment, buildTargetForQuery(targets, offered, environment));
    }
}

// Target 1 answers with the chosen target alone; target 2 becomes the
// environment's target-2 card list and the offered list comes back. The other
// slots give back the offered list, and the custom card list gives it back on
// failure too.
bool SetEnvironmentNode::buildTargetForQuery(CardList& targets, const CardList& offered,
                                             EvaluationEnvironment* environment)
{
    switch (mTargetPlayArea) {
    case kTargetPlayArea:
        environment->trace("Setting Target1");
        environment->setTarget(buildTarget(environment));
        if (!environment->getTarget())
            return false;
        // The caller emptied targets, so it holds this one card at most. A target that is no card
        // leaves it empty with the query still succeeding.
        if (Card* target = environment->getTargetCard())
            targets.push_back(target);
        return true;
    case kTarget2PlayArea:
        environment->trace("Setting Target2");
        environment->setTarget2(buildTarget(environment));
        if (!environment->getTarget2())
            return false;
        if (Card* target2 = environment->getTarget2Card())
            targets.push_back(target2);
        // The list holds nothing but target 2 at this point, so it has to be stored before the
        // offered cards overwrite it.
        environment->setTarget2CardList(targets);
        targets = offered;
        break;
    case kTurnPropertiesTargetPlayArea:
        if (!buildTurnPropertiesTarget(environment))
            return false;
        break;
    case kCustomCardListTargetPlayArea: {
        environment->trace("Adding CustomCard");
        const bool added = addBuiltCardToCustomList(environment);
        // The offered list comes back even when no card was built.
        targets = offered;
        if (!added)
            return false;
        break;
    }
    // Dynamic cards and the remaining slots fail in a query, with targets left empty and nothing
    // built.
    default:
        return false;
    }
    if (environment->getTarget2Missing() && mTargetPlayArea == kTarget2PlayArea)
        environment->trace("needtarget2 and in a settarget2 node, so leaving the valid targets as only what was set.");
    else
        targets = offered;
    return true;
}

BinaryStream& SetEnvironmentNode::convertComponentToData(BinaryStream& stream) const
{
    // The order here is the stream format: header, base data, play area, string, choice.
    // reconstructComponentFromData reads in the same order, so a new field belongs at the end
    // under a higher version.
    writeHeader(stream);
    ExpressionTreeNode::convertComponentToData(stream);
    stream.writeInt(mTargetPlayArea);
    stream.writeString(mStringValue);
    stream.writeInt(static_cast<int32_t>(mTargetChoice));
    return endWriting(stream);
}

bool SetEnvironmentNode::reconstructComponentFromData(BinaryStream& stream)
{
    constexpr int32_t kTargetChoiceVersion = 2;
    int32_t version = 0;
    if (!readHeader(stream, version) || !ExpressionTreeNode::reconstructComponentFromData(stream)
        || !stream.readInt(mTargetPlayArea) || !stream.readString(mStringValue))
        return false;
    // For version 1 this 0 is what gets assigned, so reading into a node already in use also
    // resets its choice.
    int32_t targetChoice = 0;
    if (version >= kTargetChoiceVersion && !stream.readInt(targetChoice))
        return false;
    // The cast back undoes the one made when writing, so a wrapped choice of 4294967295 travels as
    // -1 and returns unchanged.
    mTargetChoice = static_cast<uint32_t>(targetChoice);
    return endReading(stream);
}
