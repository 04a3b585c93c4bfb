#include "tools/content/rulescontent.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/propertyset.h"
#include "common/game/attributemodifier.h"
#include "common/game/card.h"
#include "common/property/action.h"
#include "common/property/formatspecificdata.h"
#include "common/node/addexpression.h"
#include "common/node/andexpression.h"
#include "common/node/eplayarea.h"
#include "common/node/nodekey.h"
#include "common/node/nodetarget.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxbombingphasestate.h"
#include "rules/state/vxdrawphasestate.h"
#include "rules/node/vxactionnode.h"
#include "rules/node/vxtargetquerynode.h"
#include "rules/node/vxvaluenode.h"
#include "rules/property/mapgateway.h"
#include "rules/property/mapplanet.h"

#include <array>
#include <memory>

namespace {

// Card types, keywords and property keys of the definitions.
constexpr int32_t kLaneType = 20033;
constexpr int32_t kZapType = 20016;
constexpr int32_t kStandardKeyword = 20080;
constexpr int32_t kTorpedoKeyword = 20081;
constexpr int32_t kMissileKeyword = 20082;
constexpr int32_t kBeamKeyword = 20083;
constexpr int32_t kCannonKeyword = 20084;
// The knowledge of the order, mind, life, cyber and entropy techs: a
// breakthrough offers the techs its holder knows.
constexpr int32_t kKnowledgeKeywords[] = {20145, 20146, 20147, 20148, 20149};
// The keywords that bar the power plays of Assassin, Sweeping Changes, Tip
// the Balance and Council Intervention.
constexpr int32_t kBarredPowerPlays[] = {20168, 20169, 20170, 20166};
constexpr int32_t kUnitClassKey = 105;
constexpr int32_t kGameTextKey = 630;
// A label and a number, which the small card's box shows as "label: number"
// where the game text has no room.
constexpr int32_t kCounterLabelKey = 20628;
constexpr int32_t kCounterValueKey = 20629;
constexpr int32_t kImageKey = 300;
constexpr int32_t kRarityKey = 76;
constexpr int32_t kCommonRarity = 20008;
constexpr int32_t kEvaluationKindKey = 20803;
constexpr int32_t kOwnTargetKind = 20001;
// What the computer adds to a card's worth: a purge may hit several ships.
constexpr int32_t kWorthBonusKey = 20807;
constexpr int32_t kPurgeWorthBonus = 100;
constexpr int32_t kEnemyTargetKind = 20002;
constexpr int32_t kBuildCostCitizenKey = 20720;
constexpr int32_t kBuildCostScoutKey = 20721;
constexpr int32_t kBuildCostCruiserKey = 20722;
constexpr int32_t kBuildCostBomberKey = 20723;

// Node targets and action keys of the game's rule nodes.
constexpr int32_t kTargetNodeTarget = 2;
constexpr int32_t kGalaxyNodeTarget = 20057;
constexpr int32_t kGenerateDestinyNodeTarget = 20267;
constexpr int32_t kModifyAttributeKey = 17;
constexpr int32_t kSetPropertyKey = 20;
constexpr int32_t kDoDamageKey = 20011;
constexpr int32_t kSetAIModeKey = 20028;
constexpr int32_t kDamageTypeKinetic = 1;
// The node values of a pick list: its bounds, the rule applied to each card
// the pick selects, the second text, whether the dialog may be closed, the
// property compared, and how the picks select (0: the cards matching all).
constexpr int32_t kPickListRuleValue = 2;
constexpr int32_t kPickListNotClosableValue = 43;
constexpr int32_t kPickListSecondTextValue = 44;
constexpr int32_t kPickListPropertyValue = 45;
constexpr int32_t kPickListMatchingValue = 46;
constexpr int32_t kPickListLowerBoundValue = 47;
constexpr int32_t kPickListUpperBoundValue = 48;
// The multi-action's kind that has its player choose a target before each
// run of its commands.
constexpr int32_t kChooseThenRunCommands = 3;

// Rule sets of the action store: the three target choices (any ship, a
// ship that fires beams, any system), the production a producing system
// gives the node it stands on and, from the first effect id on, one effect
// per deck card.
constexpr int32_t kShipTargetRuleSet = 100;
constexpr int32_t kNodeTargetRuleSet = 101;
constexpr int32_t kBeamShipTargetRuleSet = 102;
constexpr int32_t kSystemProductionRuleSet = 103;
constexpr int32_t kFirstEffectRuleSet = 1001;
// The play of a producing system, and from the first card action on one
// play per deck card.
constexpr int32_t kSystemProductionActionID = 30000;
constexpr int32_t kFirstCardActionID = 30001;
// The production a turn of the systems that produce: the home worlds and
// the industrial worlds.
constexpr int32_t kSystemProduction = 3;

// Scenario properties.
constexpr int32_t kMapIDKey = 24053;
constexpr int32_t kComputerNameKey = 24068;

// The sets of the two races' deck cards.
constexpr int32_t kFixedSet = 100;
constexpr int32_t kUnitSet = 101;

ValueData integer(int32_t number)
{
    ValueData value;
    value.setInteger(number);
    return value;
}

ValueData text(const std::string& words)
{
    ValueData value;
    value.setString(words);
    return value;
}

ValueData integers(const IntegerList& numbers)
{
    ValueData value;
    value.ensureIntegerList();
    value.getValueAsIntegerList() = numbers;
    return value;
}

ValueData strings(const StringList& words)
{
    ValueData value;
    value.ensureStringList();
    value.getValueAsStringList() = words;
    return value;
}

ValueData flag(bool set)
{
    ValueData value;
    value.setBoolean(set);
    return value;
}

// A rule held as a value, as a stored rule set holds one: the value owns
// the node, read back through the component factory.
ValueData tree(std::unique_ptr<ExpressionTreeNode> node)
{
    BinaryStream stream;
    stream.writeInt(ValueData::kClassID);
    stream.writeInt(ValueData().getVersion());
    stream.writeInt(kExpressionTreeTypeID);
    stream.writeInt(1);
    writeOwnedPointer(stream, node.get());
    ValueData value;
    hv_assert(value.reconstructComponentFromData(stream));
    return value;
}

ValueData parameterMap(std::initializer_list<std::pair<int32_t, int32_t>> entries)
{
    ValueData map;
    map.ensureIntValueMap();
    for (const auto& [key, number] : entries) {
        const ValueData entry = integer(number);
        map.setIntValueMapEntry(key, &entry);
    }
    return map;
}

int32_t setOfRace(int32_t race)
{
    return race == RulesContent::kHumanRace ? 1 : 2;
}

// What a family of deck cards does, at strengths 1 to 5. A purge lets its
// player name a ship design from a pick list; every ship of it takes the
// damage. A volley is a multi-action: its player chooses a ship as many
// times as the strength, and each one chosen takes a point of damage.
enum class Effect { kDamage, kModify, kDestiny, kPurge, kVolley };

struct Family {
    const char* name;
    const char* text; // "%1" stands for the strength
    // What the small card's box says, followed by ": " and the strength.
    const char* summary;
    Effect effect;
    int32_t attributeKey;
    // The target choice of the family's cards.
    int32_t targetRuleSet;
    RulesContent::Motif motif;
};

using Motif = RulesContent::Motif;
constexpr std::array<Family, 10> kFamilies = {{
    {"Ion Lance", "Deal %1 damage to target ship.", "Damage to a ship", Effect::kDamage, 0, kShipTargetRuleSet, Motif::kLance},
    {"Shield Lattice", "Target ship gets +%1 shields.", "Shields added to a ship", Effect::kModify,
     VXCard::kShieldsMaxKey, kShipTargetRuleSet, Motif::kShield},
    {"Hull Plating", "Target ship gets +%1 hull.", "Hull added to a ship", Effect::kModify, VXCard::kHullMaxKey,
     kShipTargetRuleSet, Motif::kPlating},
    {"Warp Coil", "Target ship gets +%1 jump factor.", "Jump added to a ship", Effect::kModify,
     VXCard::kJumpFactorKey, kShipTargetRuleSet, Motif::kCoil},
    {"Prophecy", "Target system's controller generates %1 destiny.", "Destiny to a system's holder",
     Effect::kDestiny, 0, kNodeTargetRuleSet, Motif::kProphecy},
    {"Foundry", "Target system gets +%1 production.", "Production added to a system", Effect::kModify,
     VXCard::kProductionKey, kNodeTargetRuleSet, Motif::kFoundry},
    {"Festival", "Target system gets +%1 culture.", "Culture added to a system", Effect::kModify,
     VXCard::kCultureKey, kNodeTargetRuleSet, Motif::kFestival},
    // Only a ship with the beam keyword fires beams in battle: the refit is
    // played on those alone.
    {"Beam Refit", "Target ship that fires beams gets +%1 beam.", "Beam added to a ship that fires beams",
     Effect::kModify, VXCard::kBeamKey, kBeamShipTargetRuleSet, Motif::kBeamRefit},
    {"Purge", "Name a ship design: every ship of it takes %1 damage.", "Damage to each ship of a design",
     Effect::kPurge, 0, kShipTargetRuleSet, Motif::kPurge},
    {"Volley", "Fire a volley of %1: each shot deals 1 damage to a ship of your choice.", "Shots of 1 damage at ships",
     Effect::kVolley, 0, kShipTargetRuleSet, Motif::kVolley},
}};
constexpr int32_t kStrengths = 5;
static_assert(kFamilies.size() * kStrengths == RulesContent::kDeckCardsPerRace);
constexpr const char* kNumerals[kStrengths] = {"I", "II", "III", "IV", "V"};

bool hitsEnemies(Effect effect)
{
    return effect == Effect::kDamage || effect == Effect::kPurge || effect == Effect::kVolley;
}

std::string withStrength(const char* pattern, int32_t strength)
{
    std::string words = pattern;
    words.replace(words.find("%1"), 2, std::to_string(strength));
    return words;
}

// A standard unit: its class, type and name, and its combat values (a
// ship's weapons, fire rates of torpedo and cannon, shields, hull and jump
// factor; a persona's influence and leadership), and whether it carries
// bombs, with which it destroys a citizen of the other side at its system
// in each bombing phase at war.
struct Unit {
    int32_t unitClass;
    int32_t cardType;
    const char* name;
    int32_t torpedo, missile, beam, cannon, torpedoRate, cannonRate, shields, hull, jump;
    int32_t influence, leadership;
    bool bombs = false;
};

constexpr Unit kUnits[] = {
    {20035, VXCard::kShipType, "Platform", 1, 0, 1, 0, 0, 0, 3, 6, 0, 0, 0},
    {20031, VXCard::kShipType, "Scout", 0, 1, 0, 0, 0, 0, 1, 2, 3, 1, 0},
    {20027, VXCard::kPersonaType, "Citizen", 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0},
    {20028, VXCard::kPersonaType, "Hero", 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2},
    {20032, VXCard::kShipType, "Cruiser", 1, 1, 2, 0, 2, 0, 3, 5, 2, 1, 0},
    {20034, VXCard::kShipType, "Bomber", 0, 1, 0, 2, 0, 2, 1, 4, 2, 0, 0, true},
};

// The titles of both races' ship designs, the values a purge offers.
StringList shipDesigns()
{
    StringList titles;
    for (const int32_t race : {RulesContent::kHumanRace, RulesContent::kComputerRace}) {
        for (const Unit& unit : kUnits) {
            if (unit.cardType == VXCard::kShipType)
                titles.push_back(RulesContent::raceName(race) + " " + unit.name);
        }
    }
    return titles;
}

// A target choice among the cards of the card type, those with the keyword
// alone when one is given.
ExpressionTreeNode* targetNode(int32_t cardType, int32_t keyword = 0)
{
    auto* node = new VXTargetQueryNode;
    node->setPile(kTargetPlayArea);
    node->setPropValue(Card::kCardTypeKey, integer(cardType));
    if (keyword != 0)
        node->setPropValue(Card::kKeywordsKey, integer(keyword));
    return node;
}

// Damage to the rule's target.
std::unique_ptr<VXActionNode> damageNode(int32_t strength)
{
    auto node = std::make_unique<VXActionNode>();
    node->setNodeTarget(kTargetNodeTarget);
    node->getNodeKeyMap()[kDoDamageKey] =
        std::make_unique<ValueData>(parameterMap({{1, strength}, {2, kDamageTypeKinetic}}));
    return node;
}

// The pick list's node values: one pick among the ship designs, compared
// with the cards' titles, the damage dealt to each ship that matches.
void makePurge(VXActionNode& node, const std::string& title, int32_t strength)
{
    node.setNodeTarget(kPickListNodeTarget);
    IntValueMap& values = node.getNodeKeyMap();
    values[kPickListLowerBoundValue] = std::make_unique<ValueData>(integer(1));
    values[kPickListUpperBoundValue] = std::make_unique<ValueData>(integer(1));
    values[kPickListRuleValue] = std::make_unique<ValueData>(tree(damageNode(strength)));
    // The pick list's title, written on its frame's title plate, names the
    // card that asks; its options are the designs. The plate holds no more
    // than a card's title.
    values[kTargetTextKey] = std::make_unique<ValueData>(text(title));
    values[kPickListSecondTextValue] = std::make_unique<ValueData>(text(title));
    values[kPickListNotClosableValue] = std::make_unique<ValueData>(flag(true));
    values[kPickListPropertyValue] = std::make_unique<ValueData>(integer(Card::kTitleKey));
    values[kValueDataListKey] = std::make_unique<ValueData>(strings(shipDesigns()));
    values[kPickListMatchingValue] = std::make_unique<ValueData>(integer(0));
}

// The multi-action's node values: as many target choices among the ships as
// the strength, each chosen ship dealt a point of damage, however few ships
// there are.
void makeVolley(VXActionNode& node, int32_t strength)
{
    node.setNodeTarget(kMultiActionNodeTarget);
    IntValueMap& values = node.getNodeKeyMap();
    values[kNumActionsKey] = std::make_unique<ValueData>(integer(strength));
    values[kCommandObjectKey] = std::make_unique<ValueData>(integer(kChooseThenRunCommands));
    values[kValidTargetsKey] =
        std::make_unique<ValueData>(tree(std::unique_ptr<ExpressionTreeNode>(targetNode(VXCard::kShipType))));
    // The "%d" is the count of shots left, which the prompt fills in with no
    // singular or plural form: the words read for one shot as for several.
    values[kTargetTextKey] = std::make_unique<ValueData>(text("Choose a ship to take 1 damage (shots left: %d)."));
    values[kCustomCommandsKey] = std::make_unique<ValueData>(tree(damageNode(1)));
    values[kValidateNumActionKey] = std::make_unique<ValueData>(flag(false));
}

// A modifier of the strength on the attribute of the rule's target.
VXActionNode* attributeModifierNode(int32_t attributeKey, int32_t strength)
{
    auto* node = new VXActionNode;
    node->setNodeTarget(kTargetNodeTarget);
    node->setPropertyKey(attributeKey);
    node->getNodeKeyMap()[kModifyAttributeKey] = std::make_unique<ValueData>(integer(strength));
    return node;
}

// The key of the current value that goes with a ship's maximum hull or
// shields, what battles damage; 0 for any other attribute.
int32_t currentKeyOf(int32_t maximumKey)
{
    if (maximumKey == VXCard::kHullMaxKey)
        return VXCard::kHullCurrentKey;
    return maximumKey == VXCard::kShieldsMaxKey ? VXCard::kShieldsCurrentKey : 0;
}

// The rule's target's current value of the key raised by the strength, set
// on the value itself: the damage commands read and write that value, not
// the modifiers on it, so the ship has the hull or shields it shows and is
// still destroyed at no hull.
VXActionNode* currentRaiseNode(int32_t currentKey, int32_t strength)
{
    auto* current = new VXValueNode;
    current->setPlayArea(kTargetPlayArea);
    current->setProperty(currentKey);
    auto* added = new VXValueNode;
    added->setValue(integer(strength));
    auto raised = std::make_unique<AddExpression>();
    raised->setLHS(current);
    raised->setRHS(added);
    auto* node = new VXActionNode;
    node->setNodeTarget(kTargetNodeTarget);
    node->setPropertyKey(currentKey);
    node->getNodeKeyMap()[kSetPropertyKey] = std::make_unique<ValueData>(tree(std::move(raised)));
    return node;
}

// A modifier of the strength on the target's attribute. A ship's maximum
// hull or shields is modified and its current value raised with it, so the
// hull or shields added count in battle at once.
ExpressionTreeNode* modifyNode(int32_t attributeKey, int32_t strength)
{
    const int32_t currentKey = currentKeyOf(attributeKey);
    if (currentKey == 0)
        return attributeModifierNode(attributeKey, strength);
    auto* both = new AndExpression;
    both->setLHS(attributeModifierNode(attributeKey, strength));
    both->setRHS(currentRaiseNode(currentKey, strength));
    return both;
}

// The effect node of a card of the family and strength; a purge's second
// text is the card's title.
ExpressionTreeNode* effectNode(const Family& family, const std::string& title, int32_t strength)
{
    if (family.effect == Effect::kDamage)
        return damageNode(strength).release();
    if (family.effect == Effect::kModify)
        return modifyNode(family.attributeKey, strength);
    auto* node = new VXActionNode;
    if (family.effect == Effect::kPurge) {
        makePurge(*node, title, strength);
    } else if (family.effect == Effect::kVolley) {
        makeVolley(*node, strength);
    } else {
        node->setNodeTarget(kGenerateDestinyNodeTarget);
        node->getNodeKeyMap()[1] = std::make_unique<ValueData>(parameterMap({{0, kTargetNodeTarget}, {1, strength}}));
    }
    return node;
}

// The fixed cards of set 100 with their numbers, types and titles, and the
// picture a card names (property 300) instead of being shown by its id: the
// companion a person's portrait, the tech markers their techs' pictures of
// the research dialog.
struct Fixed {
    int32_t number;
    int32_t cardType;
    const char* title;
    const char* picture = nullptr;
};

constexpr Fixed kFixedCards[] = {
    {18, VXCard::kGalaxyType, "the Galaxy"},
    {22, VXCard::kTravelGroupType, "Fleet"},
    {23, kLaneType, "Lane"},
    {582, kZapType, "Damage"},
    {195, VXCard::kPersonaType, "Companion", "human"},
    {661, kZapType, "Assassin"},
    {662, kZapType, "Sweeping Changes"},
    {663, kZapType, "Tip the Balance"},
    {664, kZapType, "Council Intervention"},
    {1200, VXCard::kMarkerType, "Order +1", "100000170"},
    {1201, VXCard::kMarkerType, "Mind +1", "100000156"},
    {1202, VXCard::kMarkerType, "Life +1", "100000144"},
    {1203, VXCard::kMarkerType, "Cyber +1", "100000072"},
    {1204, VXCard::kMarkerType, "Entropy +1", "100000092"},
};

// The systems a node bears, by card number: their title and image, and
// whether they produce, as only the home worlds and the industrial worlds do.
struct System {
    int32_t number;
    const char* title;
    const char* image;
    bool produces = false;
};

constexpr System kSystems[] = {
    {19, "Black Hole", "blackhole"},          {527, "Artifact World", "artifact_world"},
    {528, "Industrial World", "industrial_world", true}, {529, "Barren World", "barren_world"},
    {530, "Vexhall", "vex_hall"},             {594, "Asteroids", "asteroids"},
    {595, "Nebula", "nebula"},                {604, "Homerock", "homerock", true},
    {597, "Kryndor", "kryndor", true},
};

// The message texts the rules post by id. A location comes with its
// preposition ("at Kryndor", "in hyperspace"). "#title#" is the card the
// message comes from (the card deployed, the system that built or gave
// destiny), "#target#" the card it tells of (the unit built, created or
// destroyed; the system, ship or galaxy a card is deployed on) and "#actor#"
// the player who acted ("You" for the reader's own).
constexpr std::pair<int32_t, const char*> kMessages[] = {
    // A deployment's "#location#" is empty when its target is a system or
    // the galaxy, so the line names the target instead.
    {10017, "#actor# deployed #title# on #target#."},
    {10018, "#actor# built #target# at #title#."},
    {10082, "#target# was destroyed #location#."},
    {10083, "#target# escaped."},
    // The amount comes signed, with its blank: "+1 ", "-3 ". The actor is
    // the player whose destiny changed, the title the card it came from.
    {10084, "#actor#: #destiny#destiny from #title#."},
    {10086, "#target# was removed from the game."},
    {10087, "#target# was lost with #target_playerowner#'s fleet."},
    {10088, "Deployment of turn [TURN] begins."},
    {10089, "Turn [TURN] ended."},
    {10091, "#title# was negated."},
    {10092, "#target# died with its transport."},
    {10093, "#target# died with its transports."},
    {10094, "#actor# took #title#."},
    {10095, "The council chose #choice#."},
    {10096, "The council grants #destiny# destiny."},
    {10097, "#peacekeepers# peacekeepers arrive."},
    {10099, "#originobj# activated an ability."},
    {10100, "#target# was created."},
    {10216, "#title# destroyed itself #location#."},
    {10224, "#target# was destroyed."},
};

constexpr std::pair<int32_t, const char*> kArtists[] = {
    {1, "Vexhall Studio"},
    {2, "Geometric Works"},
};

// One deck card: its number in its race's set, what it does and at what
// strength, its title and its costs in its race's two techs.
struct DeckCard {
    int32_t number = 0;
    const Family* family = nullptr;
    int32_t strength = 0;
    std::string title;
    int32_t firstTech = 0;
    int32_t secondTech = 0;
    int32_t firstCost = 0;
    int32_t secondCost = 0;
};

} // namespace

