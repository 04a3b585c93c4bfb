/*
 * Resolves what the rules refer to in a match and keeps the lists their answers depend on. Codes
 * are looked up in two constant tables, whose resolvers read players, targets and cards from the
 * evaluation environment and leave a trace. Installed actions, action filters and suppressed texts
 * are remembered by element ID and turned back into objects when needed, so an entry that leads
 * nowhere can be skipped. Hints come from the current state machine if its state has some,
 * otherwise from each player's active cards. A message refused in strict mode ends in an exception
 * carrying the state dump and the command histories.
 */
#include "common/game/game.h"

#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/card.h"
#include "common/game/commandlogtext.h"
#include "common/game/containmenttype.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/game/validactionfilter.h"
#include "common/node/eplayarea.h"
#include "common/node/nodetarget.h"
#include "common/property/action.h"
#include "common/property/actiondb.h"
#include "common/property/archetypedb.h"
#include "common/property/rulesetdb.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "common/state/statemachine.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t kRulesHintsDisplayAction = 112;

// Where the error of a state-specific message refused in strict mode is said
// to come from; every client names the same place.
constexpr const char* kRefusedMessageFile = "Game.cpp";
constexpr int kRefusedMessageLine = 5524;

// How one code of the rules is resolved: an optional trace line first, then
// the element, which the resolver may trace the absence of.
using RulesElementResolver = PlayElement* (*)(EvaluationEnvironment& environment);

// Entries are found by code, so their order in a table has no meaning as long as no code appears
// twice; of two equal codes the first would win.
struct RulesCode
{
    int32_t code;
    // Null for a code that is resolved without a trace line of its own.
    const char* label;
    // A plain function pointer, so the lambdas in the tables cannot capture anything and take all
    // their input from the environment.
    RulesElementResolver resolve;
};

// Passes null on, so a resolver can ask for the holder of a card that may be missing without
// testing it first.
PlayElement* rulesHolderOf(const PlayElement* element)
{
    return element ? element->getContainingElement() : nullptr;
}

// The acting player's area, of which the play-area codes of the player's own
// piles name a pile; without an acting player there is none.
PlayerPlayArea* rulesActingArea(EvaluationEnvironment& environment)
{
    Player* player = environment.getPlayer();
    return player ? player->getPlayArea() : nullptr;
}

PlayerPlayArea* rulesSelectedArea(EvaluationEnvironment& environment)
{
    // Stricter than rulesActingArea: the play-area codes for an opponent's piles assert that a
    // player is selected, whereas the node targets for such piles trace the absence and give null.
    hv_assert_quoted(environment.getSelectedPlayer(), "environment->getSelectedPlayer()");
    return environment.getSelectedPlayer()->getPlayArea();
}

PlayElement* rulesActingHolderCard(EvaluationEnvironment& environment)
{
    return environment.getPlayer() ? environment.getPlayer()->getHolderCard() : nullptr;
}

// The getter is a template argument, fixed at compile time, which lets a lambda without captures
// name its pile. A null area gives a null pile.
template <PilePlayArea* (PlayerPlayArea::*Pile)() const>
PlayElement* rulesPileOf(PlayerPlayArea* area)
{
    return area ? (area->*Pile)() : nullptr;
}

// A pile of the acting, respectively the selected, player for a node target;
// the absence of the player is traced with the text.
template <PilePlayArea* (PlayerPlayArea::*Pile)() const>
PlayElement* rulesNodePileOf(EvaluationEnvironment& environment, Player* player, const char* missing)
{
    // A missing player leaves two lines in the trace: this text, then the "node target is null!"
    // of getNodeTarget.
    if (!player) {
        environment.trace("%s", missing);
        return nullptr;
    }
    return rulesPileOf<Pile>(player->getPlayArea());
}

