/*
 * Works out a card's attributes, its owner and controller, and its location. A request enters
 * getAttributeValue, which tries the cache and on a miss lets calculateAttributeValue choose the
 * rule for the key; derived attributes ask getAttributeValue for their parts and so fill the cache
 * too. Control is itself such an attribute: getControllerPlayerID turns the holder card it names
 * into a player, who then acts in the calculation of the other attributes. Cached values count
 * only for the game's change counter they were stored at. Queued actions are archived with the
 * card, the cache is not.
 */
#include "rules/game/vxcard.h"

#include "common/all/binarystream.h"
#include "common/all/streamelements.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/player.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/gamevalues.h"
#include "rules/game/vxfleet.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace {

// How Card::calculateAttribute combines the modifiers with the value.
constexpr int32_t kSumMode = 1;
constexpr int32_t kLatestMode = 4;
constexpr int32_t kLatestNonZeroMode = 5;

// Keys whose value is the stored value plus every active modifier.
constexpr int32_t kSummedKeys[] = {20612, 20613, 20614, 20615, 20618, 20623, 20640, 20642, 20645, 20646, 20647,
                                   20649, 20650, 20651, 20653, 20654, 20655, 20656, 20657, 20658, 20659, 20660,
                                   20689, 20695, 20705, 20711, 20717, 20720, 20721, 20722, 20723, 20724, 20730,
                                   20736, 20738, 20739, 20751, 20764, 20765, 24040};
// The same, negatives kept.
constexpr int32_t kSignedSummedKeys[] = {20652, 20629, 20749, 20750, 20752};
// Summed like kSummedKeys, but calculateAttributeValue passes 1 instead of 0 to calculateAttribute
// for them.
constexpr int32_t kFireRateKeys[] = {20661, 20662, 20663, 20664};
// The Controller key belongs here because its value is the element id of a holder card; adding
// modifiers to it would name some other element.
constexpr int32_t kLatestKeys[] = {20620, 20678, 20728};
constexpr int32_t kLatestNonZeroKey = 20767;

// A node's icon, game text and lore come from its star system.
constexpr int32_t kStarSystemTextKeys[] = {300, 630, 643};

// The array is taken by reference so that its length is deduced from the table.
template <size_t N>
bool listed(const int32_t (&keys)[N], int32_t key)
{
    return std::find(std::begin(keys), std::end(keys), key) != std::end(keys);
}

// What combatStrength needs to know of a weapon: the keyword that leaves it out, the attribute
// with its strength, the attribute with its fire rate and the factor applied to that rate.
struct Weapon {
    int32_t disablingKeyword;
    int32_t valueKey;
    int32_t fireRateKey;
    int32_t fireRateFactor;
};

// At a fire rate attribute of 1 the cannon counts 3 shots and each other weapon 2.
constexpr Weapon kWeapons[] = {
    {VXCard::kDisabledBeamKeyword, VXCard::kBeamKey, VXCard::kBeamFireRateKey, 2},
    {VXCard::kDisabledCannonKeyword, VXCard::kCannonKey, VXCard::kCannonFireRateKey, 3},
    {VXCard::kDisabledMissileKeyword, VXCard::kMissileKey, VXCard::kMissileFireRateKey, 2},
    {VXCard::kDisabledTorpedoKeyword, VXCard::kTorpedoKey, VXCard::kTorpedoFireRateKey, 2},
};

} // namespace

// Null without a game or for a game of another class, so callers test the answer before using it.
VXGame* VXCard::getVXGame() const
{
    return dynamic_cast<VXGame*>(getGame());
}

// The text is formatted first and passed on behind "%s", so a percent sign inside it is not read
// as a format again. Text beyond 999 characters is cut. Without an environment the game's log
// takes the line; without a game as well, it is dropped.
void VXCard::traceLine(EvaluationEnvironment* environment, const char* format, ...) const
{
    char line[1000];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    if (environment)
        environment->trace("%s", line);
    else if (getGame())
        getGame()->log("%s", line);
}