void RulesContent::gather(MatchRecords& records)
{
    // The rules that hold rules of their own read them back as stored ones.
    registerAllComponentFactories();
    defineFixedCards(records);
    defineSystems(records);
    defineRacialCards(records);
    defineStandardUnits(records);
    addTargetRuleSets(records);
    records.addAction(Card::kDefaultPlayActionID).setActionType(1);
    for (const int32_t race : {kHumanRace, kComputerRace})
        defineDeckCards(records, race);
    addMessages(records);
    addMap(records);
    addScenarios(records);
}

std::string RulesContent::raceName(int32_t race)
{
    return race == kHumanRace ? "Silica" : "Android";
}

std::vector<std::pair<int32_t, std::string>> RulesContent::artists()
{
    return {std::begin(kArtists), std::end(kArtists)};
}

std::vector<int32_t> RulesContent::deckCards(int32_t race)
{
    std::vector<int32_t> cards;
    for (int32_t number = 1; number <= kDeckCardsPerRace; ++number)
        cards.push_back(setOfRace(race) * 1000000 + number);
    return cards;
}

void RulesContent::defineFixedCards(MatchRecords& records)
{
    // The holders: every seat starts with two of each tech, knows all five
    // for its breakthroughs, draws a card in every draw phase, plays for
    // three votes and loses when its destiny falls thirty behind the
    // leader's. The power plays that put a card in the hand (Assassin,
    // Sweeping Changes, Tip the Balance, Council Intervention) are barred:
    // these rules give those cards no play, so a seat that chose one would
    // hold a card that does nothing. War or peace and the techs remain.
    IntegerList holderKeywords(std::begin(kKnowledgeKeywords), std::end(kKnowledgeKeywords));
    holderKeywords.insert(holderKeywords.end(), std::begin(kBarredPowerPlays), std::end(kBarredPowerPlays));
    records.define(kFixedSet, 16, {{Card::kCardTypeKey, integer(VXCard::kMarkerType)},
                                   {Card::kTitleKey, text("Holder")},
                                   {Card::kKeywordsKey, integers(holderKeywords)},
                                   {VXDrawPhaseState::kNumDrawCardsKey, integer(1)},
                                   {kPowerGoalKey, integer(3)},
                                   {kGoalDestinyKey, integer(30)},
                                   {VXCard::kLifeKey, integer(2)},
                                   {VXCard::kMindKey, integer(2)},
                                   {VXCard::kCyberKey, integer(2)},
                                   {VXCard::kEntropyKey, integer(2)},
                                   {VXCard::kOrderKey, integer(2)}});
    records.define(kFixedSet, 542, {{Card::kCardTypeKey, integer(VXCard::kMarkerType)},
                                    {Card::kTitleKey, text("Neutral")},
                                    {Card::kKeywordsKey, integers({VXCard::kNeutralKeyword})}});
    // Every system of the map is a node of the planet keyword with its
    // culture, which charges for the units it builds; the systems that
    // produce give their node its production.
    records.define(kFixedSet, 20, {{Card::kCardTypeKey, integer(VXCard::kNodeType)},
                                   {Card::kKeywordsKey, integers({VXCard::kPlanetKeyword})},
                                   {VXCard::kCultureKey, integer(1)},
                                   {kBuildCostCitizenKey, integer(3)},
                                   {kBuildCostScoutKey, integer(2)},
                                   {kBuildCostCruiserKey, integer(5)},
                                   {kBuildCostBomberKey, integer(4)}});
    for (const Fixed& card : kFixedCards) {
        if (card.picture)
            records.define(kFixedSet, card.number, {{Card::kCardTypeKey, integer(card.cardType)},
                                                    {Card::kTitleKey, text(card.title)},
                                                    {kImageKey, text(card.picture)}});
        else
            records.define(kFixedSet, card.number,
                           {{Card::kCardTypeKey, integer(card.cardType)}, {Card::kTitleKey, text(card.title)}});
    }
    // The council's peacekeepers.
    records.define(kFixedSet, 640, {{Card::kCardTypeKey, integer(VXCard::kShipType)},
                                    {Card::kTitleKey, text("Peacekeeper")},
                                    {Card::kKeywordsKey, integers({kBeamKeyword})},
                                    {VXCard::kBeamKey, integer(2)},
                                    {VXCard::kShieldsMaxKey, integer(2)},
                                    {VXCard::kHullMaxKey, integer(4)}});
}

