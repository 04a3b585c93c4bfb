/*
 * Decides whether one card can be played onto another, either for one fixed pair or as a search
 * over many. evaluate fetches both cards, sets up a child environment as if the first were being
 * played on the second, and asks the acting player. getValidTargets gathers candidates for both
 * sides, pairs them by the drop targets of each first card, and returns the side still wanted. The
 * target 2 list of the environment links the two sides: it can supply the companions, and a search
 * that reaches the pairing stores its matches there.
 */
#include "common/node/queryplayabilitynode.h"

#include "common/all/binarystream.h"
#include "common/all/persistentio.h"
#include "common/all/valuedata.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/node/eplayarea.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>
#include <string>

namespace {

bool playabilityListHolds(const CardList& cards, const Card* card)
{
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Appends the card unless the list holds it already; traced when appended.
void playabilityAddOnce(CardList& cards, Card* card, const char* label, EvaluationEnvironment* environment)
{
    if (playabilityListHolds(cards, card))
        return;
    environment->trace("%s", label);
    cards.push_back(card);
}

} // namespace

void QueryPlayabilityNode::setTarget1Text(int32_t messageID)
{
    setMessageID(mTarget1Text, messageID);
}

void QueryPlayabilityNode::setTarget2Text(int32_t messageID)
{
    setMessageID(mTarget2Text, messageID);
}

// Creates the message on the first call and afterwards changes just its ID, so a pointer handed
// out earlier by the getter stays valid.
void QueryPlayabilityNode::setMessageID(std::unique_ptr<Message>& message, int32_t messageID)
{
    if (!message)
        message = std::make_unique<Message>();
    message->setMessageID(messageID);
}

// For a code other than the two target codes, the cast gives null both when the game has no such
// play area and when that area is not a card. Callers treat either case as no card.
Card* QueryPlayabilityNode::getPileCard(int32_t pile, EvaluationEnvironment* environment)
{
    if (pile == kTargetPlayArea || pile == kTarget2PlayArea)
        return acquireTargetCard(pile == kTarget2PlayArea, environment);
    return dynamic_cast<Card*>(environment->getGame()->getPlayArea(pile, environment));
}

Card* QueryPlayabilityNode::acquireTargetCard(bool second, EvaluationEnvironment* environment)
{
    environment->trace(second ? "pile: target 2" : "pile: target 1");
    const Message* prompt = second ? mTarget2Text.get() : mTarget1Text.get();
    // A prompt whose text is empty counts as no prompt, and the target is then requested without a
    // message.
    const bool withText = prompt && !prompt->getText().empty();
    PlayElement* element = nullptr;
    if (second)
        element = withText ? environment->getTarget2WithEnterStateWithText(prompt->getMessageID())
                           : environment->getTarget2WithEnterState();
    else
        element = withText ? environment->getTargetWithEnterStateWithText(prompt->getMessageID())
                           : environment->getTargetWithEnterState();
    if (!element) {
        environment->trace(second ? "No valid second target?" : "No valid target?");
        return nullptr;
    }
    // An element that is not a card is logged with its ID and comes back as null, so evaluate
    // fails just as it does for a missing target.
    auto* card = dynamic_cast<Card*>(element);
    if (!card) {
        environment->getGame()->logMessage(
            second ? "Play element (%d) not a card in  QueryContainerNode::evaluate()(kTarget2)?"
                   : "Play element (%d) not a card in  QueryContainerNode::evaluate()(kTarget1)?",
            element->getElementID());
    }
    return card;
}

// Writes to the result only when the card is playable; on every false return the caller's result
// keeps its earlier value. The second card is not requested until the first has been found.
bool QueryPlayabilityNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("( QueryPlayabilityNode");
    Card* first = getPileCard(mPile, environment);
    if (!first)
        return closeLevel(environment, false);
    environment->traceCard("QPNe Target1 card: ", first);
    Card* second = getPileCard(mPile2, environment);
    if (!second)
        return closeLevel(environment, false);
    environment->traceCard("QPNe Target2 card: ", second);
    environment->trace("QPNe checking Target1 Preconditions to see if Target2 is valid");

