/*
 * Answers a card query in two ways: evaluation tests the cards a pile code names and yields a
 * count or a truth value, while narrowing cuts a caller's candidate list down to valid targets.
 * Both pick their starting cards by mPile, apply the relation in mModifierKey, run the property
 * filters and take mNot into account. evaluate gathers through collectPileMatches and checkTarget;
 * getValidTargets copies the incoming list into Candidates, then lets a narrowing branch refill it
 * and report whether filtering goes on. The environment is the shared state: origin card, chosen
 * targets, in-play requirement and the target 2 list, which narrowing may replace.
 */
#include "common/node/targetquerynode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/game/card.h"
#include "common/game/containmenttype.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/node/eplayarea.h"
#include "common/rules/evaluationenvironment.h"

#include <algorithm>

namespace {

// Gives null for a null card and also when the containing element is something other than a card,
// so callers need one null test for both cases.
Card* targetQueryHolderOf(const Card* card)
{
    return card ? dynamic_cast<Card*>(card->getContainingElement()) : nullptr;
}

// Compares pointers, so two different card objects with equal attributes count as different cards.
// The search is linear: checking 40 cards against a list of 10 takes up to 400 comparisons.
bool targetQueryHolds(const CardList& cards, const Card* card)
{
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Narrowing by this code starts, like the holder of the origin card, from
// the candidates and the cards they hold.
constexpr int32_t kCandidatesWithHeldPile = 47;

// The cast gives the trace calls the int that their %d expects, where a size_t would not fit the
// format.
int32_t targetQueryCount(const CardList& cards)
{
    return static_cast<int32_t>(cards.size());
}

// A pile code that names one card of the environment: its trace line, the
// line that tells its absence, and the card.
struct TargetQueryCardPile {
    int32_t pile;
    const char* label;
    // Null where the absence of the card is not worth a trace line; the loops test it before
    // printing.
    const char* missing;
    // May return null, which the caller has to handle. The lambdas in the tables capture nothing,
    // so they convert to this plain function pointer.
    Card* (*card)(EvaluationEnvironment& environment);
};

// The single cards that an evaluation tests.
const TargetQueryCardPile kTargetQueryEvaluatedCards[] = {
    {kLastPlayedCardPlayArea, "pile: last played card", nullptr,
     [](EvaluationEnvironment& e) { return e.getLastPlayedCard(); }},
    {kLastOwnerPlayArea, "pile: last owner card", nullptr, [](EvaluationEnvironment& e) { return e.getLastOwner(); }},
    {kDynamicCardPlayArea, "pile: dynamic card", "Couldn't get Dyanmic Card",
     [](EvaluationEnvironment& e) { return e.getDynamicCard(); }},
    {kDynamicCard2PlayArea, "pile: dynamic card2", "Couldn't get Dyanmic Card2",
     [](EvaluationEnvironment& e) { return e.getDynamicCard2(); }},
    {kOriginObjPlayArea, "pile: Origin Obj", nullptr, [](EvaluationEnvironment& e) { return e.getOriginObject(); }},
    {kTarget3PlayArea, "pile: target3", "Couldn't get target3 card",
     [](EvaluationEnvironment& e) { return e.getTarget3(); }},
    {kTarget4PlayArea, "pile: target4", "Couldn't get target4 card",
     [](EvaluationEnvironment& e) { return e.getTarget4(); }},
    {kQueryIteratorPlayArea, "pile: queryIter", "Couldn't get QueryIter",
     [](EvaluationEnvironment& e) { return e.getQueryIterator(); }},
    {kOriginObjHolderPlayArea, "pile: Origin Obj holder", nullptr,
     [](EvaluationEnvironment& e) { return targetQueryHolderOf(e.getOriginObject()); }},
};

// The single cards from which a narrowing starts: their trace lines, the
// line that tells their absence, and whether the cards they hold are added.
struct TargetQueryNarrowedPile {
    TargetQueryCardPile pile;
    const char* adding;
    // When set, narrowPileCard fills the list through collectAllCards instead of adding the one
    // card by itself.
    bool withHeld;
};

// Written as a function of its own because the player has to be checked before the holder card is
// asked for; with no acting player the result is null, as for an absent card.
Card* targetQueryActingHolderCard(EvaluationEnvironment& environment)
{
    return environment.getPlayer() ? environment.getPlayer()->getHolderCard() : nullptr;
}

const TargetQueryNarrowedPile kTargetQueryNarrowedCards[] = {
    {{kQueryIteratorPlayArea, "pile: QueryIterator", "Couldn't get Query Iter!",
      [](EvaluationEnvironment& e) { return e.getQueryIterator(); }},
     "adding QueryIterator", true},
    {{kOriginObjPlayArea, "pile: Origin Object", nullptr, [](EvaluationEnvironment& e) { return e.getOriginObject(); }},
     nullptr, false},
    {{kTarget3PlayArea, "pile: Target 3", nullptr, [](EvaluationEnvironment& e) { return e.getTarget3(); }}, nullptr,
     false},
    {{kTarget4PlayArea, "pile: Target 4", nullptr, [](EvaluationEnvironment& e) { return e.getTarget4(); }}, nullptr,
     false},
    {{kActivePlayerPlayArea, "pile: ActivePlayer", nullptr, targetQueryActingHolderCard}, nullptr, false},
    {{kDynamicCardPlayArea, "pile: Dynamic Card", "Couldn't get Dynamic CArd!",
      [](EvaluationEnvironment& e) { return e.getDynamicCard(); }},
     "adding Dynamic Card", true},
    {{kDynamicCard2PlayArea, "pile: Dynamic Card2", "Couldn't get Dynamic Card2!",
      [](EvaluationEnvironment& e) { return e.getDynamicCard2(); }},
     "adding Dynamic Card2", true},
};

} // namespace

// The copies of the candidates that a narrowing keeps, and the first
// property's value, resolved once.
struct TargetQueryNode::Candidates {
    // Begins as the caller's list. The target 2 branches replace it with the environment's target
    // 2 list once they know that a target 2 is needed.
    CardList candidates;
    // What an inverted query takes the cards that do not match from.
    CardList complementBase;
    // The caller's list as it came in. It stays unchanged when candidates is replaced, so
    // storeTarget2List can hand it back during a precondition test.
    CardList untouched;
    // The narrowing branches match against this copy, so a value that needs resolving is not
    // resolved again in each of them.
    ValueData searchValue;
};

// The message object is created on the first call and kept; later calls only change its ID. An ID
// without text is allowed, because hasPromptText checks the text before the prompt is used.
void TargetQueryNode::setTarget1Text(int32_t messageID)
{
    if (!mTarget1Text)
        mTarget1Text = std::make_unique<Message>();
    mTarget1Text->setMessageID(messageID);
}

void TargetQueryNode::setTarget2Text(int32_t messageID)
{
    if (!mTarget2Text)
        mTarget2Text = std::make_unique<Message>();
    mTarget2Text->setMessageID(messageID);
}

// Lets firstKey() and firstValue() be used without a check for an empty map. Both entry points,
// evaluate and getValidTargets, call it before anything else; a map that already has entries is
// left alone.
void TargetQueryNode::ensureFirstProperty()
{
    if (mPropKeyValueMap.empty())
        mPropKeyValueMap.emplace(0, std::make_unique<ValueData>());
}

// Targets

bool TargetQueryNode::getValidPlayerCards(const CardList& candidates, CardList& cards,
                                          EvaluationEnvironment* environment)
{
    // The candidates are not consulted: the result is the holder card of each player in the game,
    // appended to whatever cards already contains. Players without a holder card are passed over.
    environment->trace("Finding valid playercards.");
    for (const Player* player : environment->getGame()->getPlayers()) {
        Card* holder = player->getHolderCard();
        if (!holder)
            continue;
        cards.push_back(holder);
        environment->trace("Matched player %d", holder->getPlayerID());
    }
    return true;
}

// Turns an absent target and a target that is not a card into the same null result. The second
// case is written to the game log with the element's ID, and where tells the reader of the log
// which query asked.
Card* TargetQueryNode::targetCardOf(PlayElement* element, const char* where, EvaluationEnvironment* environment) const
{
    if (!element) {
        environment->trace("don't have a target.");
        return nullptr;
    }
    auto* card = dynamic_cast<Card*>(element);
    if (!card)
        environment->getGame()->log("Play element (%d) not a card in %s?", element->getElementID(), where);
    return card;
}

// A prompt whose text is empty (no message, or one the store holds no text
// for) is no prompt, and the target is asked for without one.
bool TargetQueryNode::hasPromptText(const std::unique_ptr<Message>& prompt)
{
    return prompt && !prompt->getText().empty();
}

// May return null, when no target is available or when the target is not a card.
// checkSameAsTarget1 also calls this while a target 2 is being tested, so asking for target 1 is
// not limited to the target 1 pile.
Card* TargetQueryNode::getTarget1Card(EvaluationEnvironment* environment)
{
    PlayElement* target = hasPromptText(mTarget1Text)
                              ? environment->getTargetWithEnterStateWithText(mTarget1Text->getMessageID())
                              : environment->getTargetWithEnterState();
    return targetCardOf(target, "TargetQueryNode::evaluate()(kTarget1)", environment);
}

Card* TargetQueryNode::getTarget2Card(EvaluationEnvironment* environment)
{
    PlayElement* target = hasPromptText(mTarget2Text)
                              ? environment->getTarget2WithEnterStateWithText(mTarget2Text->getMessageID())
                              : environment->getTarget2WithEnterState();
    return targetCardOf(target, " TargetQueryNode::evaluate()(kTarget2)", environment);
}

// Tests one card and appends what matched to matches, which is not necessarily the card itself: an
// owner relation adds its holder, a possessions relation adds the cards it bears. The callers here
// ignore the return value and judge by the contents of matches. An origin card is required even
// for relations that do not look at it.
bool TargetQueryNode::checkTarget(Card* card, CardList& matches, EvaluationEnvironment* environment)
{
    hv_assert(card);
    environment->traceCard("checking target card: ", card);
    Card* origin = environment->getOriginCard();
    if (!origin) {
        environment->trace("TargetQueryNode::checkTarget NULL ORIGIN CARD");
        return false;
    }
    // An alternate play area takes precedence over the relation and over the in-play test:
    // membership in its list of valid targets decides alone.
    if (mAltPlayArea) {
        environment->trace("checking to see if target is in an alternate container");
        CardList alternates;
        mAltPlayArea->getValidTargets(alternates, environment);
        if (!targetQueryHolds(alternates, card)) {
            environment->trace("target did not match cards in altcontainer");
            return false;
        }
        environment->traceCard("Matched card:", card);
        matches.push_back(card);
        return true;
    }
    // These relations are settled before isPlayable, so they hold for a card that is out of play
    // as well. The second switch handles the ones that need a playable card.
    switch (mModifierKey) {
    case kTargetOwnerKey:
        environment->trace("Checking to see if target's ownermatches query");
        if (Card* holder = targetQueryHolderOf(card)) {
            environment->traceCard("got Parent: ", holder);
            // The holder goes into the list in place of the card, so the property filter in
            // evaluate then tests the holder. If card C is borne by H, it is H that must have the
            // queried attributes.
            matches.push_back(holder);
        } else {
            environment->trace("target doesn't have an owner");
        }
        return true;
    case kSameAsTarget2Key:
        return checkSameAsTarget2(card, matches, environment);
    case kSameAsTarget1Key:
        return checkSameAsTarget1(card, matches, environment);
    default:
        break;
    }
    if (!isPlayable(card, environment))
        return false;
    switch (mModifierKey) {
    case kOwnerKey:
        environment->trace("Checking to see if target is the owner of the origin card");
        if (targetQueryHolderOf(origin) == card) {
            environment->trace("target is owner");
            matches.push_back(card);
        } else {
            environment->trace("target is not owner");
        }
        return true;
    case kTargetPossessionsKey:
        environment->trace("Checking to see if the target is the owner of a card that matches the query.");
        // Adds the cards borne by the target without testing them; evaluate runs the properties
        // over them afterwards. A target that bears nothing adds nothing.
        card->getContainedCards(kBorneContainmentType, matches);
        return true;
    default: {
        // The property is applied to a list of one, not to matches, because matches may already
        // hold cards accepted from earlier calls in checkEach, and those must not be filtered
        // again here.
        CardList tested{card};
        filterByProperty(tested, firstKey(), firstValue(), environment);
        matches.insert(matches.end(), tested.begin(), tested.end());
        return true;
    }
    }
}

bool TargetQueryNode::checkSameAsTarget2(Card* card, CardList& matches, EvaluationEnvironment* environment)
{
    environment->trace("check target1 == target 2");
    Card* target2 = getTarget2Card(environment);
    if (!target2) {
        environment->trace("Target2 not found.");
        return false;
    }
    if (target2 == card) {
        matches.push_back(card);
        environment->trace("Match! target1 equal to target2");
        return true;
    }
    // During a precondition test a card that differs from target 2 still matches if the
    // environment's next target is its target 2. Outside such a test only the identity above
    // counts.
    if (environment->getTestingPreconditions() && environment->nextTarget() == environment->getTarget2()) {
        matches.push_back(card);
        return true;
    }
    return false;
}

// Unlike checkSameAsTarget2 this has no special case for precondition tests: the card must be the
// very object that target 1 is.
bool TargetQueryNode::checkSameAsTarget1(Card* card, CardList& matches, EvaluationEnvironment* environment)
{
    environment->trace("check target2 == target1");
    Card* target1 = getTarget1Card(environment);
    if (!target1) {
        environment->trace("Target1 not found.");
        return false;
    }
    if (target1 != card)
        return false;
    matches.push_back(card);
    environment->trace("Match! target2 equal to target1");
    return true;
}

// Revealed cards and holder cards count wherever they are; without the
// require-in-play flag every card does.
bool TargetQueryNode::isPlayable(Card* card, EvaluationEnvironment* environment) const
{
    const bool revealed = environment->isRevealedCard(card);
    const bool required = environment->getRequireInPlay();
    const bool holder = card->isPlayerCard();
    if (!card->isInPlay() && required && !revealed && !holder) {
        environment->trace("target was not in play!");
        return false;
    }
    // With the requirement on, a card that is neither revealed nor a holder card has to pass both
    // isInPlay above and isInPlayInGame here. The two refusals differ only in their trace line.
    if (!required || revealed || holder || card->isInPlayInGame())
        return true;
    environment->trace("Target was not active!");
    return false;
}

// Evaluation

bool TargetQueryNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    // Must run before the trace level is opened and before any branch reads the first property.
    // After traceBegin each return goes through closeLevel, and a new return has to do the same to
    // keep the trace levels paired.
    ensureFirstProperty();
    environment->traceBegin("(%sTarget Query Node", tracePrefix());
    environment->trace("mNot: %d", mNot ? 1 : 0);
    CardList matches;
    if (mPile == kDrawDeckPlayArea || mPile == kOpponentDrawDeckPlayArea) {
        environment->trace("pile: DrawDeckPile");
        bool outcome = false;
        if (answersSuppressEffect(outcome, result, environment))
            return closeLevel(environment, outcome);
        environment->trace("Unknown targetenum in %sTargetQueryNode: %d", tracePrefix(), mPile);
    } else if (!collectPileMatches(matches, environment)) {
        return closeLevel(environment, false);
    }
    // Without a relation checkTarget has applied the first property already.
    filterByProperties(matches, environment, mModifierKey == kNoModifierKey, false);
    const bool matched = !matches.empty();
    // Equal flags mean failure: no matches without mNot, or some matches with it. With two matches
    // and mNot set, matched is true and equals mNot, so the query fails; with no matches and mNot
    // set it succeeds.
    if (matched == mNot) {
        result.setBoolean(false);
        environment->trace("Target Not Matched.");
        return closeLevel(environment, false);
    }
    if (mNot) {
        environment->trace("Target is NOT equal to the query.");
        result.setBoolean(true);
    } else {
        // The result carries the number of matching cards, so three matches give the integer 3,
        // which an enclosing expression can use as a value. An inverted query succeeds only with
        // an empty list and so reports a boolean instead.
        result.setInteger(targetQueryCount(matches));
    }
    environment->traceCardList("Cards Matched: ", matches);
    return closeLevel(environment, true);
}

