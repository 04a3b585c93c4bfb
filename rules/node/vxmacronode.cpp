/*
 * Answers yes-or-no questions, chosen by a macro number, about the card the query is currently
 * looking at. evaluate reads that card from the environment and lets answerMacro fill an Outcome,
 * which holds the match and how the result value is to be written; a number answerMacro does not
 * know goes to the engine's macro node. Larger questions have helpers of their own: control,
 * keyword permissions, location, rankings and presence. Several macros compare with a second card,
 * whose target code stands in the node's key map. Missing cards or players mostly end in a traced
 * message and an early return.
 */
#include "rules/node/vxmacronode.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"
#include "rules/node/gamepiles.h"

#include <map>

BinaryStream& VXMacroNode::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    MacroNode::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXMacroNode::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version)
           && MacroNode::reconstructComponentFromData(stream)
           && endReading(stream);
}

namespace {

// Key of the node's key map that holds the target code of the card to compare with.
constexpr int32_t kSecondCardKey = 47;
constexpr int32_t kPresenceFilterKey = 30;
constexpr int32_t kThisLocationCode = 20063;
constexpr int32_t kBattleLocationAttribute = 20707;
constexpr int32_t kPlayedFromHandKey = 24041;
constexpr int32_t kClassKey = 105;
constexpr int32_t kCitizenClass = 20027;
constexpr int32_t kCardTypeKey = 28;
// Starting point for finding the smallest value. Values above it cannot become the best, and a
// value equal to it counts as a tie.
constexpr int32_t kFewestStart = 9999;

// Hands the match back unchanged, so that callers can trace and return in one statement.
bool reportMacro(EvaluationEnvironment* environment, bool match, const char* matched = "Matched!",
                 const char* notMatched = "Not Matched")
{
    environment->trace("%s", match ? matched : notMatched);
    return match;
}

VXCard* locationOf(VXCard* card)
{
    return card ? card->getLocationCard() : nullptr;
}

// Null if the id belongs to no player or to one that is no VXPlayer; callers have to test for it.
VXPlayer* gamePlayer(EvaluationEnvironment* environment, int32_t playerID)
{
    return dynamic_cast<VXPlayer*>(environment->getGame()->getPlayer(playerID));
}

// Nobody, or the neutral player.
bool isUncontrolled(EvaluationEnvironment* environment, int32_t controller)
{
    // Id 0 is not looked up. A nonzero id without a VXPlayer counts as controlled.
    const VXPlayer* player = controller == 0 ? nullptr : gamePlayer(environment, controller);
    return controller == 0 || (player && player->isNeutralPlayer());
}

// The player with the best value and whether the best is shared; a value
// equal to the best sets the tie, a better one clears it.
struct Ranking
{
    int32_t best = 0;
    int32_t player = 0;
    // True from the start, so that an empty map reads as a tie and no caller takes player 0 for a
    // winner.
    bool tied = true;
};

// For the highest, values 3, 5, 5 of players 1, 2, 3 give best 5 and tied, with player 2 still
// noted. Values 5, 5, 7 give player 3 alone, because the 7 clears the earlier tie.
Ranking rank(const std::map<int32_t, int32_t>& values, bool highest)
{
    Ranking ranking;
    // For the highest, a value of 0 equals the start and leaves the tie set, so a map of zeros has
    // no single winner; negative values do not become the best.
    ranking.best = highest ? 0 : kFewestStart;
    for (const auto& [playerID, value] : values) {
        if (highest ? value > ranking.best : value < ranking.best) {
            ranking = {value, playerID, false};
        } else if (value == ranking.best) {
            ranking.tied = true;
        }
    }
    return ranking;
}

} // namespace

Card* VXMacroNode::getTarget(int32_t code, EvaluationEnvironment* environment)
{
    environment->trace("VXMacroNode getTarget %d", code);
    // Answered here because it is the game's own code; secondCard goes through this method, so the
    // code also works for the card to compare with.
    if (code == kThisLocationCode)
        return GamePiles::originLocationOf(environment);
    return MacroNode::getTarget(code, environment);
}