// A system enters play played on its node: a producing system's play puts
// a lasting modifier of its production on the node, as a Foundry's does.
void RulesContent::defineSystems(MatchRecords& records)
{
    records.addRuleSet(kSystemProductionRuleSet, modifyNode(VXCard::kProductionKey, kSystemProduction));
    VXAction& production = records.addAction(kSystemProductionActionID);
    production.setActionType(1);
    production.setValue4(kStaticAttributeModifierType);
    production.setValue(kRuleSetKey, kSystemProductionRuleSet);
    for (const System& system : kSystems) {
        std::unique_ptr<VXArchetype> archetype =
            makeGameArchetype(kFixedSet, system.number, {{Card::kCardTypeKey, integer(VXCard::kStarSystemType)},
                                                         {Card::kTitleKey, text(system.title)},
                                                         {kImageKey, text(system.image)}});
        if (system.produces)
            archetype->getFormatSpecificData()->addPlayAction(&production);
        records.define(std::move(archetype));
    }
}

void RulesContent::defineRacialCards(MatchRecords& records)
{
    for (const auto& [race, number] : {std::pair{kHumanRace, 579}, std::pair{kComputerRace, 572}})
        records.define(kFixedSet, number, {{Card::kCardTypeKey, integer(VXCard::kModificationType)},
                                           {Card::kTitleKey, text(raceName(race))},
                                           {VXPlayer::kRaceKey, integer(race)},
                                           {kImageKey, text(raceName(race))},
                                           {kGameTextKey, text("The racial card of the " + raceName(race) + ".")},
                                           {kArtCreditKey, integer(1)}});
}