// The return value says whether the query was of this kind and could be answered; the answer
// itself is in outcome. On false neither outcome nor result has been touched, and evaluate carries
// on with no matches. It takes a first property with the suppress-effect key and an integer value,
// plus an acting player whose play area has the pile. mNot plays no part in the answer.
bool TargetQueryNode::answersSuppressEffect(bool& outcome, ValueData& result, EvaluationEnvironment* environment)
{
    Player* acting = environment->getPlayer();
    if (firstKey() != PlayElement::kSuppressEffectKey || !acting || !acting->getPlayArea())
        return false;
    PilePlayArea* pile = acting->getPlayArea()->getPlayAreaByEnum(mPile, environment);
    if (!pile || !firstValue().isIntegerValue())
        return false;
    outcome = pile->hasSuppressEffect(firstValue().getValueAsInteger());
    environment->trace("%s", outcome ? "Matched SuppressEffect." : "SuppressEffect not matched.");
    result.setBoolean(outcome);
    return true;
}

// Reports true whatever the single tests said, since having cards to test is what
// collectPileMatches has to report; the outcome of the tests is in matches.
bool TargetQueryNode::checkEach(const CardList& cards, CardList& matches, EvaluationEnvironment* environment)
{
    for (Card* card : cards)
        checkTarget(card, matches, environment);
    return true;
}