bool VXCard::isNodeCard() const
{
    return isCardType(kNodeType);
}

// Properties

int32_t VXCard::holderCardIDOf(const Player* player) const
{
    return player && player->getHolderCard() ? player->getHolderCard()->getElementID() : 0;
}

// found is reported apart from the id because a player without a holder card answers 0 and still
// counts as found. The Neutral keyword outranks the card's own player. found stays false without a
// game, or when the neutral player is needed and there is none.
int32_t VXCard::ownerHolderCardID(bool& found) const
{
    found = false;
    Game* game = getGame();
    if (!game)
        return 0;
    Player* owner = getPlayerID() != 0 ? game->getPlayer(getPlayerID()) : nullptr;
    if (owner && !const_cast<VXCard*>(this)->hasKeyword(kNeutralKeyword)) {
        found = true;
        return holderCardIDOf(owner);
    }
    const VXGame* vxGame = getVXGame();
    if (Player* neutral = vxGame ? vxGame->getNeutralPlayer() : nullptr) {
        found = true;
        return holderCardIDOf(neutral);
    }
    return 0;
}

bool VXCard::getProperty(int32_t key, ValueData& value) const
{
    // When no player is found, a card that is no node falls through to the stored property at the
    // end.
    if (key == kOwnerKey && !isNodeCard()) {
        bool found = false;
        const int32_t holderID = ownerHolderCardID(found);
        if (found) {
            value.setInteger(holderID);
            return true;
        }
    } else if (key == kOwnerKey) {
        Game* game = getGame();
        if (Player* owner = game && getPlayerID() != 0 ? game->getPlayer(getPlayerID()) : nullptr) {
            value.setInteger(holderCardIDOf(owner));
            return true;
        }
        // The node's player id names no player: a stored owner other than 0 wins, then the neutral
        // player's holder card. With 57 stored the answer is 57; with nothing stored and a neutral
        // holder card of id 12 it is 12.
        ValueData stored;
        const bool present = Card::getProperty(key, stored);
        stored.ensureInteger(0);
        const int32_t storedOwner = stored.getValueAsInteger();
        const VXGame* vxGame = getVXGame();
        Player* neutral = vxGame ? vxGame->getNeutralPlayer() : nullptr;
        value.setInteger(present && storedOwner != 0 ? storedOwner : neutral ? holderCardIDOf(neutral) : storedOwner);
        return true;
    } else if (listed(kStarSystemTextKeys, key) && isNodeCard()) {
        CardList contained;
        const_cast<VXCard*>(this)->collectAllCards(contained);
        // The first star system found answers, even if it lacks the property. A node without a
        // star system falls through to its own stored value.
        for (Card* card : contained) {
            if (card != this && card->isCardType(kStarSystemType))
                return card->getProperty(key, value);
        }
    }
    return Card::getProperty(key, value);
}

bool VXCard::setProperty(int32_t key, const ValueData& value)
{
    // The player told is the one the card belongs to, not its controller.
    if (key == kHomePlanetKey && value.isIntegerValue() && getGame()) {
        if (auto* owner = dynamic_cast<VXPlayer*>(getGame()->getPlayer(getPlayerID())))
            owner->setHomePlanet(value.getValueAsInteger());
    }
    // The entry carries the current counter, so while that stands still getAttributeValue answers
    // the written integer without calculating anything.
    if (value.isIntegerValue())
        mAttributeCache.store(key, getGame() ? getGame()->getChangeCounter() : 0, value.getValueAsInteger());
    return Card::setProperty(key, value);
}