// Some lambdas must spell out their return type: getOriginCard gives a Card*, and a lambda
// returning that would not convert to RulesElementResolver, which wants exactly PlayElement*.
// Where the body already yields a PlayElement*, the type can be deduced.
const RulesCode kRulesPlayAreas[] = {
    {kTargetPlayArea, "targetPlayArea", [](EvaluationEnvironment& e) { return e.getTarget(); }},
    {kTarget2PlayArea, "target2PlayArea", [](EvaluationEnvironment& e) { return e.getTarget2(); }},
    {kDrawDeckPlayArea, "DrawDeck",
     [](EvaluationEnvironment& e) { return rulesPileOf<&PlayerPlayArea::getDrawDeck>(rulesActingArea(e)); }},
    {kDiscardPilePlayArea, "DiscardPile",
     [](EvaluationEnvironment& e) { return rulesPileOf<&PlayerPlayArea::getDiscardPile>(rulesActingArea(e)); }},
    {kHandPlayArea, "handpile.",
     [](EvaluationEnvironment& e) { return rulesPileOf<&PlayerPlayArea::getHand>(rulesActingArea(e)); }},
    {kThisPlayArea, "this.", [](EvaluationEnvironment& e) -> PlayElement* { return e.getOriginCard(); }},
    {kOwnerOfThisPlayArea, "owner of this", [](EvaluationEnvironment& e) { return rulesHolderOf(e.getOriginCard()); }},
    {kLastPlayedCardPlayArea, "Last Played Card",
     [](EvaluationEnvironment& e) -> PlayElement* { return e.getLastPlayedCard(); }},
    {kOpponentHandPlayArea, "Opponent's Hand",
     [](EvaluationEnvironment& e) { return rulesPileOf<&PlayerPlayArea::getHand>(rulesSelectedArea(e)); }},
    {kOpponentDrawDeckPlayArea, "Opponent's DrawDeck",
     [](EvaluationEnvironment& e) { return rulesPileOf<&PlayerPlayArea::getDrawDeck>(rulesSelectedArea(e)); }},
    {kDynamicCardPlayArea, "Dynamic Card", [](EvaluationEnvironment& e) -> PlayElement* { return e.getDynamicCard(); }},
    {kDynamicCard2PlayArea, "Dynamic Card2",
     [](EvaluationEnvironment& e) -> PlayElement* { return e.getDynamicCard2(); }},
    {kOpponentDiscardPilePlayArea, "Opponent's DiscardPile",
     [](EvaluationEnvironment& e) { return rulesPileOf<&PlayerPlayArea::getDiscardPile>(rulesSelectedArea(e)); }},
    {kOriginObjPlayArea, "OriginObjPlayArea",
     [](EvaluationEnvironment& e) -> PlayElement* { return e.getOriginObject(); }},
    {kTarget3PlayArea, "Target3PlayArea", [](EvaluationEnvironment& e) -> PlayElement* { return e.getTarget3(); }},
    {kTarget4PlayArea, "Target4PlayArea", [](EvaluationEnvironment& e) -> PlayElement* { return e.getTarget4(); }},
    {kQueryIteratorPlayArea, "QueryIteratorPlayArea",
     [](EvaluationEnvironment& e) -> PlayElement* { return e.getQueryIterator(); }},
    {kOriginObjHolderPlayArea, "OriginObjBearerPlayArea",
     [](EvaluationEnvironment& e) { return rulesHolderOf(e.getOriginObject()); }},
    {kActivePlayerPlayArea, "ActivePlayerPlayArea", [](EvaluationEnvironment& e) { return rulesActingHolderCard(e); }},
};

