/*
 * Sets a target in the environment, either from an element ID the node evaluates or by choosing
 * among candidate cards the one with the highest or lowest attribute. The choice leaves the IDs of
 * the tied best cards under kTargetCandidatesKey, and when mRecordTarget is set doBuildTarget
 * files that list under the node's play area. Targets 3 and 4 are stored here as element IDs;
 * other play areas go through the engine node.
 */
#include "rules/node/vxsetenvironmentnode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"

namespace {

// The card a rule created most recently.
constexpr int32_t kLastCreatedCardKey = 20001;
// Starting bounds of the search. A value below -9999 cannot win as highest, nor one above 9999 as
// lowest, while a value equal to the bound still counts as a tie.
constexpr int32_t kNoHighest = -9999;
constexpr int32_t kNoLowest = 9999;

// The pointer still belongs to the map, so it must not outlive the entry; an empty map gives null.
const ValueData* firstNodeValue(IntValueMap& map)
{
    return map.empty() ? nullptr : map.begin()->second.get();
}

} // namespace

VXSetEnvironmentNode::VXSetEnvironmentNode()
{
    setTargetPlayArea(0);
}

BinaryStream& VXSetEnvironmentNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    SetEnvironmentNode::convertComponentToData(stream);
    // The flag sits between the engine's data and the end mark, and reading must keep that place.
    stream.writeFlag(mRecordTarget);
    return endWriting(stream);
}

bool VXSetEnvironmentNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && SetEnvironmentNode::reconstructComponentFromData(stream)
           && stream.readFlag(mRecordTarget)
           && endReading(stream);
}

bool VXSetEnvironmentNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(VXSetEnvironmentNode");
    IntValueMap& parameters = getNodeKeyMap();
    bool outcome = false;
    // Only the first entry of the map decides whether the target comes from an object.
    if (!parameters.empty() && parameters.begin()->first == kSetFromObjectKey) {
        environment->trace("setting environment from object.");
        ValueData evaluated;
        parameters.begin()->second->evaluate(evaluated, environment);
        // A result that is not an integer is looked up as ID 0. When the lookup finds no element,
        // the last created card takes its place.
        const int32_t elementID = evaluated.isIntegerValue() ? evaluated.getValueAsInteger() : 0;
        PlayElement* element = environment->getGame()->getPlayElement(elementID);
        if (element) {
            environment->trace("got elementID: %d", elementID);
        } else {
            environment->trace("couldn't get element");
            element = environment->getCard(kLastCreatedCardKey);
            if (element)
                environment->trace("got last card created elementID: %d", element->getElementID());
        }
        setTargetByPlayArea(element, environment);
        outcome = true;
    } else {
        outcome = SetEnvironmentNode::evaluate(result, environment);
    }
    // Success overwrites the result with true; on failure it stays as the engine's evaluate left
    // it.
    if (outcome)
        result.setBoolean(true);
    return closeLevel(environment, outcome);
}

bool VXSetEnvironmentNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:VXSetEnvironmentNode");
    return closeLevel(environment, SetEnvironmentNode::getValidTargets(targets, environment));
}

PlayElement* VXSetEnvironmentNode::buildTarget(EvaluationEnvironment* environment)
{
    environment->trace("VXSetEnvironmentNode::buildTarget");
    const ValueData* value = firstNodeValue(getNodeKeyMap());
    // An empty map and the plain value types are the engine's to resolve. Only a nested map
    // describes a choice by attribute, and any other type yields no target.
    if (!value || value->isIntegerValue() || value->isStringValue() || value->isExpressionTreeValue())
        return SetEnvironmentNode::buildTarget(environment);
    if (!value->isIntValueMapValue()) {
        environment->traceValue("Couldn't get value type ", *value);
        return nullptr;
    }
    return chooseByAttribute(*value, environment);
}