// Controller receives the element id of a holder card, not a player id. When neither the given
// player nor a neutral one is available the property is left as it was, and the answer is still
// true.
bool VXCard::addCardToGameForPlayer(Game* game, int32_t playerID)
{
    Card::addCardToGameForPlayer(game, playerID);
    Player* player = game->getPlayer(playerID);
    if (!player || hasKeyword(kNeutralKeyword)) {
        const auto* vxGame = dynamic_cast<VXGame*>(game);
        player = vxGame ? vxGame->getNeutralPlayer() : nullptr;
    }
    if (!player)
        return true;
    Card* holder = player->getHolderCard();
    // The holder card has to exist before cards are added for its player, since its element id is
    // what Controller stores.
    hv_assert_quoted(holder, "card");
    setProperty(kControllerKey, integerValueOf(holder->getElementID()));
    return true;
}

std::string& VXCard::getNameMarkup(std::string& markup) const
{
    if (isCardType(kGalaxyType)) {
        // The title comes from a map or a saved game; unescaped, its brackets
        // would be read as markup (a picture or a link of the sender's).
        markup = escapeMarkupBrackets(getName(markup));
        return markup;
    }
    return Card::getNameMarkup(markup);
}

// A missing type value matches nothing, not even type 25. Entity also looks into lists of types,
// while the final comparison accepts only a single integer. Asked for 20017, a ship's 20015 passes
// the Entity test and would fail the final one.
bool VXCard::matchesCardType(int32_t type, const ValueData* cardTypeValue) const
{
    if (!cardTypeValue)
        return false;
    if (type == kAnyCardType)
        return true;
    if (type == kEntityType && (cardTypeValue->containsInteger(kPersonaType) || cardTypeValue->containsInteger(kShipType)))
        return true;
    return cardTypeValue->isIntegerValue() && cardTypeValue->getValueAsInteger() == type;
}

std::string& VXCard::describe(std::string& text) const
{
    ValueData title;
    // Instance data is tested first, as an unloaded card is reported without asking for its title.
    // The controller in the last text may be calculated and cached on the way.
    if (!getInstanceData())
        text = "(unloaded card)";
    else if (!getProperty(kTitleKey, title))
        text = ">>> ERROR: NO TITLE SET <<<";
    else
        text = "Title: " + title.toString() + " Card #" + std::to_string(getElementID()) + " Instance of archetype " +
               std::to_string(getArchetypeID()) + ", controllingPlayer: " + std::to_string(getControllerPlayerID());
    return text;
}

// Control therefore does not change hands through this call. The answer is false whatever was
// removed.
bool VXCard::removeModifiersFromAllKeys(const Card* sourceCard, bool flag)
{
    for (int32_t key : getModifiedKeys()) {
        if (key == kControllerKey) {
            traceLine(nullptr, "not removing modifiers for controller.");
            continue;
        }
        removeModifiersFrom(key, sourceCard, flag);
    }
    return false;
}

// Attributes

int32_t VXCard::getAttributeValue(int32_t key, EvaluationEnvironment* environment)
{
    // The counter is read once, before the calculation. Should the calculation move the game's
    // counter, the result is stored under the old number and the next request calculates again.
    const int32_t counter = getGame() ? getGame()->getChangeCounter() : 0;
    int32_t cached = 0;
    // Bypassing skips the lookup only; the new value is stored below all the same and replaces the
    // key's entry.
    if (!isBypassingAttributeCache() && mAttributeCache.find(key, counter, cached))
        return cached;
    const int32_t value = calculateAttributeValue(key, environment);
    mAttributeCache.store(key, counter, value);
    return value;
}