// Returns false when the pile's card cannot be found and true once the tests have run, even if
// none succeeded. The order is the extra pile of findExtraPileCard first, then the codes with
// special steps, then the table of single cards.
bool TargetQueryNode::collectPileMatches(CardList& matches, EvaluationEnvironment* environment)
{
    if (Card* card = nullptr; findExtraPileCard(false, card, environment))
        return card && checkEach({card}, matches, environment);
    switch (mPile) {
    case kTargetPlayArea: {
        environment->trace("pile: target 1");
        Card* target = getTarget1Card(environment);
        return target && checkEach({target}, matches, environment);
    }
    case kTarget2PlayArea: {
        environment->trace("pile: target 2");
        Card* target = getTarget2Card(environment);
        return target && checkEach({target}, matches, environment);
    }
    case kThisPlayArea: {
        environment->trace("pile: This");
        if (!environment->getOriginCard())
            originCardMissing(environment);
        // Read again after originCardMissing, so a card that the hook has put in place is the one
        // that gets checked.
        Card* origin = environment->getOriginCard();
        std::string description;
        environment->trace("checking card: %d (%s)", origin->getElementID(), origin->describe(description).c_str());
        const bool requireInPlay = environment->getRequireInPlay();
        // isPlayable reads this flag, so turning it off lets the origin card match wherever it is.
        // The former value has to come back afterwards, because the environment is shared and
        // later tests rely on it.
        environment->setRequireInPlay(false);
        checkTarget(origin, matches, environment);
        environment->setRequireInPlay(requireInPlay);
        environment->traceCardList("Matched: ", matches);
        return true;
    }
    case kOwnerOfThisPlayArea: {
        environment->trace("pile: owner");
        Card* holder = targetQueryHolderOf(environment->getOriginCard());
        if (!holder)
            return false;
        CardList held;
        // The tests run over the cards collected from the holder of the origin card, not over the
        // origin card alone. Without a holder card the query fails above.
        holder->collectAllCards(held);
        return checkEach(held, matches, environment);
    }
    case kTarget2WithHeldPlayArea: {
        environment->trace("pile: target2owner");
        // getTarget2Card may ask for a target. Doing so while an evaluation state is already
        // active and no target 2 is set could lead back to this query, so it gives up first.
        if (!environment->getTarget2() && environment->getCurrentEvaluationState() != 0) {
            environment->trace("Possible inifite loop detected! target2owner query with no target in effect!");
            return false;
        }
        Card* target = getTarget2Card(environment);
        if (!target)
            return false;
        CardList held;
        target->collectAllCards(held);
        return checkEach(held, matches, environment);
    }
    case kActivePlayerPlayArea: {
        environment->trace("pile: activePlayer");
        if (!environment->getPlayer()) {
            environment->trace("Couldn't get activePlayer card");
            return false;
        }
        Card* holder = environment->getPlayer()->getHolderCard();
        return holder && checkEach({holder}, matches, environment);
    }
    default:
        break;
    }
    for (const TargetQueryCardPile& pile : kTargetQueryEvaluatedCards) {
        if (pile.pile != mPile)
            continue;
        environment->trace("%s", pile.label);
        Card* card = pile.card(*environment);
        if (!card) {
            if (pile.missing)
                environment->trace("%s", pile.missing);
            return false;
        }
        return checkEach({card}, matches, environment);
    }
    environment->trace("Unknown targetenum in %sTargetQueryNode: %d", tracePrefix(), mPile);
    // An unknown code leaves matches empty but still returns true, so evaluate treats it as a
    // query without matches: false normally, true when mNot is set.
    return true;
}

