/*
 * Answers the rules' questions about a match: which cards have a given property value, which
 * element a play area or node code means, which seat is neutral and how much influence a player
 * has on an element. A card query first maps its key, then tests the cards one by one with
 * cardMatches. The area and node lookups have separate code tables and leave unknown codes to the
 * generic game. The evaluation environment carries the acting player, the origin card and the
 * trace output through these calls, so code that changes it for a while must put it back.
 */
#include "rules/game/vxgame.h"

#include "common/all/hverror.h"
#include "common/all/valuedata.h"
#include "common/game/player.h"
#include "common/rules/environmentkey.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"

#include <QString>

#include <algorithm>

namespace {

constexpr int32_t kCurrentTurnKey = 20697;

// Keys the card queries read under another key.
int32_t aliasedKey(int32_t key)
{
    // The results are case labels in cardMatches: 675, for example, is tested as 671. The aliased
    // keys have no case of their own there and would end in the default comparison.
    switch (key) {
    case Card::kKeywords2Key:
    case Card::kKeywords3Key:
        return Card::kKeywordsKey;
    case 674:
    case 675:
        return 671;
    case 20748:
        return 20670;
    default:
        return key;
    }
}

// Codes of the play areas and node targets.
constexpr int32_t kGalaxyCode = 20057;
// Area and node codes are separate sets, although they share numbers. 20063 is the black hole as
// an area but the origin card's location as a node, and 20163 is the other way round, so the
// constants cannot be merged.
constexpr int32_t kBlackHoleAreaCode = 20063;
constexpr int32_t kOriginLocationAreaCode = 20163;
constexpr int32_t kOriginLocationNodeCode = 20063;
constexpr int32_t kOriginLocationNodeCode2 = 20165;
constexpr int32_t kBlackHoleNodeCode = 20163;
constexpr int32_t kGenericNodeCode26 = 20161;
constexpr int32_t kGenericNodeCode16 = 20162;
constexpr int32_t kIteratedCardLocationCode = 20164;

int32_t integerOr(const ValueData& value, int32_t fallback)
{
    return value.isIntegerValue() ? value.getValueAsInteger() : fallback;
}

void traceFound(EvaluationEnvironment* environment, const PlayElement* found)
{
    if (!environment)
        return;
    if (found)
        environment->trace("found play area: %d", found->getElementID());
    else
        environment->trace("play area is null!");
}

} // namespace

// Null when the lookup gives no element or one of another type, so callers have to test the
// result.
VXCard* VXGame::getGalaxy() const
{
    return dynamic_cast<VXCard*>(getPlayElement(mGalaxyID));
}

VXCard* VXGame::getBlackHole() const
{
    return dynamic_cast<VXCard*>(getPlayElement(mBlackHoleID));
}

void VXGame::setTurnNumber(int32_t turnNumber)
{
    Game::setTurnNumber(turnNumber);
    if (VXCard* galaxy = getGalaxy()) {
        // The turn number is kept a second time as a property of the galaxy card, where property
        // queries can read it. Both must change together, which is why the generic setter is
        // overridden.
        ValueData turn;
        turn.setInteger(turnNumber);
        galaxy->setProperty(kCurrentTurnKey, turn);
    }
}

// Players

int32_t VXGame::countDitchedCards(int32_t playerID) const
{
    VXCard* blackHole = getBlackHole();
    if (!blackHole)
        return 0;
    CardList ditched;
    blackHole->collectAllCards(ditched);
    // Counts by the card's own player ID, not by its controller.
    return static_cast<int32_t>(
        std::count_if(ditched.begin(), ditched.end(), [playerID](const Card* card) { return card->getPlayerID() == playerID; }));
}

Player* VXGame::getNeutralPlayer() const
{
    const std::vector<Player*>& players = getPlayers();
    auto isNeutral = [](const Player* player) {
        const auto* seat = dynamic_cast<const VXPlayer*>(player);
        return seat && seat->isNeutralPlayer();
    };
    // The last seat is tried first as a shortcut; the loop below still finds a neutral player
    // seated elsewhere.
    if (!players.empty() && isNeutral(players.back()))
        return players.back();
    for (Player* player : players) {
        if (isNeutral(player))
            return player;
    }
    return nullptr;
}