// Works in an environment of its own, so that the player and origin card set here do not reach the
// caller's. They are set after inheritFrom so that the inherited ones cannot replace them.
int32_t VXCard::calculateAttributeValue(int32_t key, EvaluationEnvironment* environment)
{
    Game* game = getGame();
    EvaluationEnvironment fresh;
    fresh.setGame(game);
    if (environment)
        fresh.inheritFrom(environment);
    // getControllerPlayerID asks for the Controller attribute, so using it while that very key is
    // calculated would recurse without end. The card's own player acts instead.
    const int32_t actingPlayerID = key == kControllerKey ? getPlayerID() : getControllerPlayerID();
    fresh.setPlayer(game ? game->getPlayer(actingPlayerID) : nullptr);
    fresh.setOriginCard(this);
    if (listed(kSummedKeys, key))
        return calculateAttribute(&fresh, key, 0, kSumMode);
    bool modified = false;
    if (listed(kSignedSummedKeys, key))
        return calculateAttribute(&fresh, key, 0, kSumMode, modified, true, true);
    if (listed(kFireRateKeys, key))
        return calculateAttribute(&fresh, key, 1, kSumMode);
    if (listed(kLatestKeys, key))
        return calculateAttribute(&fresh, key, 0, kLatestMode);
    switch (key) {
    case kLatestNonZeroKey:
        return calculateAttribute(&fresh, key, 0, kLatestNonZeroMode);
    // Read through getProperty for its fallback to the neutral player's holder card.
    case kOwnerKey: {
        ValueData owner;
        getProperty(kOwnerKey, owner);
        return owner.isIntegerValue() ? owner.getValueAsInteger() : 0;
    }
    // The derived values below fetch their parts through getAttributeValue, which caches each part
    // under its own key.
    case kShieldsAndHullKey:
        return getAttributeValue(kShieldsCurrentKey, &fresh) + getAttributeValue(kHullCurrentKey, &fresh);
    case kControlledShipCountKey:
        return controlledShipCount(&fresh);
    // A maximum of 10 with 7 left gives 3; a maximum of 10 with 12 left gives 0.
    case kDamageTakenKey:
        // A hull raised above its maximum has taken no damage.
        return std::max(0, getAttributeValue(kHullMaxKey, &fresh) - getAttributeValue(kHullCurrentKey, &fresh));
    case kFleetLeadershipBonusKey:
        return fleetLeadershipBonus(&fresh);
    case kCombatStrengthKey:
        return combatStrength(&fresh);
    // In play the remaining hull and shields count, elsewhere the maximum of both.
    case kDurabilityKey:
        return isInPlay() ? getAttributeValue(kHullCurrentKey, &fresh) + getAttributeValue(kShieldsCurrentKey, &fresh)
                          : getAttributeValue(kHullMaxKey, &fresh) + getAttributeValue(kShieldsMaxKey, &fresh);
    // The hand is that of the player the card belongs to, whoever controls the card; 0 without a
    // player or a play area.
    case kCardsInHandKey: {
        Player* owner = game ? game->getPlayer(getPlayerID()) : nullptr;
        fresh.trace("Cards In Hand");
        return owner && owner->getPlayArea() ? owner->getHandSize() : 0;
    }
    default:
        return Card::getAttributeValue(key, &fresh);
    }
}

// Counts the ships collected from this card that are not under the neutral player's control.
// Control decides, not ownership. Without a neutral player the id compared with is 0.
int32_t VXCard::controlledShipCount(EvaluationEnvironment* environment)
{
    environment->trace("Player-Controlled ShipCount");
    const VXGame* game = getVXGame();
    const Player* neutral = game ? game->getNeutralPlayer() : nullptr;
    const int32_t neutralID = neutral ? neutral->getPlayerID() : 0;
    CardList cards;
    collectAllCards(cards);
    int32_t count = 0;
    for (Card* card : cards) {
        auto* ship = dynamic_cast<VXCard*>(card);
        if (ship && ship->isCardType(kShipType) && ship->getControllerPlayerID() != neutralID) {
            environment->traceCard("queryIter has ship: ", ship);
            ++count;
        }
    }
    return count;
}