void RulesContent::defineStandardUnits(MatchRecords& records)
{
    int32_t number = 1;
    for (const int32_t race : {kHumanRace, kComputerRace}) {
        for (const Unit& unit : kUnits) {
            IntegerList keywords = {kStandardKeyword};
            if (unit.jump == 0)
                keywords.push_back(VXCard::kStationaryKeyword);
            if (unit.bombs)
                keywords.push_back(VXBombingPhaseState::kHasBombsKeyword);
            for (const auto& [weapon, keyword] : {std::pair{unit.torpedo, kTorpedoKeyword}, {unit.missile, kMissileKeyword},
                                                  {unit.beam, kBeamKeyword}, {unit.cannon, kCannonKeyword}}) {
                if (weapon > 0)
                    keywords.push_back(keyword);
            }
            std::unique_ptr<VXArchetype> archetype = makeGameArchetype(
                kUnitSet, number++,
                {{Card::kCardTypeKey, integer(unit.cardType)},
                 {Card::kTitleKey, text(raceName(race) + " " + unit.name)},
                 {Card::kKeywordsKey, integers(keywords)},
                 {kUnitClassKey, integer(unit.unitClass)},
                 {VXPlayer::kRaceKey, integer(race)},
                 {VXCard::kInfluenceKey, integer(unit.influence)},
                 {VXCard::kLeadershipKey, integer(unit.leadership)},
                 {VXCard::kJumpFactorKey, integer(unit.jump)},
                 {kArtCreditKey, integer(2)}});
            if (unit.cardType == VXCard::kShipType) {
                FormatSpecificData* data = archetype->getFormatSpecificData();
                for (const auto& [key, value] :
                     {std::pair{VXCard::kTorpedoKey, unit.torpedo}, {VXCard::kMissileKey, unit.missile},
                      {VXCard::kBeamKey, unit.beam}, {VXCard::kCannonKey, unit.cannon},
                      {VXCard::kShieldsMaxKey, unit.shields}, {VXCard::kHullMaxKey, unit.hull}})
                    data->setProperty(key, integer(value));
                for (const auto& [key, rate] : {std::pair{VXCard::kTorpedoFireRateKey, unit.torpedoRate},
                                                {VXCard::kCannonFireRateKey, unit.cannonRate}}) {
                    if (rate != 0)
                        data->setProperty(key, integer(rate));
                }
            }
            records.define(std::move(archetype));
        }
    }
}