void VXGame::getRacesByAccount(IntIntMap& races) const
{
    const Player* neutral = getNeutralPlayer();
    for (const Player* player : getPlayers()) {
        // The static cast relies on the seats other than the neutral one being VXPlayer objects.
        // Entries already in the map stay, and of two seats with the same account the later one
        // wins.
        if (player != neutral)
            races[player->getAccountID()] = static_cast<const VXPlayer*>(player)->getRace();
    }
}

int32_t VXGame::getNeutralPlayerID() const
{
    const Player* neutral = getNeutralPlayer();
    // 0 stands for a match without a neutral player.
    return neutral ? neutral->getPlayerID() : 0;
}

// Also true for an ID without a player, so one test is enough for callers that want a real,
// playing seat.
bool VXGame::isNeutralOrAbsent(int32_t playerID) const
{
    const auto* player = dynamic_cast<const VXPlayer*>(getPlayer(playerID));
    return !player || player->isNeutralPlayer();
}

int32_t VXGame::getPlayerInfluenceOn(int32_t playerID, int32_t elementID)
{
    Player* player = getPlayer(playerID);
    auto* card = dynamic_cast<VXCard*>(getPlayElement(elementID));
    if (!player || !card || !player->getHolderCard())
        return 0;
    // The player's holder card does the calculation, in a fresh environment with the target as
    // origin card. A missing player, card or holder card has already been answered with 0.
    EvaluationEnvironment environment;
    environment.setGame(this);
    environment.setPlayer(player);
    environment.setOriginCard(card);
    return player->getHolderCard()->calculateMappedModifier(card, VXCard::kInfluenceKey, &environment);
}

// Attributes

void VXGame::updateAttributes(EvaluationEnvironment* environment)
{
    log("Game::updateAttributes");
    incrementChangeCounter();
    CardList cards;
    if (!collectAllCards(cards))
        return;
    // The loop changes both settings for each card, so they are remembered here and put back at
    // the end. The early return above comes before the first change and needs no restoring.
    Player* actingPlayer = environment->getPlayer();
    const bool keepAllTargets = environment->getKeepAllTargets();
    for (Card* element : cards) {
        auto* card = dynamic_cast<VXCard*>(element);
        if (!card || !card->getInstanceData())
            continue;
        // Set again for each card, so that a change made during one card's update does not reach
        // the next.
        environment->setKeepAllTargets(keepAllTargets);
        // Each card is updated from its controller's point of view; cards with a type value of 0
        // are left out.
        if (card->getCardTypeValue()) {
            environment->setPlayer(getPlayer(card->getControllerPlayerID()));
            card->updateAttributes(environment);
        }
    }
    environment->setKeepAllTargets(keepAllTargets);
    environment->setPlayer(actingPlayer);
}

// Card queries

bool VXGame::findCardsWithProperty(const CardList& cards, int32_t key, const ValueData& value, CardList& result,
                                   EvaluationEnvironment* environment)
{
    environment->trace("Property: %d", key);
    environment->traceValue("Value: ", value);
    key = aliasedKey(key);
    // A title of "*" matches each card in the list that is not null. This is decided before the
    // instance data is looked at, so unloaded cards match too.
    const bool everyCard = key == Card::kTitleKey && value.isStringValue() &&
                           QString::fromStdString(value.getValueAsString()).compare("*", Qt::CaseInsensitive) == 0;
    for (Card* card : cards) {
        if (!card) {
            environment->trace("Card is NULL!!\n");
            continue;
        }
        if (everyCard) {
            environment->trace("matching all cards.");
            environment->traceCard("Match!", card);
            result.push_back(card);
            continue;
        }
        environment->traceCard("Testing: ", card);
        if (!card->getInstanceData()) {
            // An unloaded card has no values to compare. It counts as a match when the acting
            // player is someone other than the local player, and is passed over when the local
            // player acts or no player is set.
            const Player* acting = environment->getPlayer();
            if (acting && acting->getPlayerID() != getMyPlayerID()) {
                environment->trace("Matching unloaded cards for other player.");
                environment->traceCard("Match! ", card);
                result.push_back(card);
            }
            continue;
        }
        if (cardMatches(card, key, value, environment)) {
            environment->traceCard(key == VXCard::kInfluenceKey ? "Match1" : "Match!", card);
            result.push_back(card);
        }
    }
    environment->traceCardList("VXGame::countCards outCardList: ", result);
    // Matches are appended and the list is not cleared, so cards already in it also make the
    // answer true. Pass an empty list to learn about this query alone.
    return !result.empty();
}