bool VXMacroNode::getValidTargets(CardList& targets, EvaluationEnvironment* environment)
{
    environment->traceBegin("(gvt:VXMacroNode");
    // Narrows nothing: the candidates stay as they are and the answer is true.
    return closeLevel(environment, true);
}

bool VXMacroNode::evaluate(ValueData& result, EvaluationEnvironment* environment)
{
    environment->traceBegin("(VXMacroNode");
    // Null if the iterator is empty or no VXCard; each macro that uses the card tests for this
    // itself.
    auto* query = dynamic_cast<VXCard*>(environment->getQueryIterator());
    environment->traceCard("found queryIter: ", query);
    // These two numbers fail at once, without a write to the result and without the engine being
    // asked.
    if (getMacro() == 0 || getMacro() == 20000)
        return closeLevel(environment, false);
    Outcome outcome;
    // The return value tells whether the macro is known here, not whether it matched; the match is
    // in the outcome.
    if (!answerMacro(outcome, query, environment))
        return closeLevel(environment, MacroNode::evaluate(result, environment));
    // kBoolean writes the match itself, while kOne writes the integer 1 for a match and false
    // otherwise. Any other kind leaves the result alone, and the return value is the match in
    // every case.
    if (outcome.answer == Answer::kBoolean)
        result.setBoolean(outcome.match);
    else if (outcome.answer == Answer::kOne && outcome.match)
        result.setInteger(1);
    else if (outcome.answer == Answer::kOne)
        result.setBoolean(false);
    return closeLevel(environment, outcome.match);
}