void RulesContent::addTargetRuleSets(MatchRecords& records)
{
    records.addRuleSet(kShipTargetRuleSet, targetNode(VXCard::kShipType));
    records.addRuleSet(kNodeTargetRuleSet, targetNode(VXCard::kNodeType));
    records.addRuleSet(kBeamShipTargetRuleSet, targetNode(VXCard::kShipType, kBeamKeyword));
}

namespace {

// Each race's cards cost its own two techs: the Silica order and life, the
// Android cyber and mind; every card costs its strength, split between them.
std::vector<DeckCard> deckCardsOf(int32_t race)
{
    const bool silica = race == RulesContent::kHumanRace;
    const std::string prefix = silica ? "Crystal " : "Circuit ";
    std::vector<DeckCard> cards;
    int32_t number = 0;
    for (const Family& family : kFamilies) {
        for (int32_t strength = 1; strength <= kStrengths; ++strength) {
            DeckCard& card = cards.emplace_back();
            card.number = ++number;
            card.family = &family;
            card.strength = strength;
            card.title = prefix + family.name + " " + kNumerals[strength - 1];
            card.firstTech = silica ? VXCard::kOrderKey : VXCard::kCyberKey;
            card.secondTech = silica ? VXCard::kLifeKey : VXCard::kMindKey;
            card.firstCost = (strength + 1) / 2;
            card.secondCost = strength / 2;
        }
    }
    return cards;
}

} // namespace