// The highest leadership among the members of this card's fleet, halved and rounded down: 2, 5 and
// 3 give 5 / 2 = 2. The search starts at 0, so negative leadership never lowers the bonus. Without
// a fleet the bonus is 0.
int32_t VXCard::fleetLeadershipBonus(EvaluationEnvironment* environment)
{
    Game* game = getGame();
    auto* fleet = game ? dynamic_cast<VXFleet*>(game->getPlayElement(getAttributeValue(kFleetKey, environment)))
                       : nullptr;
    if (!fleet)
        return 0;
    int32_t best = 0;
    std::vector<int32_t> members;
    fleet->getEntityIDs(members);
    for (int32_t memberID : members) {
        if (auto* member = dynamic_cast<VXCard*>(game->getPlayElement(memberID)))
            best = std::max(best, member->getAttributeValue(kLeadershipKey, environment));
    }
    return best / 2;
}

// Each weapon adds its value times its shots, and the fleet's leadership bonus is added once per
// shot. A beam of 3 and a cannon of 2, both at fire rate 1, give 3 × 2 + 2 × 3 = 12 with 5 shots;
// a bonus of 2 makes it 12 + 5 × 2 = 22.
int32_t VXCard::combatStrength(EvaluationEnvironment* environment)
{
    int32_t total = 0;
    int32_t shots = 0;
    for (const Weapon& weapon : kWeapons) {
        if (hasKeyword(weapon.disablingKeyword))
            continue;
        const int32_t value = getAttributeValue(weapon.valueKey, environment);
        const int32_t rate = weapon.fireRateFactor * getAttributeValue(weapon.fireRateKey, environment);
        total += value * rate;
        // A weapon without strength must not earn the leadership bonus for its shots.
        if (value > 0 && rate > 0)
            shots += rate;
    }
    return total + shots * getAttributeValue(kFleetLeadershipBonusKey, environment);
}

bool VXCard::updateAttributes(EvaluationEnvironment* environment)
{
    if (!getInstanceData())
        return true;
    EvaluationEnvironment fresh;
    fresh.setGame(getGame());
    // Callers may pass no environment; the fresh one then knows the game and nothing else.
    EvaluationEnvironment* used = environment ? environment : &fresh;
    calculateDynamicKeywords(used);
    calculateMappedDynamicKeywords(used);
    Game* game = getGame();
    // A server that is not standalone skips this step. Attributes are calculated there when
    // something asks for them.
    if (!game->isServerMode() || game->isStandaloneGame())
        updateShownAttributes(used);
    return true;
}

// The values read are dropped on purpose: each read leaves its result in the cache, where the
// board's later requests find it while the change counter stands still.
void VXCard::updateShownAttributes(EvaluationEnvironment* environment)
{
    hv_assert_quoted(getCardTypeValue(), "cardTypeValue");
    static constexpr int32_t kEntityKeys[] = {kInfluenceKey, kLeadershipKey};
    static constexpr int32_t kShipKeys[] = {20649, 20650, 20653, 20654, 20656, 20659, 20660, 20658, 20657, 20751};
    static constexpr int32_t kPersonaKeys[] = {20749, 20750};
    static constexpr int32_t kNodeKeys[] = {kProductionKey, kCultureKey};
    // The parameter is generic because the key tables differ in length and therefore in type.
    auto readAll = [this, environment](const auto& keys) {
        for (int32_t key : keys)
            getAttributeValue(key, environment);
    };
    if (isCardType(kEntityType)) {
        readAll(kEntityKeys);
        if (isCardType(kShipType))
            readAll(kShipKeys);
        else if (isCardType(kPersonaType))
            readAll(kPersonaKeys);
    } else if (isCardType(kNodeType)) {
        readAll(kNodeKeys);
    } else if (isCardType(kPlayerCardType)) {
        // A holder card also carries influence modifiers for other cards, so those are
        // recalculated before its own power is read.
        refreshMappedModifiers(kInfluenceKey, environment);
        getAttributeValue(kPowerKey, environment);
    }
}