bool VXMacroNode::answerMacro(Outcome& outcome, VXCard* query, EvaluationEnvironment* environment)
{
    // Macros 1, 2, 5, 20015 and 20016 compare this id alone, so they work even if the iterator is
    // no VXCard.
    const int32_t queryID = environment->getInt(kQueryIteratorKey);
    Card* origin = environment->getOriginCard();
    Player* player = environment->getPlayer();
    // A reference into the outcome: setting it is what reports the match to evaluate. Early
    // returns leave it as the outcome was constructed.
    bool& match = outcome.match;
    switch (getMacro()) {
    case 1:
        environment->trace("This Macro");
        if (!origin) {
            environment->trace("Couldn't get OriginCard");
            return true;
        }
        environment->trace("checking queryIter: %d against OriginCard: %d", queryID, origin->getElementID());
        match = reportMacro(environment, queryID == origin->getElementID(), "Match!");
        return true;
    case 2: {
        environment->trace("Bearer Macro");
        // The bearer is whatever element directly contains the origin card.
        const PlayElement* bearer = origin ? origin->getContainingElement() : nullptr;
        if (!bearer) {
            environment->trace("Couldn't get OriginCard Parent");
            return true;
        }
        environment->trace("checking queryIter: %d against OriginCard Parent: %d", queryID, bearer->getElementID());
        match = reportMacro(environment, queryID == bearer->getElementID(), "Match!");
        return true;
    }
    case 3:
    case 20005:
    case 20004:
    case 20006:
    case 20007:
    case 20008:
    case 20027:
        match = controllerRelation(getMacro(), query, environment);
        return true;
    case 4:
    case 20025: {
        // One path serves both macros, which give opposite answers once both cards are known: with
        // controllers 2 and 2 macro 20025 matches, with 2 and 3 macro 4 does.
        const bool enemy = getMacro() == 4;
        environment->trace(enemy ? "Enemy Of Macro" : "Friendly To Macro");
        if (!query) {
            environment->trace("Couldn't get queryIterCard");
            return true;
        }
        environment->trace("query Iter controllingPlayerID: %d", query->getControllerPlayerID());
        // An empty optional means the key is absent or holds no integer, and secondCard has dealt
        // with the tracing. A null inside the optional means the code led to no VXCard.
        const std::optional<VXCard*> second =
            secondCard(enemy ? "Couldn't get target to check enemy of1" : "Couldn't get target to check Friendly To1",
                       nullptr, outcome, environment);
        if (!second)
            return true;
        if (!*second) {
            if (enemy)
                environment->trace("Couldn't get target to check enemy of2");
            else
                environment->trace("Couldn't get target to check friendly to2 %d, %d",
                                   getNodeKeyMap().at(kSecondCardKey)->getValueAsInteger(),
                                   environment->getInt(kOriginObjectKey));
            return true;
        }
        // Compares controller ids alone, so two cards that both have controller 0 count as
        // friendly to each other.
        const bool same = (*second)->getControllerPlayerID() == query->getControllerPlayerID();
        match = reportMacro(environment, enemy ? !same : same);
        return true;
    }
    case 5: {
        environment->trace("LastEventCard Macro");
        const Card* lastEvent = environment->getLastEventCard();
        environment->traceCard("LastEventCard: ", lastEvent);
        match = reportMacro(environment, lastEvent && lastEvent->getElementID() == queryID);
        return true;
    }
    case 20001:
    case 20002:
    case 20003:
        environment->trace(getMacro() == 20001 ? "Local Macro" : getMacro() == 20002 ? "Non Local Macro" : "Adjacent Macro");
        // The cast test on the origin is what allows the static_cast in the call below.
        if (!dynamic_cast<VXCard*>(origin) || !query) {
            environment->trace("Couldn't get OriginCard");
            return true;
        }
        // Macro 20001 asks for the same location, 20002 for a different one and 20003 for a
        // neighbouring one.
        match = sameOrAdjacentLocation(getMacro() == 20003, getMacro() == 20002, static_cast<VXCard*>(origin),
                                       "got Origin Location: ", query, environment);
        return true;
    case 20026: {
        environment->trace("Adjacent To Macro");
        const std::optional<VXCard*> second =
            secondCard("Couldn't get target to check Friendly To1", "Couldn't get targetCard", outcome, environment);
        if (!second)
            return true;
        if (!*second) {
            environment->trace("Couldn't get target to check friendly to2");
            return true;
        }
        if (!query) {
            // Without a query card the result value keeps what the caller passed in.
            outcome.answer = Answer::kUntouched;
            return true;
        }
        match = sameOrAdjacentLocation(true, false, *second, "got card Location: ", query, environment);
        return true;
    }
    case 20009:
    case 20010: {
        const bool unmodified = getMacro() == 20009;
        environment->trace(unmodified ? "UnModified Macro" : "Modified Macro");
        bool modified = false;
        if (query) {
            CardList held;
            query->collectAllCards(held);
            // The query card itself is left out, so a modification does not count as modified
            // merely by being in its own list.
            for (Card* card : held)
                modified = modified || (card != query && card->isCardType(VXCard::kModificationType));
        }
        // A missing query card counts as unmodified: macro 20009 matches and 20010 does not.
        match = reportMacro(environment, unmodified ? !modified : modified);
        return true;
    }
    case 20011:
    case 20012:
    case 20013:
    case 20014:
    case 20023:
    case 20024:
        match = keywordPermission(getMacro(), query, environment);
        return true;
    case 20015: {
        environment->trace("CurrentBattleNode Macro");
        VXCard* galaxy = GamePiles::galaxyOf(environment);
        // The macro needs a galaxy card, whose attribute is read next.
        hv_assert_quoted(galaxy, "galaxy");
        // The attribute holds the element id of the battle's location, so the ids are compared
        // without fetching the card.
        match = reportMacro(environment, galaxy->getAttributeValue(kBattleLocationAttribute, environment) == queryID);
        return true;
    }
    case 20016:
        environment->trace("HomePlanet Macro");
        // Looks through all seats, not just the acting player's, and stops at the first whose home
        // planet is the query card. The neutral player's is passed over.
        for (Player* each : environment->getGame()->getPlayers()) {
            auto* seat = dynamic_cast<VXPlayer*>(each);
            if (!seat || seat->isNeutralPlayer() || seat->getHomePlanetID() != queryID)
                continue;
            environment->trace("Matched player %d's homeworld %d", seat->getPlayerID(), queryID);
            match = reportMacro(environment, true);
            return true;
        }
        match = reportMacro(environment, false);
        return true;
    case 20017:
    case 20018:
    case 20019:
    case 20029:
        // Takes over the whole outcome, because the ranking macros also choose how the result is
        // written.
        outcome = rankPlayersAt(getMacro(), query, environment);
        return true;
    case 20022:
        environment->trace("LocalPresence Macro");
        match = hasLocalPresence(query, environment);
        return true;
    case 20028:
        environment->trace("Played From Hand Macro");
        // The presence of the property is enough; its value is not read.
        match = query && query->hasProperty(kPlayedFromHandKey);
        if (match)
            environment->trace("Match!");
        return true;
    case 20030: {
        environment->trace("AtPlanetFriendlyToActivePlayerMacro");
        if (!query || !player) {
            environment->trace("Couldn't get queryIterCard");
            return true;
        }
        VXCard* location = locationOf(query);
        if (!location) {
            environment->trace("Couldn't get locationCard");
            return true;
        }
        // The location has to be a planet before its controller counts; a card at any other kind
        // of location does not match.
        if (!location->hasKeyword(VXCard::kPlanetKeyword)) {
            environment->trace("location was not a planet");
            return true;
        }
        environment->trace("location controllingPlayerID: %d, player: %d", location->getControllerPlayerID(),
                           player->getPlayerID());
        // It is the location's controller that is compared, not the query card's.
        match = reportMacro(environment, location->getControllerPlayerID() == player->getPlayerID(), "Match!");
        return true;
    }
    case 20031:
        environment->trace("Has Fewest Planets Macro");
        match = hasFewestPlanets(query, environment);
        return true;
    default:
        // Sends evaluate on to the engine's macro node.
        return false;
    }
}