// Narrowing

bool TargetQueryNode::needsTarget1(EvaluationEnvironment* environment)
{
    // A precondition test counts as needing the target even if one is set, so that the branches
    // work out the list of valid cards instead of returning the candidates unchanged.
    return environment->getTargetMissing() || environment->getTestingPreconditions();
}

bool TargetQueryNode::needsTarget2(EvaluationEnvironment* environment)
{
    return environment->getTarget2Missing() || environment->getTestingPreconditions();
}

// targets is both input and output: the candidates come in, the valid targets go out. A true
// result does not promise a non-empty list, because the filters at the end may remove the last
// card without changing the return value.
bool TargetQueryNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    ensureFirstProperty();
    environment->traceBegin("(gvt:%sTargetQueryNode", tracePrefix());
    const bool targetsTarget2 = mPile == kTarget2PlayArea || mPile == kTarget2WithHeldPlayArea;
    // The copies must be taken before targets is cleared, since they all come from it or from the
    // environment. The complement of a target 2 query is taken from the target 2 list, not from
    // the caller's list.
    Candidates lists{targets, targetsTarget2 ? environment->getTarget2CardList() : targets, targets,
                     resolvedCopy(firstValue(), environment)};
    targets.clear();

    Card* extraCard = nullptr;
    const bool extraPile = findExtraPileCard(true, extraCard, environment);
    const Narrowing narrowing = extraPile ? narrowPileCard(extraCard, lists, targets, false, environment)
                                          : narrowByPile(lists, targets, environment);
    // kValid and kInvalid both end here, so the filters, the complement and the storing below are
    // skipped. That is why matchPossessions takes its own complement and finishOwnerRelation
    // stores the target 2 list itself.
    if (narrowing != Narrowing::kFilterFurther)
        return closeLevel(environment, narrowing == Narrowing::kValid);

    environment->trace("Going to examine %d properties, starting with %d cards.",
                       static_cast<int32_t>(mPropKeyValueMap.size()) - 1, targetQueryCount(targets));
    // Without a relation the branch has applied the first property already.
    filterByProperties(targets, environment, mModifierKey == kNoModifierKey, true);
    // So far the list holds cards collected from holders; the query wants the holders themselves.
    // Cards whose container is not a card drop out, and a holder with two surviving cards appears
    // twice. kCandidatesWithHeldPile is gathered in the same way but keeps the cards.
    if (!extraPile && (mPile == kOwnerOfThisPlayArea || mPile == kTarget2WithHeldPlayArea)) {
        CardList holders;
        for (const Card* card : targets) {
            if (Card* holder = targetQueryHolderOf(card))
                holders.push_back(holder);
        }
        targets.swap(holders);
        environment->traceCardList("Matched Owners: ", targets);
    }
    // Comes after the step from cards to holders, so that holders are compared with the base list.
    // Reversing the two would exclude the held cards instead.
    if (mNot)
        keepComplement(lists.complementBase, targets, environment);
    if (targetsTarget2 && needsTarget2(environment))
        storeTarget2List(lists, targets, environment);
    environment->traceCardList("Matched: ", targets);
    return closeLevel(environment, true);
}