// Codes of this table are separate from those of kRulesPlayAreas, even where both name the same
// thing, so a code must be looked up in the table of its own kind. Targets 1 and 2 also differ in
// their source: here getTargetCard and getTarget2Card are asked, there getTarget and getTarget2.
const RulesCode kRulesNodeTargets[] = {
    {kThisNodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getOriginCard(); }},
    {kTarget1NodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getTargetCard(); }},
    {kTarget2NodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getTarget2Card(); }},
    {kLastPlayedCardNodeTarget, nullptr,
     [](EvaluationEnvironment& e) -> PlayElement* { return e.getLastPlayedCard(); }},
    {kOwnerNodeTarget, "kOwnerNodeTarget",
     [](EvaluationEnvironment& e) -> PlayElement* {
         Card* origin = e.getOriginCard();
         // Only adds a trace line; the null then goes through rulesHolderOf and comes out as null.
         if (!origin)
             e.trace("Couldn't get parent!");
         return rulesHolderOf(origin);
     }},
    {kDrawDeckNodeTarget, "DrawDeckNodeTarget",
     [](EvaluationEnvironment& e) {
         return rulesNodePileOf<&PlayerPlayArea::getDrawDeck>(e, e.getPlayer(), "couldn't get player!");
     }},
    {kDiscardPileNodeTarget, "DiscardPileNodeTarget",
     [](EvaluationEnvironment& e) {
         return rulesNodePileOf<&PlayerPlayArea::getDiscardPile>(e, e.getPlayer(), "Couldn't get player!");
     }},
    {kHandNodeTarget, "HandNodeTarget",
     [](EvaluationEnvironment& e) {
         return rulesNodePileOf<&PlayerPlayArea::getHand>(e, e.getPlayer(), "Couldn't get player!");
     }},
    {kOpponentDrawDeckNodeTarget, "OpponentDrawDeckNodeTarget",
     [](EvaluationEnvironment& e) {
         return rulesNodePileOf<&PlayerPlayArea::getDrawDeck>(e, e.getSelectedPlayer(),
                                                              "Couldn't get selectedplayer!");
     }},
    {kTargetOwnerNodeTarget, "targetOwnerNodeTarget",
     [](EvaluationEnvironment& e) {
         PlayElement* target = e.getTarget();
         if (!target)
             e.trace("Couldn't get target");
         return rulesHolderOf(target);
     }},
    {kDynamicCardNodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getDynamicCard(); }},
    {kDynamicCard2NodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getDynamicCard2(); }},
    {kOpponentHandNodeTarget, "OpponentHandNodeTarget",
     [](EvaluationEnvironment& e) {
         return rulesNodePileOf<&PlayerPlayArea::getHand>(e, e.getSelectedPlayer(), "Couldn't get selectedplayer!");
     }},
    {kOriginObjNodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getOriginObject(); }},
    {kPlayerNodeTarget, nullptr, [](EvaluationEnvironment& e) { return rulesActingHolderCard(e); }},
    {kTarget3NodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getTarget3(); }},
    {kTarget4NodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getTarget4(); }},
    {kQueryIterNodeTarget, nullptr, [](EvaluationEnvironment& e) -> PlayElement* { return e.getQueryIterator(); }},
    {kOriginObjHolderNodeTarget, nullptr, [](EvaluationEnvironment& e) { return rulesHolderOf(e.getOriginObject()); }},
    {kActivePlayerNodeTarget, nullptr, [](EvaluationEnvironment& e) { return rulesActingHolderCard(e); }},
    {kMacroTargetHolderNodeTarget, nullptr, [](EvaluationEnvironment& e) { return rulesHolderOf(e.getMacroTarget()); }},
};

// Count is deduced from the array, so an entry added to a table is found without any size to
// adjust.
template <size_t Count>
const RulesCode* findRulesCode(const RulesCode (&codes)[Count], int32_t code)
{
    const auto found = std::find_if(std::begin(codes), std::end(codes),
                                    [code](const RulesCode& entry) { return entry.code == code; });
    return found == std::end(codes) ? nullptr : found;
}

// Resolves the code by the table, or traces the unknown code; null then.
template <size_t Count>
PlayElement* resolveRulesCode(const RulesCode (&codes)[Count], int32_t code, EvaluationEnvironment& environment,
                              const char* unknownFormat)
{
    const RulesCode* entry = findRulesCode(codes, code);
    if (!entry) {
        // The text serves as the format itself, so it has to contain exactly one %d for the code.
        environment.trace(unknownFormat, code);
        return nullptr;
    }
    // Traced before resolving, so the label stands ahead of whatever the resolver traces.
    if (entry->label)
        environment.trace("%s", entry->label);
    return entry->resolve(environment);
}

// The value's text for the command log: empty for no value.
std::string rulesValueText(const ValueData* value)
{
    return escapeCommandLogText(value ? value->toString() : std::string());
}

void appendRulesHistory(std::string& text, const std::vector<std::string>& history)
{
    // Appends to what the text already holds, one line for each entry: "concede 4" becomes "#
    // concede 4" and a line break.
    for (const std::string& entry : history)
        text += "#  " + entry + "\n";
}

} // namespace

// Symbols of the rules