// Gives three kinds of answer: an empty optional if the key is missing or holds no integer, a null
// card if the target code leads to no VXCard, and otherwise the card.
std::optional<VXCard*> VXMacroNode::secondCard(const char* missingKey, const char* notInteger, Outcome& outcome,
                                               EvaluationEnvironment* environment)
{
    IntValueMap& keys = getNodeKeyMap();
    const auto found = keys.find(kSecondCardKey);
    if (found == keys.end()) {
        environment->trace("%s", missingKey);
        return std::nullopt;
    }
    if (!found->second->isIntegerValue()) {
        // A caller that passes no message for this case gets kUntouched instead, so the result
        // value stays as it was unless the caller sets the answer again.
        if (notInteger)
            environment->trace("%s", notInteger);
        else
            outcome.answer = Answer::kUntouched;
        return std::nullopt;
    }
    return dynamic_cast<VXCard*>(getTarget(found->second->getValueAsInteger(), environment));
}

bool VXMacroNode::sameOrAdjacentLocation(bool adjacent, bool reversed, VXCard* card, const char* cardLabel,
                                         VXCard* query, EvaluationEnvironment* environment)
{
    VXCard* cardLocation = locationOf(card);
    VXCard* queryLocation = locationOf(query);
    environment->traceCard(cardLabel, cardLocation);
    environment->traceCard("got QueryIter Location: ", queryLocation);
    // Comes before the reversal, so a card without a location is not reported as non-local either.
    if (!cardLocation || !queryLocation)
        return false;
    // The comparison with reversed flips the answer: for the same location it gives true when
    // reversed is false and false when it is true.
    if (!adjacent)
        return reportMacro(environment, (cardLocation == queryLocation) != reversed, "Match!");
    // Adjacency is asked between nodes only, so a travel group on either side ends the test.
    if (cardLocation->isCardType(VXCard::kTravelGroupType) || queryLocation->isCardType(VXCard::kTravelGroupType)) {
        environment->trace("someone is at a travelgroup, not a node.");
        return false;
    }
    // A location does not count as its own neighbour.
    if (cardLocation == queryLocation)
        return reportMacro(environment, false);
    const auto* game = static_cast<const VXGame*>(environment->getGame());
    const int32_t from = cardLocation->getElementID();
    const int32_t to = queryLocation->getElementID();
    // An edge is looked up in both directions, because it may be stored under either order: one
    // kept from 5 to 9 also makes 9 adjacent to 5. Id 0 stands for no edge.
    return reportMacro(environment, game->getEdgeID(from, to) != 0 || game->getEdgeID(to, from) != 0, "Match!",
                       "Not Matched.");
}