void VXCard::refreshMappedModifiers(int32_t key, EvaluationEnvironment* environment)
{
    // An id that no longer leads to a VXCard is passed over.
    for (int32_t targetID : getMappedTargetIDs(key)) {
        if (auto* target = dynamic_cast<VXCard*>(getGame()->getPlayElement(targetID)))
            calculateMappedModifier(target, key, environment);
    }
}

// Control, location and influence

int32_t VXCard::getControllerPlayerID() const
{
    Game* game = getGame();
    if (!game)
        return getPlayerID();
    // The controller is the acting player of every other attribute: its holder
    // card, modifiers applied, is worked out once per change counter, and the
    // value of this counter stands while the card's other attributes are
    // recomputed without the cache. Filling the cache changes nothing of the
    // match, so a const card is asked too (its description among others).
    int32_t holderID = 0;
    if (!mAttributeCache.find(kControllerKey, game->getChangeCounter(), holderID))
        holderID = const_cast<VXCard*>(this)->getAttributeValue(kControllerKey, nullptr);
    const auto* holder = dynamic_cast<const VXCard*>(game->getPlayElement(holderID));
    // The ids 0 and -1 count as no player here, and the card's own player id is answered instead.
    if (holder && holder->getPlayerID() != 0 && holder->getPlayerID() != -1)
        return holder->getPlayerID();
    return getPlayerID();
}

// Climbs from container to container until a node or travel group is reached. A card with no
// container, or inside something that is not a VXCard, has no location and answers null.
VXCard* VXCard::getLocationCard()
{
    if (isCardType(kNodeType) || isCardType(kTravelGroupType))
        return this;
    auto* container = dynamic_cast<VXCard*>(getContainingElement());
    return container ? container->getLocationCard() : nullptr;
}

// The property may hold several types, so one system can satisfy more than one check.
bool VXCard::isSystemType(int32_t systemType) const
{
    ValueData types;
    return getInstanceData() && getProperty(kSystemTypeKey, types) && types.containsInteger(systemType);
}

// Conditions are judged at the node or travel group the card is at, not at the card itself.
// Without a location each of them is false.
bool VXCard::checkLocationCondition(int32_t conditionID)
{
    VXCard* location = getLocationCard();
    if (!location)
        return false;
    const bool node = location->isCardType(kNodeType);
    // planet implies node, so the cases that test planet need no test of the node.
    const bool planet = node && location->hasKeyword(kPlanetKeyword);
    struct Condition {
        int32_t id;
        const char* trace;
    };
    static constexpr Condition kConditions[] = {
        {20002, "checking InHyperspace"},        {20003, "checking AtPlanet"},
        {20004, "checking NonPlanetarySystem"},  {20005, "checking AtSystem"},
        {20006, "checking AtFriendlyPlanetSystem"}, {20007, "checking AtVexhall"},
        {20008, "checking NotAtVexhall"},        {20009, "checking AtArtifactPlanet"},
        {20010, "checking AtIndustrialPlanet"},  {20011, "checking AtBarrenPlanet"},
        {20012, "checking AtMinorPlanet"},
    };
    // The table is both the list of known ids and their trace texts. An id missing from it is
    // refused here, which leaves 20012 as the one id that reaches the default branch; a new
    // condition needs a row and a case.
    const auto* condition = std::find_if(std::begin(kConditions), std::end(kConditions),
                                         [conditionID](const Condition& entry) { return entry.id == conditionID; });
    if (condition == std::end(kConditions))
        return false;
    traceLine(nullptr, "%s", condition->trace);
    switch (conditionID) {
    case 20002:
        return location->isCardType(kTravelGroupType);
    case 20003:
        return planet;
    case 20004:
        return node && !planet;
    case 20005:
        return node;
    // Friendly means that the planet and this card have the same controlling player.
    case 20006:
        return planet && location->getControllerPlayerID() == getControllerPlayerID();
    case 20007:
        return node && location->isSystemType(kVexhallSystem);
    // Being in a travel group does not count as not being at Vexhall: both conditions are false
    // there.
    case 20008:
        return node && !location->isSystemType(kVexhallSystem);
    case 20009:
        return node && location->isSystemType(kArtifactSystem);
    case 20010:
        return node && location->isSystemType(kIndustrialSystem);
    case 20011:
        return node && location->isSystemType(kBarrenSystem);
    default:
        return planet && location->hasKeyword(kMinorKeyword);
    }
}

