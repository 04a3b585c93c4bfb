#include "common/all/datadirectory.h"
#include "common/all/formatarchetypelists.h"
#include "common/db/odb.h"
#include "common/game/card.h"
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/messages/message.h"
#include "common/messages/messagedb.h"
#include "common/node/nodekey.h"
#include "common/property/actiondb.h"
#include "common/property/archetypedb.h"
#include "common/property/rulesetdb.h"
#include "common/rules/rulesetdata.h"
#include "common/state/multiactionstate.h"
#include "rules/all/artistnames.h"
#include "rules/controller/vxaicontroller.h"
#include "rules/controller/vxaivaluekeys.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxplayer.h"
#include "rules/node/vxactionnode.h"
#include "rules/node/vxtargetquerynode.h"
#include "rules/property/vxcampaigntree.h"
#include "rules/property/mapplanet.h"
#include "rules/property/vxdeck.h"
#include "rules/property/vxmapdb.h"
#include "rules/property/vxtutorialdb.h"
#include "rules/state/allcomponentfactories.h"
#include "rules/state/vxbombingphasestate.h"
#include "testsupport/logdirectory.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/processstateguard.h"
#include "testsupport/qtapplication.h"
#include "tools/content/contentbuilder.h"
#include "tools/content/contentpictures.h"
#include "tools/content/contentsounds.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"
#include "tools/content/helppage.h"
#include "tools/content/rulescontent.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace {

const std::string kBundled = VEXHALL_BUNDLED_STORES;

int32_t integerOf(const Archetype* archetype, int32_t key)
{
    ValueData value;
    return archetype && archetype->getProperty(key, value) && value.isIntegerValue() ? value.getValueAsInteger() : 0;
}

// Every file under the directory but the build's stamp and the font store,
// by its path inside it.
std::map<QString, QByteArray> filesUnder(const QString& directory)
{
    std::map<QString, QByteArray> files;
    for (const char* part : {"data", "odbs"}) {
        QDirIterator found(directory + "/" + part, QDir::Files, QDirIterator::Subdirectories);
        while (found.hasNext()) {
            const QString path = found.next();
            if (path.contains("/odbs/fonts/"))
                continue;
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            files[path.mid(directory.size())] = file.readAll();
        }
    }
    return files;
}

} // namespace

// The stores of the bundled data directory, written by the build, read
// through the client's ordinary readers.
class BundledDataTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setTestNetworkDefaults();
        setDataDirectory(kBundled);
        ProcessStateGuard::keepRegistrations();
        registerAllComponentFactories();
    }

    TemporaryLogDirectory mLogs;
};

// The fixed cards the set-up, the map and the council create, both races'
// standard units with their combat values, and forty deck cards a race,
// each played by an action whose target choice and effect are stored.
TEST_F(BundledDataTest, TheCardDefinitionsActionsAndRuleSetsReadBack)
{
    ArchetypeDB& cards = ArchetypeDB::instance();
    for (const int32_t fixed : {100000016, 100000542, 100000018, 100000020, 100000022, 100000023, 100000019,
                                100000527, 100000528, 100000529, 100000530, 100000594, 100000604, 100000597,
                                100000579, 100000572, 100000582, 100000195, 100000640, 100000661, 100001200})
        EXPECT_NE(cards.getArchetype(fixed), nullptr) << fixed;
    EXPECT_EQ(integerOf(cards.getArchetype(VXPlayer::kHolderArchetypeID), RulesContent::kPowerGoalKey), 3);

    struct UnitCase {
        int32_t unitClass;
        int32_t cardType;
        bool moves;
        bool bombs = false;
    };
    const UnitCase units[] = {{20035, VXCard::kShipType, false}, {20031, VXCard::kShipType, true},
                              {20027, VXCard::kPersonaType, true}, {20028, VXCard::kPersonaType, true},
                              {20032, VXCard::kShipType, true},    {20034, VXCard::kShipType, true, true}};
    for (const int32_t race : {RulesContent::kHumanRace, RulesContent::kComputerRace}) {
        for (const UnitCase& unit : units) {
            std::vector<Archetype*> found;
            const ValueData unitClass = [&] { ValueData value; value.setInteger(unit.unitClass); return value; }();
            cards.findByProperty(105, &unitClass, found);
            const Archetype* standard = nullptr;
            for (const Archetype* candidate : found)
                standard = integerOf(candidate, VXPlayer::kRaceKey) == race ? candidate : standard;
            ASSERT_NE(standard, nullptr) << race << " " << unit.unitClass;
            EXPECT_EQ(integerOf(standard, Card::kCardTypeKey), unit.cardType);
            EXPECT_EQ(integerOf(standard, VXCard::kJumpFactorKey) > 0, unit.moves) << unit.unitClass;
            ValueData keywords;
            EXPECT_EQ(standard->getProperty(Card::kKeywordsKey, keywords)
                          && keywords.containsInteger(VXBombingPhaseState::kHasBombsKeyword),
                      unit.bombs)
                << unit.unitClass;
            if (unit.cardType == VXCard::kShipType) {
                EXPECT_GT(integerOf(standard, VXCard::kHullMaxKey), 0) << unit.unitClass;
                EXPECT_GT(integerOf(standard, VXCard::kTorpedoKey) + integerOf(standard, VXCard::kMissileKey)
                              + integerOf(standard, VXCard::kBeamKey) + integerOf(standard, VXCard::kCannonKey),
                          0)
                    << unit.unitClass;
            }
        }
        const std::vector<int32_t> deck = RulesContent::deckCards(race);
        ASSERT_GE(deck.size(), 40u);
        for (const int32_t archetypeID : deck) {
            Archetype* card = cards.getArchetype(archetypeID);
            ASSERT_NE(card, nullptr) << archetypeID;
            EXPECT_EQ(integerOf(card, VXPlayer::kRaceKey), race);
            ActionList plays;
            card->getPlayActions(plays);
            ASSERT_EQ(plays.size(), 1u) << archetypeID;
            EXPECT_NE(plays.front()->getRuleSet(), nullptr) << archetypeID;
            EXPECT_NE(plays.front()->getTargetRuleSet(), nullptr) << archetypeID;
        }
    }
    EXPECT_NE(ActionDB::instance().getAction(Card::kDefaultPlayActionID), nullptr);
    const Action* ditch = ActionDB::instance().getAction(QueuedCommand_PlayCard::kDitchActionID);
    ASSERT_NE(ditch, nullptr) << "the black hole's ditch";
    EXPECT_NE(ditch->getRuleSet(), nullptr);
    EXPECT_NE(ditch->getTargetRuleSet(), nullptr) << "one ditch a turn";
    std::vector<int32_t> ruleSets;
    ASSERT_TRUE(RuleSetDB::instance().listIndexEntries(ruleSets));
    // The target choices of ships, of ships that fire beams or missiles, of
    // systems and of the systems that produce, the producing systems'
    // production, the ditch's effect and its precondition, and one effect
    // per deck card.
    EXPECT_EQ(ruleSets.size(), 8u + 2 * RulesContent::kDeckCardsPerRace);
}