TargetQueryNode::Narrowing TargetQueryNode::narrowByPile(Candidates& lists, CardList& targets,
                                                         EvaluationEnvironment* environment)
{
    switch (mPile) {
    case kTargetPlayArea:
        return narrowTarget1(lists, targets, environment);
    case kTarget2PlayArea:
        return narrowTarget2(lists, targets, environment);
    case kOwnerOfThisPlayArea:
    case kCandidatesWithHeldPile:
        return narrowHeldCards(lists, targets, "pile: owner", environment);
    case kTarget2WithHeldPlayArea:
        if (!needsTarget2(environment))
            return keepCandidates(lists.candidates, targets, "in a target2owner node when we don't need a target2",
                                  environment);
        // Replaces the caller's candidates, so the cards are collected from the valid second
        // targets. The caller's list remains in lists.untouched.
        lists.candidates = environment->getTarget2CardList();
        return narrowHeldCards(lists, targets, "pile: target2owner", environment);
    default:
        return narrowOtherPile(lists, targets, environment);
    }
}

TargetQueryNode::Narrowing TargetQueryNode::narrowTarget1(Candidates& lists, CardList& targets,
                                                          EvaluationEnvironment* environment)
{
    if (!needsTarget1(environment)) {
        if (mModifierKey != kSameAsTarget2Key)
            return keepCandidates(lists.candidates, targets, "in a target node when we don't need a target",
                                  environment);
        // Even when target 1 is already settled, this relation narrows the list to target 2
        // instead of passing the candidates through.
        matchChosenTarget2(targets, environment);
        return Narrowing::kFilterFurther;
    }
    if (mAltPlayArea) {
        environment->trace("Checking target1 alternate play area for valid targets");
        // The alternate play area gets the candidates as its input and narrows that list in place;
        // if nothing remains, the whole narrowing fails.
        targets = lists.candidates;
        mAltPlayArea->getValidTargets(targets, environment);
        if (targets.empty()) {
            environment->trace("Alternate container failed to match anything.");
            return Narrowing::kInvalid;
        }
        environment->traceCardList("Matched: ", targets);
        return Narrowing::kValid;
    }
    switch (mModifierKey) {
    case kOwnerKey:
        return narrowNotOwner(lists.candidates, targets, environment);
    case kTargetOwnerKey:
        return finishOwnerRelation(matchOwners(lists.candidates, targets, environment), lists, targets, false,
                                   environment);
    case kTargetPossessionsKey:
        return finishOwnerRelation(matchPossessions(lists, targets, environment), lists, targets, false, environment);
    case kPlayerCardsKey:
        getValidPlayerCards(lists.candidates, targets, environment);
        environment->traceCardList("Matched: ", targets);
        return Narrowing::kValid;
    case kSameAsTarget2Key:
        matchChosenTarget2(targets, environment);
        return Narrowing::kFilterFurther;
    case kSameAsTarget1Key:
        environment->trace("Setting only valid target == to alread existing target1");
        // With no target 1 chosen, targets stays empty as getValidTargets left it, and the
        // property filters then have nothing to work on.
        if (Card* target = environment->getTargetCard()) {
            environment->trace("target play elementID : %d", target->getElementID());
            targets = {target};
            environment->traceCardList("Matched Target1: ", targets);
        }
        return Narrowing::kFilterFurther;
    default:
        return narrowByFirstProperty(lists, targets, "pile: all active cards (target 1)", environment, true);
    }
}