PlayElement* Game::getPlayArea(int32_t code, EvaluationEnvironment* environment)
{
    environment->trace("Game::getPlayArea %d", code);
    PlayElement* playArea = resolveRulesCode(kRulesPlayAreas, code, *environment, "Couldn't find play area %d");
    // Null has two causes, which the trace keeps apart: an unknown code has added "Couldn't find
    // play area" before the last line, while a known code whose element is absent has not.
    if (playArea)
        environment->trace("found play area: %d", playArea->getElementID());
    else
        environment->trace("play area is null!");
    return playArea;
}

PlayElement* Game::getNodeTarget(int32_t code, EvaluationEnvironment* environment)
{
    // Follows the same steps as getPlayArea with the other table. The environment must not be
    // null, as it is used from the first line on.
    environment->trace("Game::getNodeTarget %d", code);
    PlayElement* target = resolveRulesCode(kRulesNodeTargets, code, *environment, "Couldn't find node target %d");
    if (target)
        environment->trace("found node target: %d", target->getElementID());
    else
        environment->trace("node target is null!");
    return target;
}

bool Game::EvaluateMacro(const ValueData* macroValue, PlayElement* element, EvaluationEnvironment* environment)
{
    environment->trace("EvaluateMacro");
    // The value has to be present and hold the integer ID of a rule set, which is asserted. An ID
    // without a rule set is logged instead and gives false.
    hv_assert(macroValue);
    hv_assert(macroValue->isIntegerValue());
    const int32_t ruleSetID = macroValue->getValueAsInteger();
    RuleSetData* ruleSet = RuleSetDB::instance().getRuleSet(ruleSetID);
    if (!ruleSet) {
        log("couldn't get rID: %d in evaluate Macro", ruleSetID);
        logError("coudln't get rID: %d in evaluate Macro", ruleSetID);
        return false;
    }
    // The two keys below are set on a separate environment filled from the caller's, not on the
    // caller's own.
    EvaluationEnvironment macroEnvironment;
    macroEnvironment.copyFrom(environment);
    // Moves the roles one level in: the element becomes the macro's query iterator, and the
    // caller's iterator becomes its macro target. With a caller's iterator of 12 and an element
    // with ID 30, the macro gets 30 as iterator and 12 as macro target. A null element sets the
    // iterator to 0.
    macroEnvironment.setInt(kQueryIteratorKey, element ? element->getElementID() : 0);
    // Read from the caller's environment because the iterator of the new one has just been
    // replaced; reading it there would give 30 for both keys in the example.
    macroEnvironment.setInt(kMacroTargetKey, environment->getInt(kQueryIteratorKey));
    ValueData result;
    return ruleSet->evaluate(result, &macroEnvironment);
}

// Cards and their attributes

void Game::updateAttributes(EvaluationEnvironment* environment)
{
    log("Game::updateAttributes");
    CardList cards;
    if (!collectAllCards(cards))
        return;
    // The acting player and the flag are the caller's settings. Both are changed in the loop, so
    // they are remembered here and put back afterwards.
    Player* actingPlayer = environment->getPlayer();
    const bool keepAllTargets = environment->getKeepAllTargets();
    for (Card* card : cards) {
        if (!card->getInstanceData())
            continue;
        // Set again for each card, so a change made while one card is updated does not carry over
        // to the next.
        environment->setKeepAllTargets(keepAllTargets);
        if (card->getCardTypeValue()) {
            // Each card is evaluated with its own player as the acting one, because codes such as
            // those for the hand or the draw deck are resolved against the acting player.
            environment->setPlayer(card->getPlayer());
            card->updateAttributes(environment);
        }
    }
    environment->setKeepAllTargets(keepAllTargets);
    environment->setPlayer(actingPlayer);
}

void Game::updateAttributesForPlayer(Player* player, EvaluationEnvironment* environment)
{
    hv_assert(player);
    CardList cards;
    if (!collectAllCards(cards))
        return;
    // The cards of the hand are added to those already collected; a player without a play area
    // adds none.
    if (PlayerPlayArea* area = player->getPlayArea())
        area->getHand()->collectAllCards(cards);
    Player* actingPlayer = environment->getPlayer();
    // Unlike in updateAttributes, the given player acts for all the cards in the list, whichever
    // player a card itself belongs to.
    environment->setPlayer(player);
    for (Card* card : cards) {
        if (card->getInstanceData())
            card->updateAttributes(environment);
    }
    environment->setPlayer(actingPlayer);
}