// The effects of the cards with choices keep the rules they hold for the
// choice through the store: a purge's pick list of the eight ship designs
// with the damage it deals to each ship of the one named, a volley's
// multi-action with its target choice among ships and the damage of a shot.
TEST_F(BundledDataTest, TheChoiceCardsKeepTheRulesOfTheirChoices)
{
    constexpr int32_t kPickListTarget = 19;
    constexpr int32_t kMultiActionTarget = 6;
    constexpr int32_t kPickListRule = 2;
    constexpr int32_t kDesigns = 28;
    constexpr int32_t kShotTargets = 30;
    constexpr int32_t kShot = 32;
    constexpr int32_t kDoDamage = 20011;
    const auto effectOf = [](int32_t archetypeID) -> ExpressionTreeNode* {
        Archetype* card = ArchetypeDB::instance().getArchetype(archetypeID);
        ActionList plays;
        if (card)
            card->getPlayActions(plays);
        RuleSetData* effect = plays.empty() ? nullptr : plays.front()->getRuleSet();
        return effect ? effect->getExpressionTree() : nullptr;
    };
    const auto heldRule = [](ExpressionTreeNode* node, int32_t key) -> ExpressionTreeNode* {
        const auto found = node->getNodeKeyMap().find(key);
        return found != node->getNodeKeyMap().end() && found->second->isExpressionTreeValue()
                   ? found->second->getValueAsExpressionTree()
                   : nullptr;
    };
    for (const int32_t set : {1000000, 2000000}) {
        auto* purge = dynamic_cast<VXActionNode*>(effectOf(set + 41));
        ASSERT_NE(purge, nullptr) << set;
        EXPECT_EQ(purge->getNodeTargetCode(), kPickListTarget);
        ASSERT_TRUE(purge->getNodeKeyMap().contains(kDesigns));
        const StringList& designs = purge->getNodeKeyMap().at(kDesigns)->getValueAsStringList();
        EXPECT_EQ(designs.size(), 8u);
        EXPECT_NE(std::find(designs.begin(), designs.end(), "Android Cruiser"), designs.end());
        ExpressionTreeNode* damage = heldRule(purge, kPickListRule);
        ASSERT_NE(damage, nullptr) << set;
        EXPECT_TRUE(damage->getNodeKeyMap().contains(kDoDamage));

        auto* volley = dynamic_cast<VXActionNode*>(effectOf(set + 47));
        ASSERT_NE(volley, nullptr) << set;
        EXPECT_EQ(volley->getNodeTargetCode(), kMultiActionTarget);
        EXPECT_NE(dynamic_cast<VXTargetQueryNode*>(heldRule(volley, kShotTargets)), nullptr);
        ExpressionTreeNode* shot = heldRule(volley, kShot);
        ASSERT_NE(shot, nullptr) << set;
        EXPECT_TRUE(shot->getNodeKeyMap().contains(kDoDamage));
    }
}

// One shot reads in the singular: the text of a volley of one and the prompt
// of a volley's last shot say no "1 shots".
TEST_F(BundledDataTest, AVolleyOfOneShotReadsInTheSingular)
{
    constexpr int32_t kGameText = 630;
    constexpr int32_t kVolleyOne = 46;
    constexpr int32_t kVolleyTwo = 47;
    const std::regex pluralOfOne("\\b1 [a-z]+s\\b");
    for (const int32_t set : {1000000, 2000000}) {
        SCOPED_TRACE(set);
        ValueData text;
        const Archetype* one = ArchetypeDB::instance().getArchetype(set + kVolleyOne);
        ASSERT_TRUE(one && one->getProperty(kGameText, text) && text.isStringValue());
        EXPECT_FALSE(std::regex_search(text.getValueAsString(), pluralOfOne)) << text.getValueAsString();

        Archetype* two = ArchetypeDB::instance().getArchetype(set + kVolleyTwo);
        ActionList plays;
        ASSERT_NE(two, nullptr);
        two->getPlayActions(plays);
        ASSERT_FALSE(plays.empty());
        ExpressionTreeNode* volley = plays.front()->getRuleSet()->getExpressionTree();
        ASSERT_TRUE(volley && volley->getNodeKeyMap().contains(kTargetTextKey));
        const std::string prompt = volley->getNodeKeyMap().at(kTargetTextKey)->getValueAsString();
        const std::string lastShot = MultiActionState::substituteNumberToken(prompt, 1);
        EXPECT_NE(lastShot, prompt) << "the prompt counts the shots left";
        EXPECT_FALSE(std::regex_search(lastShot, pluralOfOne)) << lastShot;
    }
}