void RulesContent::defineDeckCards(MatchRecords& records, int32_t race)
{
    const int32_t set = setOfRace(race);
    for (const DeckCard& card : deckCardsOf(race)) {
        const int32_t index = (set - 1) * kDeckCardsPerRace + card.number - 1;
        const int32_t actionID = kFirstCardActionID + index;
        const int32_t effectID = kFirstEffectRuleSet + index;
        const Family& family = *card.family;
        records.addRuleSet(effectID, effectNode(family, card.title, card.strength));
        VXAction& action = records.addAction(actionID);
        action.setActionType(1);
        action.setValue4(kStaticAttributeModifierType);
        action.setValue(kRuleSetKey, effectID);
        action.setValue(kTargetRuleSetKey, family.targetRuleSet);
        std::unique_ptr<VXArchetype> archetype = makeGameArchetype(
            set, card.number,
            {{Card::kCardTypeKey, integer(family.effect == Effect::kModify ? VXCard::kModificationType : kZapType)},
             {Card::kTitleKey, text(card.title)},
             {kGameTextKey, text(withStrength(family.text, card.strength))},
             {kCounterLabelKey, text(family.summary)},
             {kCounterValueKey, integer(card.strength)},
             {VXPlayer::kRaceKey, integer(race)},
             {kRarityKey, integer(kCommonRarity)},
             {kEvaluationKindKey, integer(hitsEnemies(family.effect) ? kEnemyTargetKind : kOwnTargetKind)},
             {card.firstTech, integer(card.firstCost)},
             {card.secondTech, integer(card.secondCost)},
             {kArtCreditKey, integer(1 + card.number % 2)}});
        if (family.effect == Effect::kPurge)
            archetype->getFormatSpecificData()->setProperty(kWorthBonusKey, integer(kPurgeWorthBonus));
        archetype->getFormatSpecificData()->addPlayAction(&action);
        records.define(std::move(archetype));
    }
}