bool Game::findCardsWithProperty(const CardList& cards, int32_t key, const ValueData& value, CardList& result,
                                 EvaluationEnvironment* environment)
{
    // Stacked cards stay in the result only if the environment keeps all targets. The return value
    // tells whether anything is left after that.
    if (!environment->getKeepAllTargets())
        std::erase_if(result, [](const Card* card) {
            return card->getCurrentContainmentType() == kStackedContainmentType;
        });
    return !result.empty();
}

bool Game::findAllCardsWithProperty(int32_t key, const ValueData& value, CardList& result,
                                    EvaluationEnvironment* environment)
{
    CardList cards;
    collectAllCards(cards);
    return findCardsWithProperty(cards, key, value, result, environment);
}

// Cards entering and leaving play

bool Game::addInstalledActionsFromCard(Card* card)
{
    installActionsFrom(*card);
    hv_assert(card->getInstanceData() != NULL);
    return true;
}

bool Game::removeCardEffects(Card* card)
{
    removeCommandFromCard(card);
    clearInstalledActionsOfCard(card);
    return true;
}

void Game::setInstalledActionCard(const Action* action, const Card* card)
{
    hv_assert(action);
    hv_assert(card);
    // Stores the element ID instead of the pointer, so the entry cannot dangle. Setting the same
    // action again replaces its card.
    mInstalledActionCards[action->getActionID()] = card->getElementID();
}

Card* Game::getInstalledActionCard(int32_t actionID) const
{
    const auto found = mInstalledActionCards.find(actionID);
    // Null means that the action has no entry, that no element was found for the ID, or that the
    // element is not a card; dynamic_cast turns the last two into null alike.
    return found == mInstalledActionCards.end() ? nullptr : dynamic_cast<Card*>(getPlayElement(found->second));
}

// Valid-action filters

void Game::addValidActionFilter(ValidActionFilter* validActionFilter)
{
    hv_assert(validActionFilter);
    // removeValidActionFilter later deletes the object, so a filter handed in here has to come
    // from new.
    mValidActionFilters.push_back(validActionFilter->getElementID());
}

void Game::removeValidActionFilter(ValidActionFilter* validActionFilter)
{
    hv_assert(validActionFilter);
    const auto found =
        std::find(mValidActionFilters.begin(), mValidActionFilters.end(), validActionFilter->getElementID());
    if (found != mValidActionFilters.end()) {
        log("Erasing Valid Action Filter.");
        mValidActionFilters.erase(found);
    } else {
        log("Couldn't find validActionFilter to erase!");
    }
    // Happens whether or not the filter was in the list, so the caller's pointer must not be used
    // after this call. The search above needs the element ID and therefore has to come first.
    delete validActionFilter;
}

bool Game::isActionAllowed(int32_t first, int32_t second, EvaluationEnvironment* environment)
{
    // A filter may change the list while it is asked.
    const std::vector<int32_t> filterIDs = mValidActionFilters;
    // A true from evaluateFilter forbids the action, and the first filter to say so decides. Each
    // ID is looked up at its turn, and one that does not lead to a filter is skipped. With no
    // filters the action is allowed.
    for (int32_t filterID : filterIDs) {
        auto* filter = dynamic_cast<ValidActionFilter*>(getPlayElement(filterID));
        if (filter && filter->evaluateFilter(environment, first, second))
            return false;
    }
    return true;
}

// Actions of the match

Action* Game::getGameAction(int32_t actionID) const
{
    // An action of this match takes precedence over one with the same ID in ActionDB.
    const auto found = mGameActions.find(actionID);
    return found != mGameActions.end() ? found->second : ActionDB::instance().getAction(actionID);
}

void Game::addLeagueCardAction(int32_t accountID, int32_t attachedArchetypeID, int32_t leagueID, int32_t archetypeID)
{
    logGameCommand("addLeagueCardAction\t%d\t%d\t%d\t%d", accountID, attachedArchetypeID, leagueID, archetypeID);
    // The attachment goes into the shared ArchetypeDB instance, not into a member of this game.
    ArchetypeDB::instance().addLeagueAttachment(accountID, attachedArchetypeID, leagueID, archetypeID);
}