TargetQueryNode::Narrowing TargetQueryNode::narrowTarget2(Candidates& lists, CardList& targets,
                                                          EvaluationEnvironment* environment)
{
    if (!needsTarget2(environment)) {
        const char* notNeeded = "in a target2 node when we don't need a target2";
        if (mModifierKey != kSameAsTarget1Key)
            return keepCandidates(lists.candidates, targets, notNeeded, environment);
        // With neither a chosen target 1 nor a list of possible ones there is nothing to compare
        // with, so the candidates pass unchanged. If the list has two cards and none is chosen,
        // matchChosenTarget1 leaves targets empty instead.
        if (!environment->getTargetCard() && environment->getTarget1CardList().empty()) {
            environment->trace("matching Target1's.");
            return keepCandidates(lists.candidates, targets, notNeeded, environment);
        }
        matchChosenTarget1(targets, environment);
        return Narrowing::kFilterFurther;
    }
    lists.candidates = environment->getTarget2CardList();
    if (mAltPlayArea || mModifierKey == kPlayerCardsKey) {
        if (mAltPlayArea) {
            environment->trace("Checking target2 alternate play area for valid targets");
            targets = lists.candidates;
            mAltPlayArea->getValidTargets(targets, environment);
        } else {
            getValidPlayerCards(lists.candidates, targets, environment);
        }
        // Needed here because returning kValid skips the storing at the end of getValidTargets. An
        // empty list is stored too and still counts as valid, unlike the alternate play area of
        // target 1.
        storeTarget2List(lists, targets, environment);
        environment->traceCardList("Matched: ", targets);
        return Narrowing::kValid;
    }
    switch (mModifierKey) {
    case kSameAsTarget1Key:
        matchChosenTarget1(targets, environment);
        return Narrowing::kFilterFurther;
    case kTargetOwnerKey:
        return finishOwnerRelation(matchOwners(lists.candidates, targets, environment), lists, targets, true,
                                   environment);
    case kTargetPossessionsKey:
        return finishOwnerRelation(matchPossessions(lists, targets, environment), lists, targets, true, environment);
    default:
        return narrowByFirstProperty(lists, targets, "pile: all active cards (target 2)", environment);
    }
}

TargetQueryNode::Narrowing TargetQueryNode::narrowHeldCards(const Candidates& lists, CardList& targets,
                                                            const char* pileLabel, EvaluationEnvironment* environment)
{
    environment->trace("%s", pileLabel);
    environment->trace("adding all cards that are borne by valid targets");
    for (Card* candidate : lists.candidates)
        candidate->collectAllCards(targets);
    // Runs over the collected cards as a whole, so a candidate itself need not have the property
    // for a card it holds to be kept.
    matchProperty(targets, firstKey(), lists.searchValue, environment);
    return Narrowing::kFilterFurther;
}