std::vector<RulesContent::CardFace> RulesContent::cardFaces()
{
    std::vector<CardFace> faces;
    for (const System& system : kSystems)
        faces.push_back({system.image, system.title, 0, true});
    // The fixed cards, which the board, the votes and the logs show by their
    // own pictures.
    const auto fixedName = [](int32_t number) { return std::to_string(kFixedSet * 1000000 + number); };
    faces.push_back({fixedName(16), "Holder", 0});
    faces.push_back({fixedName(542), "Neutral", 0});
    faces.push_back({fixedName(640), "Peacekeeper", 0, false, "Cruiser"});
    // A tech marker shows its tech's research picture, drawn with those.
    for (const Fixed& card : kFixedCards) {
        if (!card.picture)
            faces.push_back({fixedName(card.number), card.title, 0});
        else if (card.cardType == VXCard::kPersonaType)
            faces.push_back({card.picture, card.title, 0, false, kPortraitFigure});
    }
    for (const int32_t race : {kHumanRace, kComputerRace}) {
        faces.push_back({raceName(race), raceName(race), race});
        int32_t number = race == kHumanRace ? 1 : static_cast<int32_t>(std::size(kUnits)) + 1;
        for (const Unit& unit : kUnits)
            faces.push_back({std::to_string(kUnitSet * 1000000 + number++), raceName(race) + " " + unit.name, race,
                             false, unit.name});
        for (const DeckCard& card : deckCardsOf(race)) {
            faces.push_back({std::to_string(setOfRace(race) * 1000000 + card.number), card.title, race, false, "",
                             card.family->motif});
        }
    }
    return faces;
}