// Reveals

int32_t Game::nextRevealID()
{
    // Incremented before use: if mRevealID is 4, reveal 5 is opened and returned. The new ID is
    // open at once, before any record is added for it.
    ++mRevealID;
    mRevealMap[mRevealID] = true;
    return mRevealID;
}

bool Game::isRevealOpen(int32_t revealID)
{
    // An unknown ID counts as closed, but operator[] adds a false entry for it, which is why this
    // method cannot be const.
    return mRevealMap[revealID];
}

void Game::closeReveal(int32_t revealID)
{
    // The ID stays in mRevealMap as closed while its record is erased. A pointer obtained from
    // findRevealRecord for this ID is invalid afterwards.
    mRevealMap[revealID] = false;
    mRevealedCards.erase(revealID);
}

void Game::addRevealRecord(int32_t revealID, const RevealRecord& record)
{
    // Without firstFlag nothing is stored, so addRevealedElements and findRevealRecord will find
    // no record for the ID. If there is already one, emplace leaves it as it is.
    if (record.firstFlag)
        mRevealedCards.emplace(revealID, record);
}

void Game::addRevealedElements(int32_t revealID, const std::vector<int32_t>& elementIDs)
{
    // New IDs are appended after the earlier ones, duplicates included. For a reveal without a
    // record the call has no effect.
    const auto found = mRevealedCards.find(revealID);
    if (found != mRevealedCards.end())
        found->second.elementIDs.insert(found->second.elementIDs.end(), elementIDs.begin(), elementIDs.end());
}

const RevealRecord* Game::findRevealRecord(int32_t revealID) const
{
    const auto found = mRevealedCards.find(revealID);
    return found == mRevealedCards.end() ? nullptr : &found->second;
}

// Suppressed game text

void Game::suppressGameText(const Card* card)
{
    // An ID is added only if it is not yet in the list, so suppressions do not add up: two calls
    // for the same card are undone by a single unsuppressGameText. A null card is ignored.
    if (card && !isGameTextSuppressed(card))
        mSuppressedGameTextCards.push_back(card->getElementID());
}

void Game::unsuppressGameText(const Card* card)
{
    if (card)
        std::erase(mSuppressedGameTextCards, card->getElementID());
}

bool Game::isGameTextSuppressed(const Card* card) const
{
    return card && vectorContains(mSuppressedGameTextCards, card->getElementID());
}

void Game::getSuppressedGameTextCards(std::vector<int32_t>& elementIDs) const
{
    // Appends without clearing, so whatever the caller's vector already holds stays in front.
    elementIDs.insert(elementIDs.end(), mSuppressedGameTextCards.begin(), mSuppressedGameTextCards.end());
}

void Game::getSuppressedGameTextCardList(CardList& cards) const
{
    // Can give fewer cards than there are IDs in the list, because an ID that does not lead to a
    // card is skipped.
    for (int32_t elementID : mSuppressedGameTextCards) {
        if (auto* card = dynamic_cast<Card*>(getPlayElement(elementID)))
            cards.push_back(card);
    }
}

// Passing ahead of time

void Game::prepass(int32_t playerID)
{
    logGameCommand("prepass\t%d", playerID);
    // Repeating the call changes nothing. A player without an entry reads as 0 in getPrePass.
    mPrePassMap[playerID] = 1;
}

int32_t Game::getPrePass(int32_t playerID) const
{
    const auto found = mPrePassMap.find(playerID);
    return found == mPrePassMap.end() ? 0 : found->second;
}

// Hints

bool Game::generateEvent(int32_t eventID)
{
    hv_assert(mCurrentTurn);
    return mCurrentTurn->generateEvent(eventID);
}

bool Game::getActiveCards(int32_t playerID, CardList& cards)
{
    // An unknown player is turned away before the turn is used; for a known one mCurrentTurn has
    // to be set.
    if (!getPlayer(playerID))
        return false;
    CardList cardsInPlay;
    collectAllCards(cardsInPlay);
    return checkInstalledActions(playerID, mCurrentTurn->getCurrentBroadPhaseID(), mCurrentTurn->getCurrentEvent(),
                                 cards, cardsInPlay, this, false);
}