TargetQueryNode::Narrowing TargetQueryNode::narrowByFirstProperty(const Candidates& lists, CardList& targets,
                                                                  const char* pileLabel,
                                                                  EvaluationEnvironment* environment,
                                                                  bool lastEventShortCut)
{
    environment->trace("%s", pileLabel);
    environment->traceValue("Looking for Value: ", lists.searchValue);
    // The candidates are bypassed if the hook says yes and a last event card exists; that card
    // becomes the sole target without being looked up among them. In the other cases the ordinary
    // match below runs.
    if (lastEventShortCut && asksForLastEventCard(lists.searchValue, environment)) {
        if (Card* lastEvent = environment->getLastEventCard()) {
            targets = {lastEvent};
            return Narrowing::kFilterFurther;
        }
    }
    targets = lists.candidates;
    matchProperty(targets, firstKey(), lists.searchValue, environment);
    return Narrowing::kFilterFurther;
}

TargetQueryNode::Narrowing TargetQueryNode::narrowOtherPile(const Candidates& lists, CardList& targets,
                                                            EvaluationEnvironment* environment)
{
    for (const TargetQueryNarrowedPile& narrowed : kTargetQueryNarrowedCards) {
        if (narrowed.pile.pile != mPile)
            continue;
        environment->trace("%s", narrowed.pile.label);
        if (narrowed.adding)
            environment->trace("%s", narrowed.adding);
        Card* card = narrowed.pile.card(*environment);
        // An absent card is no failure here, unlike in evaluate: narrowPileCard gets null and
        // leaves the list empty. With mNot set, the complement of that empty list is the whole
        // base list.
        if (!card && narrowed.pile.missing)
            environment->trace("%s", narrowed.pile.missing);
        return narrowPileCard(card, lists, targets, narrowed.withHeld, environment);
    }
    // Reached by codes that have no row in the table: they narrow the full candidate list by the
    // first property.
    return narrowByFirstProperty(lists, targets, "pile: all active cards", environment);
}

// The card is taken as it is, without a check that it was among the candidates. The first property
// is then matched against it, and against the other collected cards if withHeld is set.
TargetQueryNode::Narrowing TargetQueryNode::narrowPileCard(Card* card, const Candidates& lists, CardList& targets,
                                                           bool withHeld, EvaluationEnvironment* environment)
{
    if (card && withHeld)
        card->collectAllCards(targets);
    else if (card)
        targets.push_back(card);
    matchProperty(targets, firstKey(), lists.searchValue, environment);
    return Narrowing::kFilterFurther;
}

// Hook for pile codes beyond those handled here; narrowing tells which of the two entry points is
// asking. Returning true claims the pile ahead of the built-in codes, and a null card then means a
// failed query in evaluate and an empty list in getValidTargets. This node claims none.
bool TargetQueryNode::findExtraPileCard(bool narrowing, Card*& card, EvaluationEnvironment* environment)
{
    return false;
}

// Called when the origin card is null, so the assertion cannot hold at that point.
// collectPileMatches reads the origin card again once this returns.
void TargetQueryNode::originCardMissing(EvaluationEnvironment* environment)
{
    hv_assert(environment->getOriginCard());
}

// Hook for the short cut in narrowByFirstProperty. The answer here is no, so this node matches the
// first property against the candidates.
bool TargetQueryNode::asksForLastEventCard(const ValueData& searchValue, EvaluationEnvironment* environment)
{
    return false;
}

// Keeps the candidates except the holder of the origin card: from A, H and B with holder H, A and
// B remain. An origin card without a holder card makes the narrowing fail, as there is nothing to
// compare with.
TargetQueryNode::Narrowing TargetQueryNode::narrowNotOwner(const CardList& candidates, CardList& targets,
                                                           EvaluationEnvironment* environment)
{
    environment->trace("checking OwnerKey");
    environment->trace("getting cards not equal to owner.");
    const Card* holder = targetQueryHolderOf(environment->getOriginCard());
    if (!holder) {
        environment->trace("Failed to Match Owner");
        return Narrowing::kInvalid;
    }
    for (Card* candidate : candidates) {
        environment->traceCard("Testing: ", candidate);
        if (candidate == holder)
            continue;
        environment->trace("Match!");
        targets.push_back(candidate);
    }
    environment->traceCardList("Matched cards: ", targets);
    return Narrowing::kValid;
}

TargetQueryNode::Narrowing TargetQueryNode::keepCandidates(const CardList& candidates, CardList& targets,
                                                           const char* text, EvaluationEnvironment* environment)
{
    environment->trace("%s", text);
    targets = candidates;
    environment->traceCardList("Matched: ", targets);
    return Narrowing::kValid;
}

bool TargetQueryNode::matchOwners(const CardList& candidates, CardList& targets, EvaluationEnvironment* environment)
{
    environment->trace("checking TargetOwnerKey");
    environment->trace("getting cards owned by matching cards.");
    for (Card* candidate : candidates) {
        Card* holder = targetQueryHolderOf(candidate);
        // The holder is tested but the candidate is kept, so the result holds the borne cards and
        // not their owners. If A is borne by a matching H and B by a card that fails, the result
        // is A.
        if (!holder || !passesEveryProperty(holder, environment))
            continue;
        environment->traceCard("Matched Owner: ", holder);
        targets.push_back(candidate);
    }
    return !targets.empty();
}