bool VXMacroNode::controllerRelation(int32_t macro, VXCard* query, EvaluationEnvironment* environment)
{
    const Player* player = environment->getPlayer();
    switch (macro) {
    case 3:
    case 20005:
    case 20004: {
        const bool friendly = macro == 20004;
        environment->trace(friendly ? "Friendly Macro" : "UnFriendly Macro");
        // A missing card or player fails the friendly and the unfriendly macros alike, so one is
        // not simply the negation of the other.
        if (!query || !player) {
            environment->trace("Couldn't get queryIterCard");
            return false;
        }
        environment->trace("controllingPlayerID: %d, player: %d", query->getControllerPlayerID(), player->getPlayerID());
        // A card with controller 0 differs from a player with a nonzero id and so counts as
        // unfriendly.
        const bool same = query->getControllerPlayerID() == player->getPlayerID();
        return friendly ? reportMacro(environment, same, "Match!") : reportMacro(environment, !same);
    }
    case 20006:
    case 20027: {
        const bool neutral = macro == 20006;
        environment->trace(neutral ? "Neutral Macro" : "Not Neutral Macro");
        if (!query) {
            environment->trace("Couldn't get queryIterCard");
            return false;
        }
        const int32_t controller = query->getControllerPlayerID();
        environment->trace("controllingPlayerID: %d", controller);
        if (controller == 0)
            return reportMacro(environment, true);
        const VXPlayer* seat = gamePlayer(environment, controller);
        // A nonzero controller that is no VXPlayer matches neither the neutral macro nor its
        // opposite.
        if (!seat) {
            environment->trace("Couldn't get player");
            return false;
        }
        return neutral ? reportMacro(environment, seat->isNeutralPlayer())
                       : reportMacro(environment, !seat->isNeutralPlayer(), "Matched");
    }
    // Reached with 20007 and 20008, the two numbers answerMacro sends here that have no case
    // above.
    default: {
        const bool uncontrolledMacro = macro == 20007;
        environment->trace(uncontrolledMacro ? "UnControlled Macro" : "Controlled Macro");
        // Without a query card the controlled macro matches and the uncontrolled one does not.
        if (!query)
            return reportMacro(environment, !uncontrolledMacro);
        environment->trace("controllingPlayerID: %d", query->getControllerPlayerID());
        // Counts the neutral player as no controller, unlike a plain test for id 0.
        const bool uncontrolled = isUncontrolled(environment, query->getControllerPlayerID());
        return uncontrolledMacro ? reportMacro(environment, uncontrolled, "Match!")
                                 : reportMacro(environment, !uncontrolled);
    }
    }
}