bool Game::updateHintsForPlayer(Player* player)
{
    // Outside server mode hints are worked out for the local player only; for others the result is
    // false without a look at their cards.
    if (!mServerMode && player->getPlayerID() != mMyPlayerID)
        return false;
    CardList activeCards;
    getActiveCards(player->getPlayerID(), activeCards);
    log("Done with getActiveCArds.");
    IntegerList elementIDs;
    for (const Card* card : activeCards)
        elementIDs.push_back(card->getElementID());
    // Marks where the active cards end, because the loop appends keys to the same list and those
    // must not be searched. With active cards 7 and 9, an entry with key 20 for element 7 makes
    // the list 7, 9, 20; an entry with key 21 for an element with ID 20 then adds nothing.
    const size_t activeCount = elementIDs.size();
    for (const auto& [key, element] : mClonePlayElements) {
        // Computed afresh in each round, since push_back may move the storage and invalidate
        // earlier iterators.
        const auto activeEnd = elementIDs.begin() + static_cast<std::ptrdiff_t>(activeCount);
        if (element && std::find(elementIDs.begin(), activeEnd, element->getElementID()) != activeEnd)
            elementIDs.push_back(key);
    }
    // Sent even if the list is empty. The return value depends on the active cards alone, not on
    // the keys added above.
    auto* hints = new DisplayAction(kRulesHintsDisplayAction);
    hints->addArg(mGameID);
    hints->addArg(elementIDs);
    hints->addArg(1);
    sendDisplayAction(player->getPlayerID(), hints);
    return !activeCards.empty();
}

void Game::collectPlayersWithHints(std::vector<Player*>& players)
{
    StateMachine* stateMachine = currentStateMachineOrNull();
    // A state with hints of its own takes over for all players, and their cards are not examined
    // here. The current state is tested first, so currentStateHasHints is asked only when there is
    // one.
    if (stateMachine && stateMachine->getCurrentState() && stateMachine->currentStateHasHints()) {
        stateMachine->updateHints(players);
        return;
    }
    for (Player* player : mPlayers) {
        if (updateHintsForPlayer(player))
            players.push_back(player);
    }
}

void Game::updateHints()
{
    // The list is needed only as an argument; the point of the call is the hints sent while it is
    // collected.
    std::vector<Player*> players;
    collectPlayersWithHints(players);
}

// State-specific messages

bool Game::stateSpecificMessage(int32_t playerID, const ValueData* first, const ValueData* second,
                                int32_t originatingClassID, int32_t phaseID, int32_t eventID, bool strict)
{
    return runGuarded(false, [&] {
        // Logged before the state machine decides, so refused messages are in the log too. A null
        // value is written as an empty field.
        logGameCommand("stateSpecificMessage\t%d\t%s\t%s", playerID, rulesValueText(first).c_str(),
                       rulesValueText(second).c_str());
        hv_assert(mCurrentTurn);
        StateMachine* stateMachine = mCurrentTurn->getCurrentStateMachine();
        const bool accepted = stateMachine->stateSpecificMessage(playerID, first, second);
        // A refusal normally shows only as a false result; in strict mode this call throws from
        // within the guarded block, and the return below is not reached.
        if (!accepted && strict)
            failRefusedStateSpecificMessage(*stateMachine);
        return accepted;
    });
}

// Never returns normally. The text it throws starts with the states, followed by the client
// commands and then the game commands, each history under a heading of its own.
void Game::failRefusedStateSpecificMessage(const StateMachine& stateMachine) const
{
    std::string text;
    stateMachine.dumpStates(text);
    text += "\n# clientCommands:\n";
    appendRulesHistory(text, mClientCommandHistory);
    text += "# gameCommands:\n";
    appendRulesHistory(text, mGameCommandHistory);
    // Thrown as a pointer, so a handler has to catch a pointer; one that catches Exception by
    // reference would not match.
    auto* exception = new Exception;
    exception->setExpression(text);
    exception->setFileName(kRefusedMessageFile);
    exception->setLineNumber(kRefusedMessageLine);
    throw exception;
}