// Message texts, the map, the artists of every card and the lists.
TEST_F(BundledDataTest, TheMessagesMapArtistsAndListsReadBack)
{
    for (const int32_t message : {10017, 10084, 10089, 10096, 10099})
        EXPECT_FALSE(MessageDB::instance().getMessage(message).empty()) << message;

    const Map* map = VXMapDB::instance().getMap(RulesContent::kMapID);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getPlayers(), 2);
    EXPECT_EQ(map->getStatus(), 1);

    ArtistNames artists;
    ASSERT_TRUE(loadArtistNames(artists));
    for (const int32_t archetypeID : RulesContent::deckCards(RulesContent::kHumanRace)) {
        const int32_t artist = integerOf(ArchetypeDB::instance().getArchetype(archetypeID), RulesContent::kArtCreditKey);
        EXPECT_TRUE(artists.contains(artist)) << archetypeID;
    }

    for (const char* file : {"data/ban.dat", "data/restrict.dat"}) {
        FormatArchetypeLists lists;
        EXPECT_TRUE(lists.load(dataPath(file))) << file;
    }
    EXPECT_EQ(mLogs.read("hv_error.log"), "");
}

// The campaign names the first match's store, which holds both decks and
// the start-of-game rule; practice brings the computer's deck only.
TEST_F(BundledDataTest, TheCampaignAndItsScenarioStoresReadBack)
{
    VXCampaignTree campaigns;
    ASSERT_TRUE(campaigns.load());
    const VXCampaignScenario* first = campaigns.getScenario(RulesContent::kCampaignID, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(campaigns.getCampaign(RulesContent::kCampaignID)->getAccountKey(), RulesContent::kCampaignAccountKey);

    VXTutorialDB match;
    match.setName(first->getMainControllerScript());
    ASSERT_NE(match.getScenarioProperties(), nullptr);
    const auto* human = dynamic_cast<const VXDeck*>(match.getFirstDeck());
    const auto* computer = dynamic_cast<const VXDeck*>(match.getSecondDeck());
    ASSERT_NE(human, nullptr);
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(human->getRace(), RulesContent::kHumanRace);
    EXPECT_EQ(computer->getRace(), RulesContent::kComputerRace);
    EXPECT_EQ(human->getCards().size(), static_cast<size_t>(RulesContent::kDeckCardsPerRace));
    EXPECT_NE(match.getRuleSet(1), nullptr) << "the start-of-game rule";
    EXPECT_FALSE(match.getScenarioProperties()->hasProperty(158)) << "no tutorial script";

    VXTutorialDB practice;
    practice.setName(RulesContent::kPracticeScenario);
    EXPECT_EQ(practice.getFirstDeck(), nullptr);
    EXPECT_NE(practice.getSecondDeck(), nullptr);
}

namespace {

std::string numberWord(int32_t number)
{
    const char* words[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    return number >= 0 && number < 10 ? words[number] : std::to_string(number);
}

// The destiny behind the leader's that loses a match, as "30 destiny".
std::string destinyBehindLeader()
{
    const Archetype* holder = ArchetypeDB::instance().getArchetype(VXPlayer::kHolderArchetypeID);
    return std::to_string(integerOf(holder, RulesContent::kGoalDestinyKey)) + " destiny";
}

std::string fileText(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

std::string titleOf(int32_t archetypeID)
{
    const Archetype* card = ArchetypeDB::instance().getArchetype(archetypeID);
    ValueData title;
    return card && card->getProperty(Card::kTitleKey, title) && title.isStringValue() ? title.getValueAsString()
                                                                                    : std::string();
}

// The title of the system a planet of the bundled map bears in the match,
// a home world's as the race of its first holder names it.
std::string systemTitle(const MapPlanet& planet)
{
    const int32_t race = planet.getPlanetController() == 1 ? RulesContent::kHumanRace : RulesContent::kComputerRace;
    return titleOf(planet.getSystemArchetypeID(race, nullptr));
}

// Where the council's voters must stand: "only units at Vexhall vote", the
// council's system named as the bundled map's.
std::string whereVotersStand()
{
    const Map* map = VXMapDB::instance().getMap(RulesContent::kMapID);
    if (!map)
        return "no map";
    std::string council = "no council system";
    for (const auto& [key, planet] : map->getPlanets()) {
        if (planet->getType(nullptr) == MapPlanet::kCouncilLocation)
            council = systemTitle(*planet);
    }
    return "only units at " + council + " vote";
}

} // namespace

// The first scenario's prologue says how its match is won and lost, with
// the limits the bundled rules set: the home worlds of both sides, the
// destiny behind the leader that loses, the power plays that win, the
// council's turns and the system where its voters must stand, and that both
// sides start with a citizen there, level in influence, and no ship; the
// campaign's and the scenario's texts name the ways to win too.
TEST_F(BundledDataTest, TheFirstPrologueTellsHowTheMatchIsWonAndLost)
{
    VXCampaignTree campaigns;
    ASSERT_TRUE(campaigns.load());
    const VXCampaignScenario* first = campaigns.getScenario(RulesContent::kCampaignID, 1);
    ASSERT_NE(first, nullptr);
    const std::string& prologue = first->getPrologue();
    const std::string destinyLimit = destinyBehindLeader();
    const std::string powerPlays =
        numberWord(integerOf(ArchetypeDB::instance().getArchetype(VXPlayer::kHolderArchetypeID),
                             RulesContent::kPowerGoalKey))
        + " times";
    std::string titles[2];
    for (const auto& [index, homeWorld] : {std::pair{0, 100000604}, std::pair{1, 100000597}}) {
        ValueData title;
        ASSERT_TRUE(ArchetypeDB::instance().getArchetype(homeWorld)->getProperty(Card::kTitleKey, title));
        titles[index] = title.getValueAsString();
    }
    // Each side starts with one citizen at the council's system: the sides
    // stand level there at its influence.
    const VXPlayer anyPlayer;
    const int32_t citizenInfluence = integerOf(
        ArchetypeDB::instance().getArchetype(anyPlayer.getCitizenArchetypeID(RulesContent::kHumanRace)),
        VXCard::kInfluenceKey);
    EXPECT_EQ(citizenInfluence,
              integerOf(ArchetypeDB::instance().getArchetype(anyPlayer.getCitizenArchetypeID(RulesContent::kComputerRace)),
                        VXCard::kInfluenceKey));
    const std::string level = "both sides start level there at " + std::to_string(citizenInfluence) + " influence";
    // Each part the data's description says the prologue tells: how a
    // system is taken, what the star shows, when the council votes and what
    // its other categories grant, what a blockade yields, the click and F10.
    for (const std::string& told :
         {std::string("Military victory"), std::string("Cultural victory"), std::string("Political victory"), titles[0],
          titles[1], destinyLimit, powerPlays, std::string("more influence there"),
          std::string("the star on your panel shows your lead or gap"), std::string("every sixth turn"),
          std::string("from turn 6 on"), std::string("Alien Support (destiny)"),
          std::string("Peacekeepers (cruisers at Vexhall)"), std::string("a blockaded one half of it, rounded down"),
          std::string("A click takes a card shown big away"), std::string("F10, once the phase"), std::string("Help"),
          whereVotersStand(), std::string("You and the Androids each have a citizen at Vexhall"), level,
          std::string("no ship stands there yet")})
        EXPECT_NE(prologue.find(told), std::string::npos) << "the prologue does not tell " << told;
    for (const std::string& text : {first->getDescription(), campaigns.getCampaign(RulesContent::kCampaignID)->getDescription()})
        EXPECT_NE(text.find("destiny"), std::string::npos) << text;
}

// The help page the Help tab opens is in the data, as the builder writes
// it: how the match is won, the council, a turn's phases, the cards and
// their costs, fleets, and the board's keys, among them those that hurry a
// turn.
TEST_F(BundledDataTest, TheHelpPageIsBundledAndTellsHowToPlay)
{
    const std::string page = fileText(dataPath(HVLaunchService::kHelpPagePath));
    ASSERT_FALSE(page.empty()) << "no help page at " << HVLaunchService::kHelpPagePath;
    EXPECT_EQ(page, HelpPage::html());
    // The page's words, every run of blanks and line breaks one blank.
    const std::string words = QString::fromStdString(page).simplified().toStdString();
    const std::string destinyLimit = destinyBehindLeader();
    // Each part the data's description says the page tells.
    for (const char* told :
         {"<h2>Winning and losing</h2>", "<h2>The council</h2>", "<h2>A turn, phase by phase</h2>",
          "<h2>Cards and their costs</h2>", "<h2>Techs</h2>", "<h2>Units, fleets and moves</h2>",
          "<h2>What else the board shows</h2>", "<dt>The dots on the lanes</dt>", "<dt>The black hole</dt>",
          "<dt>The colours of the systems</dt>", "<dt>The column of small cards at the map's right edge</dt>",
          "<dt>The panel under a portrait</dt>", "<dt>The buttons at the map's right edge</dt>",
          "Point at a system's name",
          "<h2>Keys and hurrying a turn</h2>", "<kbd>F9</kbd>", "<kbd>F10</kbd>", "A click on a card shown big",
          "<h2>Leaving a match</h2>", "\"1st\""})
        EXPECT_NE(words.find(told), std::string::npos) << told;
    EXPECT_NE(words.find(destinyLimit), std::string::npos) << destinyLimit;
    EXPECT_NE(words.find(whereVotersStand()), std::string::npos) << whereVotersStand();
}

namespace {

// The page's entry under the heading ("<dt>Production</dt>"), from the
// heading to the end of its text.
std::string entryOf(const std::string& words, const std::string& heading)
{
    const size_t start = words.find("<dt>" + heading + "</dt>");
    const size_t end = start == std::string::npos ? start : words.find("</dd>", start);
    return end == std::string::npos ? std::string() : words.substr(start, end - start);
}

// How the page names the planets of a kind: a home world by its own title,
// others by their number and kind ("two industrial worlds"), a single one
// by its title.
std::vector<std::string> namesOf(const std::vector<const MapPlanet*>& planets)
{
    std::vector<std::string> names;
    if (planets.empty())
        return names;
    if (planets.size() == 1 || planets.front()->getType(nullptr) == MapPlanet::kHomeWorld) {
        for (const MapPlanet* planet : planets)
            names.push_back(systemTitle(*planet));
        return names;
    }
    const QString kind = QString::fromStdString(systemTitle(*planets.front())).toLower() + "s";
    names.push_back(numberWord(static_cast<int32_t>(planets.size())) + " " + kind.toStdString());
    return names;
}

} // namespace

// The help page's lists agree with the bundled content: its production
// entry names the systems of the bundled map that produce and build (those
// the rules make industrial: the home worlds and the industrial worlds)
// and, after them, those that do neither, each in its own list and not in
// the other; the build panel's units are named
// with the costs the bundled systems charge, the bomber's at war.
TEST_F(BundledDataTest, TheHelpPagesListsAgreeWithTheBundledMapAndUnits)
{
    const std::string words = QString::fromStdString(HelpPage::html()).simplified().toStdString();
    const Map* map = VXMapDB::instance().getMap(RulesContent::kMapID);
    ASSERT_NE(map, nullptr);
    std::map<int32_t, std::vector<const MapPlanet*>> producing;
    std::map<int32_t, std::vector<const MapPlanet*>> idle;
    for (const auto& [key, planet] : map->getPlanets()) {
        auto& kinds = planet->getDisplayType(nullptr) == VXCard::kIndustrialSystem ? producing : idle;
        kinds[planet->getType(nullptr)].push_back(planet.get());
    }
    ASSERT_EQ(producing.size(), 2u) << "home and industrial worlds";
    // "... produce and build: <producers>. <the others> neither produce nor build ..."
    const std::string production = entryOf(words, "Production");
    const size_t listed = production.find("produce and build:");
    const size_t neither = production.find(" neither produce nor build");
    ASSERT_TRUE(listed != std::string::npos && neither != std::string::npos && listed < neither) << production;
    const std::string producers = production.substr(listed, production.find('.', listed) - listed);
    const size_t others = production.rfind(". ", neither);
    const std::string idlers = production.substr(others, neither - others);
    for (const auto& [kinds, sentence, other] :
         {std::tuple{&producing, &producers, &idlers}, std::tuple{&idle, &idlers, &producers}}) {
        for (const auto& [kind, planets] : *kinds) {
            for (const std::string& name : namesOf(planets)) {
                EXPECT_NE(sentence->find(name), std::string::npos) << name << " in: " << *sentence;
                EXPECT_EQ(other->find(name), std::string::npos) << name << " not in: " << *other;
            }
        }
    }

    // The units a system's panel builds, by the key of their cost on the
    // bundled system; the bomber only at war.
    const struct {
        int32_t unitClass;
        int32_t costKey;
        bool atWar;
    } buildable[] = {{20027, 20720, false}, {20031, 20721, false}, {20032, 20722, false}, {20034, 20723, true}};
    const Archetype* system = ArchetypeDB::instance().getArchetype(100000020);
    const size_t war = words.find("and at war bomber");
    ASSERT_NE(war, std::string::npos);
    for (const auto& unit : buildable) {
        std::vector<Archetype*> found;
        ValueData unitClass;
        unitClass.setInteger(unit.unitClass);
        ArchetypeDB::instance().findByProperty(105, &unitClass, found);
        ASSERT_FALSE(found.empty()) << unit.unitClass;
        std::string name = titleOf(found.front()->getArchetypeID());
        name = QString::fromStdString(name.substr(name.find(' ') + 1)).toLower().toStdString();
        const size_t told = words.find(name + " " + std::to_string(integerOf(system, unit.costKey)));
        ASSERT_NE(told, std::string::npos) << name;
        EXPECT_EQ(told > war, unit.atWar) << name;
    }
}

// The help page tells what a planet's colour shows of its system: each
// colour it gives a kind of system, or a system of its own, is the colour
// the bundled picture of that system is drawn in, as the board loads it.
TEST_F(BundledDataTest, TheColoursTheHelpPageGivesTheSystemsAreThoseOfTheirPictures)
{
    testApplication();
    for (const auto& [store, kind] : ContentPictures::stores())
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB(QString::fromStdString(store), kind)) << store;
    const std::string words = QString::fromStdString(HelpPage::html()).simplified().toStdString();
    const std::string colours = entryOf(words, "The colours of the systems");
    ASSERT_FALSE(colours.empty());
    constexpr int kRed = 0;
    constexpr int kGreen = 120;
    constexpr int kBlue = 220;
    const struct {
        const char* told;
        const char* picture;
        int hue;
    } systems[] = {
        {"the two industrial worlds are green", "industrial_world", kGreen},
        {"the two artifact worlds blue", "artifact_world", kBlue},
        {"Homerock and Vexhall red", "homerock", kRed},
        {"Homerock and Vexhall red", "vex_hall", kRed},
        {"Kryndor green", "kryndor", kGreen},
    };
    for (const auto& system : systems) {
        SCOPED_TRACE(system.picture);
        EXPECT_NE(colours.find(system.told), std::string::npos) << colours;
        QImage picture;
        ASSERT_TRUE(HVPaintUtils::getImage(system.picture, HVPixmapFactory::kGeneralImage, picture));
        const QColor middle = picture.pixelColor(picture.rect().center());
        const int apart = std::abs(middle.hsvHue() - system.hue) % 360;
        EXPECT_LE(std::min(apart, 360 - apart), 40) << "hue " << middle.hsvHue();
    }
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
}

// The line a destiny gain or loss posts says whose destiny it was, by how
// much and where it came from, as the command fills it: the amount signed
// with its blank, the player as the actor, the card it came from as the
// title.
TEST_F(BundledDataTest, TheDestinyLineNamesWhoseDestinyAndWhence)
{
    Message message;
    message.setMessageID(10084);
    const struct {
        const char* amount;
        const char* source;
        const char* line;
    } cases[] = {
        {"+1 ", "Homerock", "Vudezu: +1 destiny from Homerock."},
        {"-2 ", "Crystal Prophecy II", "Vudezu: -2 destiny from Crystal Prophecy II."},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(message.getText({{"#destiny#", entry.amount}, {"#actor#", "Vudezu"}, {"#title#", entry.source}}),
                  entry.line);
}

// Every key of both name tables has its value in the tuning record.
TEST_F(BundledDataTest, TheTuningRecordHoldsEveryNamedKey)
{
    std::map<std::string, int32_t> names;
    VXAIValueKeys::fillIntKeyNames(names);
    VXAIValueKeys::fillFloatKeyNames(names);
    VXAIController seat;
    seat.loadValues(VXAIController::kValuesRecordName);
    for (const auto& [name, key] : names) {
        EXPECT_TRUE(seat.hasProperty(key)) << name;
        EXPECT_EQ(seat.getIntValue(key), ContentBuilder::tuningValue(key)) << name;
    }
    EXPECT_EQ(mLogs.read("hv_error.log").find("couldn't get"), std::string::npos);
}

// Every picture of the table loads through the paint utilities from the
// store the start-up registers, at its size; a unit's picture shows its
// figure in its race's colour.
TEST_F(BundledDataTest, EveryPictureOfTheTableLoads)
{
    testApplication();
    for (const auto& [store, kind] : ContentPictures::stores())
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB(QString::fromStdString(store), kind)) << store;
    const std::map<std::string, int> kinds(ContentPictures::stores().begin(), ContentPictures::stores().end());
    std::set<std::pair<std::string, std::string>> named;
    for (const ContentPictures::Entry& entry : ContentPictures::table()) {
        EXPECT_TRUE(named.emplace(entry.store, entry.name).second) << "twice in the table: " << entry.name;
        QPixmap pixmap;
        EXPECT_TRUE(HVPaintUtils::loadPixmapForSkin(QString::fromStdString(entry.name), kinds.at(entry.store), pixmap,
                                                    "_VXDefault"))
            << entry.store << " " << entry.name;
        EXPECT_EQ(pixmap.size(), entry.size) << entry.name;
    }
    QImage silica;
    QImage android;
    ASSERT_TRUE(HVPaintUtils::getImage("101000001", HVPixmapFactory::kCardImage, silica));
    ASSERT_TRUE(HVPaintUtils::getImage("101000007", HVPixmapFactory::kCardImage, android));
    // The first card of each race is its Platform: the station's hub in the
    // middle, in the race's colour.
    EXPECT_EQ(silica.pixelColor(80, 112), QColor("#C8A35A"));
    EXPECT_EQ(android.pixelColor(80, 112), QColor("#5AA0C8"));
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
}

// A frame's nine pieces tiled into one panel show the rim only around the
// whole: inside, every pixel is the middle's. The five techs' icons are
// each their own picture, and the research dialog's pictures differ too.
TEST_F(BundledDataTest, FramesTileIntoOneRimAndTheTechsLookApart)
{
    testApplication();
    std::map<std::string, std::map<std::string, QImage>> stores = ContentPictures::draw();
    const std::map<std::string, QImage>& skin = stores.at("_VXDefault");
    const char* places[3][3] = {{"ul", "top", "ur"}, {"left", "fill", "right"}, {"ll", "bottom", "lr"}};
    const QSize piece = skin.at("border_fill").size();
    QImage panel(piece * 6, QImage::Format_ARGB32);
    panel.fill(Qt::transparent);
    {
        QPainter painter(&panel);
        for (int row = 0; row < 6; ++row) {
            for (int column = 0; column < 6; ++column) {
                const int r = row == 0 ? 0 : row == 5 ? 2 : 1;
                const int c = column == 0 ? 0 : column == 5 ? 2 : 1;
                painter.drawImage(column * piece.width(), row * piece.height(),
                                  skin.at(std::string("border_") + places[r][c]));
            }
        }
    }
    const QColor middle = skin.at("border_fill").pixelColor(piece.width() / 2, piece.height() / 2);
    int seams = 0;
    for (int y = piece.height(); y < panel.height() - piece.height(); ++y)
        for (int x = piece.width(); x < panel.width() - piece.width(); ++x)
            seams += panel.pixelColor(x, y) != middle;
    EXPECT_EQ(seams, 0);
    EXPECT_NE(panel.pixelColor(piece.width() * 3, 0), middle) << "the rim along the top";
    EXPECT_EQ(panel.pixelColor(0, 0).alpha(), 0) << "a rounded corner";

    const std::map<std::string, QImage>& general = stores.at("demoimages");
    const std::map<std::string, QImage>& cards = stores.at("cards");
    const char* techs[] = {"order", "mind", "life", "cyber", "entropy"};
    const char* research[] = {"100000170", "100000156", "100000144", "100000072", "100000092"};
    for (int first = 0; first < 5; ++first) {
        for (int second = first + 1; second < 5; ++second) {
            EXPECT_NE(general.at(std::string("tech_") + techs[first]), general.at(std::string("tech_") + techs[second]))
                << techs[first] << " " << techs[second];
            EXPECT_NE(cards.at(std::string("small_") + research[first]),
                      cards.at(std::string("small_") + research[second]));
        }
    }
    EXPECT_NE(general.at("increase"), general.at("decrease"));
    EXPECT_NE(general.at("leftbutton"), general.at("rightbutton"));
}

namespace {

// The contrast of two colours as the accessibility guidelines measure it:
// from 1 (alike) to 21 (black and white).
double contrast(const QColor& one, const QColor& other)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double lighter = std::max(luminance(one), luminance(other));
    const double darker = std::min(luminance(one), luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

} // namespace

// A name written in a seat's colour, the computer's red and the third
// seat's purple too, reads on the fields it is written on: a system's
// title on the map and the name along the top of a player's panel, in
// each of the panel's faces.
TEST_F(BundledDataTest, NamesInASeatsColourStandOutOnTheirFields)
{
    testApplication();
    const std::map<std::string, std::map<std::string, QImage>> stores = ContentPictures::draw();
    const std::map<std::string, QImage>& general = stores.at("demoimages");
    const struct {
        const char* name;
        QRect field;
    } fields[] = {
        {"system_title_middle", QRect(0, 3, 12, 18)},
        {"avatar_cavity", QRect(20, 3, 90, 12)},
        {"avatar_cavity_over", QRect(20, 3, 90, 12)},
        {"avatar_cavity_down", QRect(20, 3, 90, 12)},
    };
    // The seats' colours: green, red, purple and teal.
    const QColor seats[] = {Qt::green, Qt::red, QColor("#696BFF"), QColor("#18FFFF")};
    for (const auto& each : fields) {
        SCOPED_TRACE(each.name);
        const QImage& picture = general.at(each.name);
        ASSERT_TRUE(picture.rect().contains(each.field));
        double least = 21;
        for (int y = each.field.top(); y <= each.field.bottom(); ++y)
            for (int x = each.field.left(); x <= each.field.right(); ++x)
                for (const QColor& seat : seats)
                    least = std::min(least, contrast(seat, picture.pixelColor(x, y)));
        EXPECT_GE(least, 4.5);
    }
}

// A picture tiled along a panel, a bar or a scroll bar repeats without a
// seam: its first and last columns are alike where it is tiled across, its
// first and last rows where it is tiled down.
TEST_F(BundledDataTest, TiledPiecesRepeatWithoutASeam)
{
    testApplication();
    std::map<std::string, std::map<std::string, QImage>> stores = ContentPictures::draw();
    const struct {
        const char* store;
        const char* name;
        bool across;
        bool down;
    } cases[] = {
        {"_VXDefault", "tt_fill", true, true},           {"_VXDefault", "stretch_panel_fill", true, true},
        {"_VXDefault", "scrollbar_middle", false, true}, {"_VXDefault", "scrollbar_slider_middle", false, true},
        {"_VXDefault", "stretch_panel_t", true, false},  {"_VXDefault", "stretch_panel_b", true, false},
        {"_VXDefault", "trim_tjunction_left", false, true}, {"demoimages", "blueframe_war_peace_stretch", true, false},
        {"demoimages", "mask_50", true, true},           {"demoimages", "bar_homerock", true, true},
        {"demoimages", "bar_galaxy", true, true},        {"demoimages", "bar_black_hole", true, true},
    };
    for (const auto& tiled : cases) {
        SCOPED_TRACE(tiled.name);
        const QImage& picture = stores.at(tiled.store).at(tiled.name);
        ASSERT_FALSE(picture.isNull());
        const int w = picture.width();
        const int h = picture.height();
        int seams = 0;
        for (int y = 0; tiled.across && y < h; ++y)
            seams += picture.pixel(0, y) != picture.pixel(w - 1, y);
        for (int x = 0; tiled.down && x < w; ++x)
            seams += picture.pixel(x, 0) != picture.pixel(x, h - 1);
        EXPECT_EQ(seams, 0);
    }
}

namespace {

// The median of each channel along a line of the picture's pixels: the
// field's colour there, whatever stars lie on it.
QColor medianColour(const QImage& picture, const QPoint& from, const QPoint& step, int count)
{
    std::vector<int> channels[3];
    for (int at = 0; at < count; ++at) {
        const QRgb pixel = picture.pixel(from + step * at);
        channels[0].push_back(qRed(pixel));
        channels[1].push_back(qGreen(pixel));
        channels[2].push_back(qBlue(pixel));
    }
    for (std::vector<int>& channel : channels)
        std::nth_element(channel.begin(), channel.begin() + count / 2, channel.end());
    return QColor(channels[0][count / 2], channels[1][count / 2], channels[2][count / 2]);
}

} // namespace

// The star fields the board and the hub tile behind their maps go on across
// each edge as they go on inside: the field's colour at one edge is that of
// the pixels beside it at the opposite edge.
TEST_F(BundledDataTest, TiledStarFieldsGoOnAcrossTheirEdges)
{
    testApplication();
    std::map<std::string, std::map<std::string, QImage>> stores = ContentPictures::draw();
    for (const char* name : {"tile_stars", "tile_stars2"}) {
        SCOPED_TRACE(name);
        const QImage& field = stores.at("demoimages").at(name);
        ASSERT_FALSE(field.isNull());
        const int w = field.width();
        const int h = field.height();
        const auto apart = [](const QColor& one, const QColor& other) {
            return std::max({std::abs(one.red() - other.red()), std::abs(one.green() - other.green()),
                             std::abs(one.blue() - other.blue())});
        };
        // Columns and rows beside each other inside the field differ as
        // little as the last and the first do, which meet when tiled.
        EXPECT_LE(apart(medianColour(field, {0, 0}, {0, 1}, h), medianColour(field, {w - 1, 0}, {0, 1}, h)), 2);
        EXPECT_LE(apart(medianColour(field, {0, 0}, {1, 0}, w), medianColour(field, {0, h - 1}, {1, 0}, w)), 2);
        // The field is no plain black: it has a glow to go on.
        EXPECT_GT(apart(medianColour(field, {w / 2, 0}, {0, 1}, h), QColor("#03040C")), 8);
    }
}

// The board's small buttons and marks, a unit's target marker too, each
// show their own symbol: none is another's picture or a blank panel.
TEST_F(BundledDataTest, TheBoardsMarksAndButtonsLookApart)
{
    testApplication();
    std::map<std::string, std::map<std::string, QImage>> stores = ContentPictures::draw();
    const std::map<std::string, QImage>& general = stores.at("demoimages");
    const char* marks[] = {"icon_war", "icon_peace", "avatar_destiny", "avatar_edge", "avatar_tiebreaker1",
                           "avatar_tiebreaker2", "avatar_tiebreaker3", "nomove", "target", "texttoggle_chat",
                           "texttoggle_log", "texttoggle_both"};
    // Panels of the same store without a symbol, at the marks' two sizes.
    const std::map<int, const QImage*> plain = {{16, &general.at("seat1_good")},
                                                {24, &general.at("matchbase_open")}};
    for (size_t first = 0; first < std::size(marks); ++first) {
        const QImage& one = general.at(marks[first]);
        ASSERT_EQ(plain.count(one.width()), 1u) << marks[first];
        EXPECT_NE(one, *plain.at(one.width())) << marks[first];
        for (size_t second = first + 1; second < std::size(marks); ++second)
            EXPECT_NE(one, general.at(marks[second])) << marks[first] << " " << marks[second];
    }
}

// A seat's selection ring and beam are in the seat's colour, each seat's
// apart: the ring clear inside, around what it selects, the beam a bolt
// along its length that fades out at its ends.
TEST_F(BundledDataTest, TheSeatsRingsAndBeamsAreTheirOwn)
{
    testApplication();
    std::map<std::string, std::map<std::string, QImage>> stores = ContentPictures::draw();
    const std::map<std::string, QImage>& general = stores.at("demoimages");
    const char* seats[] = {"green", "red", "purple", "teal", "white"};
    for (size_t first = 0; first < std::size(seats); ++first) {
        SCOPED_TRACE(seats[first]);
        const QImage& ring = general.at(std::string("map_selected_") + seats[first] + "_0000");
        const QImage& beam = general.at(std::string("laser_fire_") + seats[first]);
        EXPECT_EQ(ring.pixelColor(ring.width() / 2, ring.height() / 2).alpha(), 0);
        EXPECT_EQ(ring.pixelColor(5, ring.height() / 2).alpha(), 255);
        EXPECT_GT(beam.width(), 2 * beam.height());
        EXPECT_EQ(beam.pixelColor(beam.width() / 2, beam.height() / 2), QColor(Qt::white));
        EXPECT_LT(beam.pixelColor(0, beam.height() / 2).alpha(), 32);
        for (size_t second = first + 1; second < std::size(seats); ++second) {
            EXPECT_NE(ring, general.at(std::string("map_selected_") + seats[second] + "_0000")) << seats[second];
            EXPECT_NE(beam, general.at(std::string("laser_fire_") + seats[second])) << seats[second];
        }
    }
}

// The companion and the tech markers name their pictures (property 300),
// which the start menu registers for rich text and the portraits: each one
// is in the card store as the small picture of that name.
TEST_F(BundledDataTest, TheCardsThatNameTheirPicturesHaveItsSmallPicture)
{
    testApplication();
    std::map<std::string, std::map<std::string, QImage>> stores = ContentPictures::draw();
    const std::map<std::string, QImage>& cards = stores.at("cards");
    const struct {
        int32_t id;
        const char* picture;
    } cases[] = {{100000195, "human"},     {100001200, "100000170"}, {100001201, "100000156"},
                 {100001202, "100000144"}, {100001203, "100000072"}, {100001204, "100000092"}};
    for (const auto& named : cases) {
        const Archetype* card = ArchetypeDB::instance().getArchetype(named.id);
        ASSERT_NE(card, nullptr) << named.id;
        ValueData picture;
        ASSERT_TRUE(card->getProperty(300, picture)) << named.id;
        EXPECT_EQ(picture.getValueAsString(), named.picture);
        EXPECT_EQ(cards.count(std::string("small_") + named.picture), 1u) << named.picture;
    }
}

// Each family of a race's deck cards (the five strengths of one base name)
// shows a picture of its own: the five share it, and it differs from every
// other family's in a good part of its pixels, not in a shade alone.
TEST_F(BundledDataTest, EachDeckCardFamilyHasAPictureOfItsOwn)
{
    testApplication();
    for (const auto& [store, kind] : ContentPictures::stores())
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB(QString::fromStdString(store), kind)) << store;
    std::map<std::string, QImage> families;
    for (const int32_t race : {RulesContent::kHumanRace, RulesContent::kComputerRace}) {
        for (const int32_t card : RulesContent::deckCards(race)) {
            const Archetype* archetype = ArchetypeDB::instance().getArchetype(card);
            ASSERT_NE(archetype, nullptr) << card;
            ValueData titleValue;
            ASSERT_TRUE(archetype->getProperty(Archetype::kTitleKey, titleValue)) << card;
            const std::string title = titleValue.getValueAsString();
            const std::string family = title.substr(0, title.rfind(' '));
            QImage picture;
            ASSERT_TRUE(HVPaintUtils::getImage(QString::number(card), HVPixmapFactory::kCardImage, picture)) << title;
            const auto [first, added] = families.emplace(family, picture);
            EXPECT_TRUE(added || first->second == picture) << title << " differs from its family's picture";
        }
    }
    EXPECT_EQ(families.size(), 20u) << "ten families of each race";
    // Pixels whose colour differs by more than a shade between two pictures.
    const auto differing = [](const QImage& one, const QImage& other) {
        int count = 0;
        for (int y = 0; y < one.height(); ++y)
            for (int x = 0; x < one.width(); ++x) {
                const QColor a = one.pixelColor(x, y);
                const QColor b = other.pixelColor(x, y);
                count += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 60;
            }
        return count;
    };
    for (auto one = families.begin(); one != families.end(); ++one)
        for (auto other = std::next(one); other != families.end(); ++other) {
            ASSERT_EQ(one->second.size(), other->second.size());
            EXPECT_GE(differing(one->second, other->second), one->second.width() * one->second.height() / 20)
                << one->first << " and " << other->first;
        }
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
}

// Every sound name is an object of the sound store.
TEST_F(BundledDataTest, EverySoundNameIsStored)
{
    ODBHandle* store = odb_open(dataPath("odbs/sounds"));
    ASSERT_NE(store, nullptr);
    for (const std::string& name : ContentSounds::names()) {
        const int32_t id = odb_find(store, name);
        EXPECT_TRUE(id >= 0 && odb_exists(store, id)) << name;
    }
    odb_close(store, false);
}

// Writing the data again gives the same bytes as the build wrote.
TEST_F(BundledDataTest, ASecondWriteGivesTheSameBytes)
{
    testApplication();
    QTemporaryDir again;
    ASSERT_EQ(ContentBuilder().write(again.path().toStdString()), "");
    const std::map<QString, QByteArray> built = filesUnder(QString::fromStdString(kBundled));
    const std::map<QString, QByteArray> written = filesUnder(again.path() + "/");
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built.size(), written.size());
    for (const auto& [path, bytes] : built) {
        const auto found = written.find(path);
        EXPECT_TRUE(found != written.end() && found->second == bytes) << path.toStdString();
    }
}