// Expects a key that has been through aliasedKey and a card with instance data. The card's own
// value is read up front for the trace, but many cases ignore it and ask the card in another way.
bool VXGame::cardMatches(Card* card, int32_t key, const ValueData& value, EvaluationEnvironment* environment)
{
    ValueData own;
    card->getProperty(key, own);
    environment->traceValue("Got value from card: ", own);
    auto* gameCard = dynamic_cast<VXCard*>(card);
    switch (key) {
    case Card::kTitleKey: {
        std::string name;
        ValueData title;
        title.setString(card->getName(name));
        return title.equivalentTo(value);
    }
    case Card::kKeywordsKey:
        return card->hasKeyword(value);
    case Card::kCardTypeKey:
        // Either the plain values agree, or matchesCardType accepts the card's type for the wanted
        // one.
        return own.equivalentTo(value) ||
               (value.isIntegerValue() && card->matchesCardType(value.getValueAsInteger(), card->getCardTypeValue()));
    case 158:
        return value.containsInteger(card->getPlayerID());
    case Card::kSuppressEffectKey:
        return card->hasSuppressEffect(value);
    case 409:
        // 0 asks for cards without the property, another integer for cards with it. With value 0
        // and no property the test is true != false, a match; with value 1 it is false != false,
        // no match.
        return value.isIntegerValue() && (value.getValueAsInteger() == 0) != card->hasProperty(409);
    case Card::kGenericIDKey:
    case 20676:
        environment->traceValue("looking for elementID: ", value);
        return value.isIntegerValue() && value.getValueAsInteger() == card->getElementID();
    case 624: {
        environment->traceValue("looking for bearer: ", value);
        const PlayElement* bearer = card->getContainingElement();
        return value.isIntegerValue() && bearer && bearer->getElementID() == value.getValueAsInteger();
    }
    case 671:
        return EvaluateMacro(&value, card, environment);
    case 762:
        return value.containsInteger(card->getArchetypeID());
    case VXCard::kControllerKey: {
        const Player* controller = gameCard ? getPlayer(gameCard->getControllerPlayerID()) : nullptr;
        // The value is compared with the element ID of the controller's holder card, not with the
        // player ID.
        return controller && controller->getHolderCard() &&
               value.containsInteger(controller->getHolderCard()->getElementID());
    }
    case 20629:
    case VXCard::kInfluenceKey:
        // Uses the attribute as calculated in this environment, not the property value read above.
        return value.containsInteger(card->getAttributeValue(key, environment));
    case 20641: {
        hv_assert_quoted(gameCard, "vxInCard");
        const VXCard* location = gameCard->getLocationCard();
        environment->traceCard("qIter locationCard: ", location);
        return value.isIntegerValue() && location && location->getElementID() == value.getValueAsInteger();
    }
    case 20670: {
        hv_assert_quoted(gameCard, "vxInCard");
        if (value.isIntegerValue())
            return gameCard->checkLocationCondition(value.getValueAsInteger());
        // For a list, one condition that holds is enough; an empty list matches nothing.
        if (value.isIntegerListValue()) {
            for (int32_t condition : value.getValueAsIntegerList()) {
                if (gameCard->checkLocationCondition(condition))
                    return true;
            }
        }
        return false;
    }
    case 20708: {
        ValueData inBattle;
        // A card without an integer value counts as 0, so a query for 0 finds it as well.
        inBattle.setInteger(integerOr(own, 0));
        return inBattle.equivalentTo(value);
    }
    case 20715:
        // The card must be strictly above the value: a query for 3 matches a leadership of 4 but
        // not of 3. The hull case below works the same way.
        return value.isIntegerValue() && value.getValueAsInteger() < card->getAttributeValue(VXCard::kLeadershipKey, environment);
    case 20716:
        return value.isIntegerValue() &&
               value.getValueAsInteger() < card->getAttributeValue(VXCard::kHullCurrentKey, environment);
    case 20801: {
        // The given value plays no part: the wanted element ID comes from the galaxy card's
        // attribute, and without a galaxy nothing matches.
        VXCard* galaxy = getGalaxy();
        const int32_t wanted = galaxy ? galaxy->getAttributeValue(20801, environment) : 0;
        environment->trace("looking for cardID: %d", wanted);
        return galaxy && card->getElementID() == wanted;
    }
    case 20805:
        // The card plays no part: the value is tested against an integer held by the environment.
        return value.containsInteger(environment->getInt(20009));
    default:
        // The test saves building both strings for each card when logging is off.
        if (isLoggingEnabled())
            environment->trace("doing default compare %s to %s", value.toString().c_str(), own.toString().c_str());
        return own.equivalentTo(value);
    }
}