Card* VXSetEnvironmentNode::chooseByAttribute(const ValueData& parameters, EvaluationEnvironment* environment)
{
    // Candidates are gathered on a copy, so the precondition testing flag does not stay set in the
    // caller's environment.
    EvaluationEnvironment testing;
    testing.copyFrom(environment);
    testing.setTestingPreconditions(true);
    const IntValueMap& map = parameters.getValueAsIntValueMap();
    // Key 0 holds the node that supplies the candidates. It must be present, because the iterator
    // is dereferenced right after the check.
    auto finder = map.find(0);
    hv_assert_quoted(finder != map.end(), "finder != intValueMap->end()");
    CardList candidates;
    finder->second->getValidTargets(candidates, &testing);
    environment->traceCardList("initial matches: ", candidates);

    // Key 1 asks for the highest value and key 2 for the lowest, each holding the attribute to
    // compare. With both present, key 1 wins; one of them is required.
    const bool highest = map.count(1) != 0;
    finder = map.find(highest ? 1 : 2);
    hv_assert_quoted(finder != map.end(), "finder != intValueMap->end()");
    environment->traceValue(highest ? "looking for highest " : "looking for lowest ", *finder->second);
    hv_assert_quoted(finder->second->isIntegerValue(), "finder->second->isIntegerValue()");
    const int32_t key = finder->second->getValueAsInteger();
    int32_t best = highest ? kNoHighest : kNoLowest;
    CardList bestCards;
    for (Card* candidate : candidates) {
        const int32_t value = candidate->getAttributeValue(key, environment);
        environment->trace("Card %d has value: %d", candidate->getElementID(), value);
        // A strictly better value restarts the list and an equal one joins it. Looking for the
        // highest among 3, 5, 5, the 3 beats -9999, the first 5 replaces it and the second is
        // added, leaving two cards.
        if (highest ? value > best : value < best) {
            best = value;
            bestCards = {candidate};
        } else if (value == best) {
            bestCards.push_back(candidate);
        }
    }
    environment->trace(highest ? "Highest value: %d" : "lowest value: %d", best);
    environment->traceCardList(highest ? "Highest value Cards: " : "lowest value Cards: ", bestCards);
    if (bestCards.empty()) {
        environment->trace("no cards Matched!");
        return nullptr;
    }
    // All tied cards are published here, not just the one returned, because recordTargets later
    // reads this list.
    ValueData chosenIDs;
    chosenIDs.ensureIntegerList();
    for (const Card* card : bestCards)
        chosenIDs.getValueAsIntegerList().push_back(card->getElementID());
    environment->setValue(kTargetCandidatesKey, &chosenIDs);

    // Ties go to the card that came first among the candidates.
    Card* choice = bestCards.front();
    environment->traceCard("setting target to card: ", choice);
    // Choosing a player card also selects its player, so the environment's player and target
    // agree.
    if (choice->isPlayerCard()) {
        environment->trace("setting player on environment too!");
        Player* player = environment->getGame()->getPlayer(choice->getPlayerID());
        if (player)
            environment->setSelectedPlayer(player);
        else
            environment->trace("Couldn't get player for player card?!?");
    }
    environment->setTargetRequested(true);
    return choice;
}

bool VXSetEnvironmentNode::doBuildTarget(EvaluationEnvironment* environment)
{
    environment->trace("VXSetEnvironmentNode::doBuildTarget %d", getTargetPlayArea());
    bool outcome = false;
    if (getTargetPlayArea() == kTarget3PlayArea || getTargetPlayArea() == kTarget4PlayArea) {
        const bool third = getTargetPlayArea() == kTarget3PlayArea;
        environment->trace(third ? "Setting Target 3" : "Setting Target 4");
        // The ID is stored rather than the element. Without a choice the key keeps its earlier
        // value and the outcome is false.
        if (PlayElement* chosen = buildTarget(environment)) {
            environment->setInt(third ? kTarget3Key : kTarget4Key, chosen->getElementID());
            outcome = true;
        }
    } else {
        outcome = SetEnvironmentNode::doBuildTarget(environment);
    }
    // Recording has to follow the building, which is what fills the candidate list.
    if (outcome && mRecordTarget)
        recordTargets(environment);
    return outcome;
}

void VXSetEnvironmentNode::recordTargets(EvaluationEnvironment* environment) const
{
    ValueData chosen;
    // Without an integer list of candidates nothing is recorded.
    if (!environment->getValue(kTargetCandidatesKey, chosen) || !chosen.isIntegerListValue())
        return;
    ValueData recorded;
    // The existing map is read first so that entries for other play areas survive when it is
    // written back.
    environment->getValue(kRandomTargetsKey, recorded);
    recorded.setIntValueMapEntry(getTargetPlayArea(), &chosen);
    environment->setValue(kRandomTargetsKey, &recorded);
}