// Finds the macro's row and applies it in a fixed order: missing card, forbidding keyword, then
// the allowing keyword if the row names one.
bool VXMacroNode::keywordPermission(int32_t macro, VXCard* query, EvaluationEnvironment* environment)
{
    struct Permission
    {
        int32_t macro;
        const char* name;
        // Keyword that refuses the permission for the acting player, whatever the allowing keyword
        // says.
        int32_t forbidding;
        const char* forbidden;
        // Keyword the card must have for the acting player; 0 means that not being forbidden is
        // enough.
        int32_t allowing;
        const char* allowed;
        // The answer when there is no query card.
        bool missingQueryMatches;
    };
    // Rows 20013 and 20023 share the forbidding keyword 20118, but only 20013 also asks for an
    // allowing one. A card with neither keyword therefore fails 20013 and passes 20023.
    static const Permission kPermissions[] = {
        {20011, "CanModify Macro", 20116, "Not Matched (PlayerCannotModifyKeyword)", 0, nullptr, false},
        {20012, "CanModify Macro", 20117, "Not Matched (PlayerCannotZapKeyword)", 0, nullptr, false},
        {20013, "CanDeployPersona Macro", 20118, "Not Matched (PlayerCannotDeployPersonaKeyword)", 20079,
         "Matched! (PlayerCanDeployPersonaKeyword)", false},
        {20014, "CanDeployShip Macro", 20119, "Not Matched (PlayerCAnnotDeployShipKeyword)", 20078,
         "Matched! (PlayerCanDeployShipKeyword)", false},
        {20023, "CanDeploySpecialPersona Macro", 20118, "Not Matched (PlayerCannotDeployPersonaKeyword)", 0, nullptr,
         true},
        {20024, "CanDeploySpecialShip Macro", 20119, "Not Matched (PlayerCannotDeployShipKeyword)", 0, nullptr, true},
    };
    const Permission* permission = kPermissions;
    // The walk has no end test: each macro number that answerMacro sends here needs a row in the
    // table.
    while (permission->macro != macro)
        ++permission;
    environment->trace("%s", permission->name);
    const char* matched = permission->missingQueryMatches ? "Matched" : "Matched!";
    if (!query)
        return reportMacro(environment, permission->missingQueryMatches, matched);
    Player* player = environment->getPlayer();
    if (query->hasKeywordForPlayer(permission->forbidding, player)) {
        environment->trace("%s", permission->forbidden);
        return false;
    }
    if (permission->allowing == 0)
        return reportMacro(environment, true, matched);
    return reportMacro(environment, query->hasKeywordForPlayer(permission->allowing, player), permission->allowed);
}

// Builds a map from player id to influence or number of citizens at the second card, ranks it, and
// checks the query card against the outcome. Macro 20029 looks for a shared first place, the other
// three for a single winner.
VXMacroNode::Outcome VXMacroNode::rankPlayersAt(int32_t macro, VXCard* query, EvaluationEnvironment* environment)
{
    const bool citizens = macro == 20019;
    environment->trace("%s", macro == 20017   ? "Has Highest Influence At Macro"
                             : macro == 20018 ? "Has Lowest Influence At Macro"
                             : citizens       ? "Has Most Citizens At Macro"
                                              : "Has Tied Highest Influence At Macro");
    Outcome outcome;
    if (!query) {
        environment->trace("Couldn't get queryIterCard");
        return outcome;
    }
    const std::optional<VXCard*> second = secondCard(citizens ? "Couldn't get target to check numcitizens of1"
                                                              : "Couldn't get target to check influence of1",
                                                     nullptr, outcome, environment);
    // Unlike macros 4 and 20025, a key that is not an integer sets the result to false.
    outcome.answer = Answer::kBoolean;
    if (!second)
        return outcome;
    VXCard* at = *second;
    if (!at) {
        environment->trace(citizens ? "Couldn't get target to check num citizens of2"
                                    : "Couldn't get target to check influence of2");
        return outcome;
    }
    std::map<int32_t, int32_t> values;
    if (citizens) {
        CardList held;
        at->collectAllCards(held);
        for (Card* card : held) {
            ValueData classes;
            // Counts personas whose class property contains the citizen class; a card without that
            // property is skipped.
            if (!card->isCardType(VXCard::kPersonaType) || !card->getProperty(kClassKey, classes)
                || !classes.containsInteger(kCitizenClass))
                continue;
            environment->traceCard("Matched card:", card);
            // Counted for the card's controller. Players without citizens here get no entry, so
            // they take no part in the ranking.
            ++values[static_cast<VXCard*>(card)->getControllerPlayerID()];
        }
        for (const auto& [playerID, count] : values)
            environment->trace("player %d has citizens: %d at node: %d", playerID, count, at->getElementID());
    } else {
        values = at->getInfluenceMap(environment);
        for (const auto& [playerID, influence] : values)
            environment->trace("player %d had influence: %d at node: %d", playerID, influence, at->getElementID());
    }
    // Macro 20018 alone looks for the lowest value; citizens and tied influence rank by the
    // highest.
    const Ranking ranking = rank(values, macro != 20018);
    // From here on a match is written as the integer 1; the returns above still write a boolean.
    outcome.answer = Answer::kOne;
    if (macro == 20029) {
        if (!ranking.tied)
            return outcome;
        environment->trace("Influence is tied.");
        // Being tied is not enough, the query card's player must hold the best value: with
        // influence 4, 4 and 1 for players 1, 2 and 3, players 1 and 2 match and player 3 does
        // not.
        const auto own = values.find(query->getPlayerID());
        if (own == values.end() || own->second != ranking.best)
            return outcome;
        environment->trace("Player %d is tied for highest influence.", query->getPlayerID());
        outcome.match = reportMacro(environment, true, "Match!");
        return outcome;
    }
    // A shared best value has no winner. An empty map ends here too, since a ranking starts out
    // tied.
    if (ranking.tied) {
        environment->trace(citizens ? "Citzens are tied, failing." : "Influence is tied, failing.");
        return outcome;
    }
    environment->trace(macro == 20017 ? "%d has highest influence." : macro == 20018 ? "%d has lowest influence."
                                                                                     : "%d has highest citizens.",
                       ranking.player);
    const Player* best = environment->getGame()->getPlayer(ranking.player);
    // The query card must be the winner's holder card itself; another card of the same player does
    // not match.
    if (best && best->getHolderCard() == query) {
        environment->trace("Match!");
        outcome.match = true;
    }
    return outcome;
}