bool TargetQueryNode::matchPossessions(const Candidates& lists, CardList& targets, EvaluationEnvironment* environment)
{
    environment->trace("checking TargetPossessionsKey");
    environment->trace("getting cards who own matching cards.");
    for (Card* candidate : lists.candidates) {
        CardList held;
        candidate->getContainedCards(kBorneContainmentType, held);
        bool holdsMatch = false;
        // The loop goes on after the first match so that each matching card is traced; the flag
        // makes sure that the candidate is added once however many of its cards match.
        for (Card* card : held) {
            if (!passesEveryProperty(card, environment))
                continue;
            environment->traceCard("Matched Card:", card);
            holdsMatch = true;
        }
        if (!holdsMatch)
            continue;
        environment->traceCard("Matching Card: ", candidate);
        targets.push_back(candidate);
    }
    // Has to come before the test for an empty list, which then judges the complement. With
    // candidates A and B as the base list too, and a match held by A alone, an inverted query
    // gives B; if both hold one, nothing is left and the relation fails.
    if (mNot)
        keepComplement(lists.complementBase, targets, environment);
    return !targets.empty();
}

TargetQueryNode::Narrowing TargetQueryNode::finishOwnerRelation(bool matched, const Candidates& lists,
                                                                CardList& targets, bool forTarget2,
                                                                EvaluationEnvironment* environment)
{
    if (!matched) {
        environment->trace("Failed to Match Owner");
        return Narrowing::kInvalid;
    }
    if (forTarget2)
        storeTarget2List(lists, targets, environment);
    else
        environment->traceCardList(mModifierKey == kTargetOwnerKey ? "Matched cards: " : "Targets matched: ", targets);
    return Narrowing::kValid;
}

// Prefers the chosen target 2 and falls back on the list of valid ones when exactly one card is in
// it. With none or several, targets is left as it was, which at the calls here means empty.
void TargetQueryNode::matchChosenTarget2(CardList& targets, EvaluationEnvironment* environment)
{
    environment->trace("matching Target2's.");
    if (Card* target2 = environment->getTarget2Card()) {
        targets = {target2};
        environment->traceCardList("Matched Target2: ", targets);
    } else if (environment->getTarget2CardList().size() == 1) {
        targets = environment->getTarget2CardList();
        environment->traceCardList("Only one valid target2 : ", targets);
    }
}

void TargetQueryNode::matchChosenTarget1(CardList& targets, EvaluationEnvironment* environment)
{
    environment->trace("matching Target1's.");
    if (Card* target = environment->getTargetCard()) {
        targets = {target};
        environment->traceCardList("Matched Target1: ", targets);
    } else if (environment->getTarget1CardList().size() == 1) {
        targets = environment->getTarget1CardList();
        environment->traceCardList("Only one valid target1 : ", targets);
    }
}

void TargetQueryNode::storeTarget2List(const Candidates& lists, CardList& targets, EvaluationEnvironment* environment)
{
    // Storing must come first, since targets may be overwritten below. In a precondition test with
    // caller's list A, B and surviving second targets C, the environment gets C and the caller
    // gets A and B back, so the narrowing of target 2 does not leak into the caller's list.
    environment->setTarget2CardList(targets);
    environment->traceCardList("Target2 card list set equal to: ", targets);
    if (environment->getTestingPreconditions())
        targets = lists.untouched;
}

bool TargetQueryNode::passesEveryProperty(Card* card, EvaluationEnvironment* environment) const
{
    CardList tested{card};
    // Nothing has tested this card beforehand, so the first property must not be skipped, unlike
    // in the calls that follow a completed first match.
    filterByProperties(tested, environment, false, true);
    return !tested.empty();
}

void TargetQueryNode::keepComplement(const CardList& complementBase, CardList& targets,
                                     EvaluationEnvironment* environment) const
{
    environment->trace("Matching cards that are not this query.");
    environment->traceCardList("notcardlist: ", complementBase);
    environment->traceCardList("totalcards: ", targets);
    CardList complement;
    // Walks the base list, so its order is kept and a target outside it has no effect. From A, B
    // and C with B matched, the result is A and C; duplicates in targets change nothing.
    for (Card* card : complementBase) {
        if (!targetQueryHolds(targets, card))
            complement.push_back(card);
    }
    targets.swap(complement);
}

// Archive

BinaryStream& TargetQueryNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    QueryNode::convertComponentToData(stream);
    stream.writeInt(mPile);
    stream.writeFlag(mNot);
    writeOwnedPointer(stream, mTarget1Text.get());
    writeOwnedPointer(stream, mTarget2Text.get());
    stream.writeInt(mModifierKey);
    writeOwnedPointer(stream, mAltPlayArea.get());
    return endWriting(stream);
}

// Version 1 kept plain texts in place of the two prompts; they are dropped.
bool TargetQueryNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !QueryNode::reconstructComponentFromData(stream) || !stream.readInt(mPile)
        || !stream.readFlag(mNot))
        return false;
    if (version == 1) {
        std::string dropped;
        mTarget1Text.reset();
        mTarget2Text.reset();
        // Both strings have to be read although they are discarded, because the modifier key
        // follows them in the stream.
        if (!stream.readString(dropped) || !stream.readString(dropped))
            return false;
    } else if (!readOwnedPointer(stream, mTarget1Text) || !readOwnedPointer(stream, mTarget2Text)) {
        return false;
    }
    if (!stream.readInt(mModifierKey) || !readOwnedPointer(stream, mAltPlayArea))
        return false;
    return endReading(stream);
}