    // The pair is tried out in a copy, so that changing the origin, targets and flags does not
    // disturb the caller's environment. The first card becomes the origin and the second its
    // target 1, while target 2 is cleared so that the caller's own second target plays no part in
    // the check.
    EvaluationEnvironment child;
    child.copyFrom(environment);
    child.setOriginCard(first);
    child.setTarget(second);
    child.setTarget2(nullptr);
    Action* action = first->getDefaultAction();
    child.setCurrentAction(action);
    child.setTestingPreconditions(true);
    child.setWithEnterState(false);
    child.setIgnorePhase(true);

    // Without an acting player nobody can play the card.
    Player* player = environment->getPlayer();
    // The order of the tests matters: the action may be null, and its ID is read only after that
    // has been ruled out.
    const bool playable = player && action && player->isActionPlayable(first, action->getActionID(), &child);
    environment->trace(playable ? "QPNe target1 can be played on target2"
                                : "QPNe target1 is not a valid target for target2");
    environment->traceCard("QPNe target1: ", first);
    environment->traceCard("QPNe target2: ", second);
    if (playable)
        result.setBoolean(true);
    return closeLevel(environment, playable);
}

// Tries three sources in order: a target 2 already chosen, the list held by the environment while
// preconditions are tested, and last a hinting run that works the list out. A chosen target 2 that
// is not a card leaves the list empty, which makes getValidTargets fail.
void QueryPlayabilityNode::collectCompanionCandidates(CardList& companions, EvaluationEnvironment* environment)
{
    if (environment->getTarget2()) {
        Card* target2 = environment->getTarget2Card();
        environment->traceCard("QPN pushing back target2: ", target2);
        if (target2)
            companions.push_back(target2);
        return;
    }
    if (environment->getTestingPreconditions()) {
        environment->trace("QPN setting the target2 card list from environment");
        companions = environment->getTarget2CardList();
        return;
    }
    environment->trace("QPN getting Target2 cardlist.");
    // Hinting runs in a child marked as having target 1 but still missing target 2. As the child
    // also tests preconditions, a query of this kind reached with it uses the list branch above
    // instead of starting another hinting run.
    EvaluationEnvironment child;
    child.copyFrom(environment);
    child.setTargetMissing(false);
    child.setTarget2Missing(true);
    child.setTestingPreconditions(true);
    child.setIgnorePhase(true);
    CardList hinted;
    const ValueData* preconditions = environment->getPreconditionValue();
    if (preconditions->isExpressionTreeValue()) {
        environment->trace("checking preconditions from environment.");
        preconditions->getValidTargets(hinted, &child);
    } else if (Card* origin = environment->getOriginCard()) {
        origin->getValidTargets(hinted, &child);
    }
    // The cards returned in the hinted list are not used. What counts is the target 2 list that
    // the run leaves in the child environment, which getValidTargets of this class also fills as a
    // side effect.
    companions = child.getTarget2CardList();
    environment->trace("QPN got new Target2 cardlist from hinting");
}