void RulesContent::addMessages(MatchRecords& records)
{
    for (const auto& [messageID, words] : kMessages)
        records.addMessage(messageID, words);
}

// Seven systems between the two home worlds: the council's system in the
// middle, an industrial and an artifact world on each side, joined by lanes
// of one and two so that fleets meet within a few turns. The council's
// system stands where the board centres its view (the board offset), and
// the map reaches 260 either way across and 140 up and down from it, so
// that at the zoom of 1 the whole map, pictures and names, lies inside the
// board's view of the main window at its desktop start size, clear of the
// map's frame, the player panels and the black hole in its corners. Every
// lane's systems stand far enough apart for the lane's length.
void RulesContent::addMap(MatchRecords& records)
{
    Map& map = records.addMap(kMapID, 2);
    map.setName("Twin Reaches");
    map.setText("Two home worlds face each other across the council's system.");
    struct Place {
        int32_t key;
        int32_t kind;
        int32_t controller;
        int32_t x;
        int32_t y;
    };
    constexpr Place kPlaces[] = {
        {1, MapPlanet::kHomeWorld, 1, 121, 449},        {2, MapPlanet::kIndustrialWorld, 0, 261, 394},
        {3, MapPlanet::kArtifactWorld, 0, 501, 394},    {4, MapPlanet::kCouncilLocation, 0, 381, 309},
        {5, MapPlanet::kArtifactWorld, 0, 261, 224},    {6, MapPlanet::kIndustrialWorld, 0, 501, 224},
        {7, MapPlanet::kHomeWorld, 2, 641, 169},
    };
    for (const Place& place : kPlaces) {
        auto planet = std::make_unique<MapPlanet>();
        planet->setType(place.kind);
        planet->setPlanetController(place.controller);
        planet->setMapCoord(place.x, place.y);
        map.addPlanet(place.key, std::move(planet));
    }
    constexpr std::array<std::array<int32_t, 3>, 8> kLanes = {{
        {1, 2, 1}, {1, 3, 2}, {2, 4, 1}, {3, 4, 1}, {4, 5, 1}, {4, 6, 1}, {5, 7, 2}, {6, 7, 1},
    }};
    for (const auto& [from, to, distance] : kLanes) {
        auto lane = std::make_unique<MapGateway>();
        lane->addPlanetPair(from, to);
        lane->addPlanetPair(to, from);
        lane->setDistanceValue(integer(distance));
        lane->setLaneTypeValue(integer(1));
        lane->setChance(-1);
        map.addGateway(std::move(lane));
    }
}

// The campaign's first match brings both decks and sets the computer's
// mode at the start, since a campaign does not play on the tuning values
// by itself; practice brings the computer's deck only.
void RulesContent::addScenarios(MatchRecords& records)
{
    for (const std::string& name : {kCampaignScenario, kPracticeScenario}) {
        VXTutorialDB& store = records.addScenario(name);
        auto* properties = new PropertySet;
        properties->setProperty(kMapIDKey, integer(kMapID));
        // Short enough that the battle's round bar writes "Controller: Kryndor Core"
        // whole at its 10 points.
        properties->setProperty(kComputerNameKey, text("Kryndor Core"));
        store.setScenarioProperties(properties);
        store.setSecondDeck(makeDeck("Android fleet", kComputerRace, deckCards(kComputerRace)).release());
        if (name != kCampaignScenario)
            continue;
        store.setFirstDeck(makeDeck("Silica fleet", kHumanRace, deckCards(kHumanRace)).release());
        auto* setMode = new VXActionNode;
        setMode->setNodeTarget(kGalaxyNodeTarget);
        setMode->getNodeKeyMap()[kSetAIModeKey] = std::make_unique<ValueData>(integer(1));
        auto* ruleSet = new RuleSetData;
        ruleSet->setRuleSetID(1);
        ruleSet->setExpressionTree(setMode);
        store.addToCache(ruleSet);
    }
}