// Play areas and node targets

VXCard* VXGame::locationOfEnvironmentCard(EvaluationEnvironment* environment, int32_t cardKey) const
{
    // Key 0 means the environment's origin card; another key names a card stored in the
    // environment. Without such a card, or with one that is not a VXCard, the answer is null.
    Card* card = cardKey != 0 ? environment->getCard(cardKey) : environment->getOriginCard();
    auto* gameCard = dynamic_cast<VXCard*>(card);
    return gameCard ? gameCard->getLocationCard() : nullptr;
}

PlayElement* VXGame::getPlayArea(int32_t code, EvaluationEnvironment* environment)
{
    environment->trace("VXGame::getPlayArea %d", code);
    PlayElement* found = nullptr;
    switch (code) {
    case kGalaxyCode:
        found = getGalaxy();
        break;
    case kBlackHoleAreaCode:
        found = getBlackHole();
        break;
    case kOriginLocationAreaCode:
        found = locationOfEnvironmentCard(environment, 0);
        break;
    default:
        // Codes this game does not define belong to the generic game.
        found = Game::getPlayArea(code, environment);
    }
    traceFound(environment, found);
    return found;
}

PlayElement* VXGame::getNodeTarget(int32_t code, EvaluationEnvironment* environment)
{
    environment->trace("VXGame::getNodeTarget %d", code);
    PlayElement* found = nullptr;
    switch (code) {
    case kGalaxyCode:
        found = getGalaxy();
        break;
    case kOriginLocationNodeCode:
    case kOriginLocationNodeCode2:
        found = locationOfEnvironmentCard(environment, 0);
        break;
    case kGenericNodeCode26:
        // The generic game knows this target by a smaller number, so 20161 is passed on as 26, and
        // 20162 below as 16.
        found = Game::getNodeTarget(26, environment);
        break;
    case kGenericNodeCode16:
        found = Game::getNodeTarget(16, environment);
        break;
    case kBlackHoleNodeCode:
        found = getBlackHole();
        break;
    case kIteratedCardLocationCode:
        // Takes the card stored under the query iterator key instead of the origin card, so the
        // answer follows the card being iterated.
        found = locationOfEnvironmentCard(environment, kQueryIteratorKey);
        break;
    default:
        found = Game::getNodeTarget(code, environment);
    }
    traceFound(environment, found);
    return found;
}