// On entry the targets are the candidates for the first side, unless a target 1 card is already
// chosen, which then stands alone. On success they hold the matching first cards, or the matching
// companions when target 1 is set and target 2 is missing. On failure they are empty.
bool QueryPlayabilityNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt QueryPlayabilityNode");
    environment->traceCardList("QPN initial totalCards: ", targets);

    CardList possessions;
    bool companionsWanted = false;
    if (Card* target = environment->getTargetCard()) {
        environment->traceCard("QPN pushing back target1: ", target);
        possessions.push_back(target);
        companionsWanted = environment->getTarget2Missing();
    } else {
        environment->trace("QPN setting target1list equal to totalcards");
        possessions = targets;
    }
    CardList companions;
    collectCompanionCandidates(companions, environment);
    environment->traceCardList("QPN starting target1List: ", possessions);
    environment->traceCardList("QPN starting target2List: ", companions);
    // Without candidates on both sides no pair can exist. This exit empties the targets but leaves
    // the card lists of the environment as they were.
    if (possessions.empty() || companions.empty()) {
        environment->trace("QPN either target1 or target2 has no valid targets");
        targets.clear();
        return closeLevel(environment, false);
    }

    Game* game = environment->getGame();
    CardList validPossessions;
    CardList validCompanions;
    for (Card* possession : possessions) {
        if (!possession->getInstanceData())
            continue;
        // Each possession gets a new environment with just the game and the ignored phase, so no
        // target or origin of the caller influences its drop targets.
        EvaluationEnvironment dragEnvironment;
        dragEnvironment.setGame(game);
        dragEnvironment.setIgnorePhase(true);
        IntegerList dropTargets;
        possession->getValidTargetsFroDragWithEnv(dropTargets, environment->getPlayer(), &dragEnvironment);
        for (const int32_t elementID : dropTargets) {
            // Drop targets arrive as element IDs. Those that do not lead to a card, or lead to one
            // outside the companion candidates, are passed over.
            auto* companion = dynamic_cast<Card*>(game->getPlayElement(elementID));
            if (!companion || !playabilityListHolds(companions, companion))
                continue;
            environment->traceCard("QPN Found possession with matching companion: ", possession);
            environment->traceCard("QPN companion found: ", companion);
            // Both sides grow in the same step, so they end up either both filled or both empty.
            // If A can be dropped on X and Y, and B on Y, the four cards are entered once each: A
            // and B as possessions, X and Y as companions.
            playabilityAddOnce(validPossessions, possession,
                               "QPN Possession is not a dupe, adding to validTargets1List", environment);
            playabilityAddOnce(validCompanions, companion,
                               "QPN Companion is not a dupe, adding to validTargets2List", environment);
        }
    }

    if (companionsWanted) {
        environment->trace("QPN setting totalCards equal to validTarget2List");
        targets = validCompanions;
    } else {
        targets = validPossessions;
    }
    // Stored whichever side was returned, so that code using this environment later can read the
    // companions that fit.
    environment->setTarget2CardList(validCompanions);
    if (!validPossessions.empty() && !validCompanions.empty()) {
        environment->traceCardList("QPN Target1's found: ", validPossessions);
        environment->traceCardList("QPN Target2's found: ", validCompanions);
        return closeLevel(environment, true);
    }
    // A failed search also clears both target lists of the environment, so that no earlier
    // candidates remain there as if they had matched.
    targets.clear();
    environment->setTarget1CardList({});
    environment->setTarget2CardList({});
    environment->trace("QPN was unable to find valid targets");
    return closeLevel(environment, false);
}

BinaryStream& QueryPlayabilityNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    QueryNode::convertComponentToData(stream);
    stream.writeInt(mPile);
    stream.writeInt(mPile2);
    writeOwnedPointer(stream, mTarget1Text.get());
    writeOwnedPointer(stream, mTarget2Text.get());
    return endWriting(stream);
}

bool QueryPlayabilityNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !QueryNode::reconstructComponentFromData(stream))
        return false;
    if (!stream.readInt(mPile) || !stream.readInt(mPile2))
        return false;
    // Data older than version 2 has two strings where the messages now stand. They must still be
    // read, though their content is dropped, to bring the stream to the end of the component; both
    // prompts end up null.
    if (version < 2) {
        // The first version kept plain texts, which are no longer used.
        std::string ignored;
        mTarget1Text.reset();
        mTarget2Text.reset();
        if (!stream.readString(ignored) || !stream.readString(ignored))
            return false;
    } else if (!readOwnedPointer(stream, mTarget1Text) || !readOwnedPointer(stream, mTarget2Text)) {
        return false;
    }
    return endReading(stream);
}