// Adds up two sources: the influence of the cards at the node, credited to the player each belongs
// to rather than its controller, and the influence the game itself reports for each player. Cards
// of 3, 2 and -1 with 4 from the game give 5 + 4 = 9.
std::map<int32_t, int32_t> VXCard::getInfluenceMap(EvaluationEnvironment* environment)
{
    std::map<int32_t, int32_t> influence;
    if (environment)
        environment->traceCard("VXCard::getInfluenceMap for card: ", this);
    if (!isCardType(kNodeType))
        return influence;
    CardList cards;
    collectAllCards(cards);
    if (environment)
        environment->traceCardList("cards on node: ", cards);
    for (Card* card : cards) {
        if (card->getPlayerID() == 0)
            continue;
        const int32_t value = card->getAttributeValue(kInfluenceKey, environment);
        traceLine(environment, "card %d has influence: %d", card->getElementID(), value);
        // Negative influence is left out, so a card cannot reduce what its player's other cards
        // contribute.
        if (value > 0)
            influence[card->getPlayerID()] += value;
    }
    VXGame* game = getVXGame();
    if (!game)
        return influence;
    // Indexing creates the entry, so players without any influence appear with 0.
    for (const Player* player : game->getPlayers())
        influence[player->getPlayerID()] += game->getPlayerInfluenceOn(player->getPlayerID(), getElementID());
    return influence;
}

int32_t VXCard::getKeywordSourceID(int32_t keyword, EvaluationEnvironment* environment)
{
    // Recorded sources are searched before modifiers, so they win when both give the keyword.
    for (const auto& [elementID, sourceKeyword] : getPairs()) {
        if (sourceKeyword == keyword)
            return elementID;
    }
    // Modifiers are judged by the value they last yielded; nothing is recalculated here. One
    // without a source card cannot be named and is passed over.
    for (const AttributeModifier* modifier : getModifiers(kDynamicKeywordKey)) {
        if (modifier->getLastValue() == keyword && modifier->getSourceCard())
            return modifier->getSourceCard()->getElementID();
    }
    return getElementID();
}

// Queued actions

void VXCard::addQueuedAction(int32_t actionID, int32_t originID)
{
    ++mQueuedActions[{actionID, originID}];
}

bool VXCard::isActionQueued(int32_t actionID, int32_t originID) const
{
    return mQueuedActions.count({actionID, originID}) != 0;
}

bool VXCard::isActionQueued(int32_t actionID) const
{
    // The map's key is the pair of action and origin, and only its first half is compared.
    return std::any_of(mQueuedActions.begin(), mQueuedActions.end(),
                       [actionID](const auto& entry) { return entry.first.first == actionID; });
}

// Drops the pair together with its count: after two additions one removal is enough for
// isActionQueued to answer false. A pair that is not queued is ignored.
void VXCard::removeQueuedAction(int32_t actionID, int32_t originID)
{
    mQueuedActions.erase({actionID, originID});
}

// Archive

BinaryStream& VXCard::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    Card::convertComponentToData(stream);
    writeElement(stream, mQueuedActions);
    return endWriting(stream);
}

// Reads in the order convertComponentToData writes; the two must change together.
bool VXCard::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(Card::reconstructComponentFromData(stream));
    // Cleared first so that actions queued before the load do not mix with the archived ones.
    mQueuedActions.clear();
    hv_require_read(readElement(stream, mQueuedActions));
    return endReading(stream);
}