bool VXMacroNode::hasFewestPlanets(VXCard* query, EvaluationEnvironment* environment)
{
    if (!query) {
        environment->trace("Couldn't get queryIterCard.");
        return false;
    }
    // The question is about a player, so other cards fail before any planets are counted.
    if (!query->isPlayerCard()) {
        environment->trace("Not a player card.");
        return false;
    }
    ValueData nodeType;
    nodeType.setInteger(VXCard::kNodeType);
    CardList nodes;
    environment->getGame()->findAllCardsWithProperty(kCardTypeKey, nodeType, nodes, environment);
    std::map<int32_t, int32_t> planets;
    for (Card* node : nodes) {
        const int32_t controller = static_cast<VXCard*>(node)->getControllerPlayerID();
        const VXPlayer* seat = controller == 0 ? nullptr : gamePlayer(environment, controller);
        // Counts planets held by real seats, leaving out those of the neutral player and of
        // nobody. A player without a planet gets no entry and is not ranked.
        if (node->hasKeyword(VXCard::kPlanetKeyword) && seat && !seat->isNeutralPlayer())
            ++planets[controller];
    }
    for (const auto& [playerID, count] : planets)
        environment->trace("player %d has %d planets", playerID, count);
    const Ranking ranking = rank(planets, false);
    // Also covers the case that no player holds a planet. Counts of 2, 2 and 3 fail for everyone,
    // while 1, 2 and 2 single out the first player.
    if (ranking.tied) {
        environment->trace("count is tied.");
        return false;
    }
    return reportMacro(environment, query->getControllerPlayerID() == ranking.player, "player has lowest, Match!",
                       "player does not have lowest, Not Matched");
}

// Matches if at least one card at the query card's location passes the filter stored in the node's
// key map.
bool VXMacroNode::hasLocalPresence(VXCard* query, EvaluationEnvironment* environment)
{
    IntValueMap& keys = getNodeKeyMap();
    const auto filter = keys.find(kPresenceFilterKey);
    // Without a filter there is no match, however many cards are at the location.
    if (!query || filter == keys.end())
        return reportMacro(environment, false);
    VXCard* location = locationOf(query);
    environment->traceCard("got locationCard: ", location);
    if (!location)
        return reportMacro(environment, false);
    CardList present;
    location->collectAllCards(present);
    // Narrows the collected list in place, so whatever is left has passed the filter; the test
    // below needs only to know whether the list is empty.
    filter->second->getValidTargets(present, environment);
    environment->traceCardList("matched cards: ", present);
    return reportMacro(environment, !present.empty());
}
