/*
 * Checks the computer seat's helpers, from printed names and tuning values to reach, routes and
 * the answers it sends the game. The tests place nodes, lanes and ships in the fixture's mGame,
 * call mSeat, then read back its stored values, the inputs it sent or its log text. Seat values
 * are kept under integer keys, so a test can plant a value, such as a threat map or a marker
 * number, and see how a later call uses it. Order matters where a call has a one-time effect: the
 * tuning record is stored before mode 1 is set, and takeInputs drains the inputs it returns.
 */
#include "aiseatfixture.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/all/mtrandom.h"
#include "common/all/mtrandomsource.h"
#include "common/all/streamelements.h"
#include "common/db/dirdbm.h"
#include "rules/controller/vxaivaluekeys.h"

#include "rules/game/vxfleet.h"

#include <QFile>

#include <functional>
#include <set>
#include <string>

using namespace VXAIValueKeys;

namespace {

using Inputs = std::vector<std::vector<int32_t>>;

// The search resumes one character past each hit, so overlapping matches count too: "aa" is found
// twice in "aaa". The log checks rely on the exact count to tell one report from two.
int32_t countOf(const std::string& text, const std::string& part)
{
    int32_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

// Values just past a known one are included, such as 20744 after 20743, to pin where each
// enumeration ends. The unknown name keeps its suffix for strategies, tasks and build choices but
// is bare for tech colours and power play options.
TEST(VXAINames, EachEnumerationPrintsItsNamesAndItsUnknownName)
{
    const struct {
        std::function<std::string(int32_t)> name;
        int32_t value;
        std::string expected;
    } cases[] = {
        {aiStrategyName, 1, "MilitaryStrategy"},
        {aiStrategyName, 3, "PoliticalStrategy"},
        {aiStrategyName, 7, "!Unknown!Strategy"},
        {aiSubStrategyName, 4, "MaintanenceDestinySubStrategy"},
        {aiSubStrategyName, 5, "!Unknown!SubStrategy"},
        {aiTaskTypeName, 20001, "ControlTask"},
        {aiTaskTypeName, 20005, "!Unknown!Task"},
        {aiTechColourName, 20004, "Cyber"},
        {aiTechColourName, 20001, "!Unknown!"},
        {aiPowerPlayOptionName, 6, "Council Intervention"},
        {aiPowerPlayOptionName, 12, "!Unknown!"},
        {aiBuildChoiceName, 20743, "Scout"},
        {aiBuildChoiceName, 20744, "!Unknown!BuildChoice"},
    };
    for (const auto& entry : cases)
        EXPECT_EQ(entry.name(entry.value), entry.expected) << entry.value;
}

TEST(VXAIValueKeyNames, TheTablesNameTheKeysButTheWantedFleetStrength)
{
    std::map<std::string, int32_t> ints;
    std::map<std::string, int32_t> floats;
    fillIntKeyNames(ints);
    fillFloatKeyNames(floats);
    // This sum counts names, while the set below counts distinct ids over both tables. With both
    // at 114, no id is shared, not even between an int name and a float name.
    EXPECT_EQ(ints.size() + floats.size(), 114u);
    std::set<int32_t> ids;
    for (const auto& table : {ints, floats}) {
        for (const auto& [name, id] : table)
            ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 114u) << "no id named twice";
    EXPECT_FALSE(ids.contains(kWantedFleetStrengthKey));
    // From 26001 to 26115 there are 115 numbers, so 114 distinct ids leave exactly one gap in the
    // range. A new key changes these counts and perhaps the ends.
    EXPECT_EQ(*ids.begin(), 26001);
    EXPECT_EQ(*ids.rbegin(), 26115);
    EXPECT_EQ(floats.at("kEnemyPresenceToGarrisonModKey"), 26112);
    EXPECT_EQ(ints.at("kMilitaryBiasKey"), 26001);
}

TEST_F(AISeatTest, DescribingAValueMapNamesTheCardsInKeyOrder)
{
    EXPECT_EQ(aiDescribeValueMap(&mGame, {}), "()");
    VXCard* node = addNode(0, VXCard::kIndustrialSystem);
    std::string name;
    node->getName(name);
    // The pair for -4 is given second but printed first, since the output follows the keys. No
    // card has that id, so its name becomes a question mark. The blank before the last bracket is
    // part of the expected text, while an empty map prints no blank.
    EXPECT_EQ(aiDescribeValueMap(&mGame, {{node->getElementID(), 7}, {-4, 2}}),
              "((?, 2) (" + name + ", 7) )");
    EXPECT_EQ(aiCardNameForLog(&mGame, node->getElementID()), "") << "the game has no seat tracing";
}

// The cut is toward zero on both sides: 1.239 becomes 123, and -1.999 becomes -199 rather than
// -200. Reading back divides by 100, so 1.239 returns as 1.23 and the lost digits stay lost.
TEST_F(AISeatTest, RealsAreStoredTimesAHundredTruncated)
{
    const struct {
        double value;
        int32_t stored;
    } cases[] = {{1.239, 123}, {-0.5, -50}, {0.75, 75}, {0.55, 55}, {-1.999, -199}};
    for (const auto& entry : cases) {
        mSeat.setFloatValue(kMilitaryRatioKey, entry.value);
        EXPECT_EQ(mSeat.getIntValue(kMilitaryRatioKey), entry.stored) << entry.value;
        EXPECT_DOUBLE_EQ(mSeat.getFloatValue(kMilitaryRatioKey), entry.stored / 100.0);
    }
    // A key that was never set reads as zero or as an empty map. A zero therefore doesn't prove a
    // key is absent, which is why other tests ask hasProperty.
    EXPECT_EQ(mSeat.getIntValue(kCohesionConstantKey), 0);
    EXPECT_EQ(mSeat.getFloatValue(kCultureRatioKey), 0.0);
    EXPECT_TRUE(mSeat.getMapValue(kAccessDataKey).empty());
}

TEST_F(AISeatTest, TheTuningRecordSetsOnlyNamedKeys)
{
    DirDBM store;
    ASSERT_TRUE(store.open(dataPath("data/ai"), ".dat"));
    BinaryStream stream;
    // Of the skipped ids, 26067 lies inside the range of named keys and the other two lie just
    // outside or well beyond it, so a plain range check in the loader would let 26067 through.
    writeElement(stream, IntIntMap{{26001, 25}, {26067, 9}, {26110, 75}, {26200, 4}, {26000, 3}});
    ASSERT_TRUE(store.store("ai-values", stream));

    mSeat.setAIMode(1);
    EXPECT_EQ(mSeat.getIntValue(kMilitaryBiasKey), 25);
    // The record holds reals already multiplied by 100, so 75 stands for 0.75 and must not be
    // scaled again on loading. The tuning text below holds them as written and is scaled.
    EXPECT_EQ(mSeat.getIntValue(26110), 75) << "a real as stored";
    for (const int32_t skipped : {26067, 26200, 26000})
        EXPECT_FALSE(mSeat.hasProperty(skipped)) << skipped;

    // Loaded once: a later change of the record is not seen.
    BinaryStream changed;
    writeElement(changed, IntIntMap{{26001, 40}});
    ASSERT_TRUE(store.store("ai-values", changed));
    // Leaving mode 1 and entering it again is the likeliest moment for a second load, so the old
    // 25 shows that the first load still counts after a mode change.
    mSeat.setAIMode(0);
    mSeat.setAIMode(1);
    EXPECT_EQ(mSeat.getIntValue(kMilitaryBiasKey), 25);
}

TEST_F(AISeatTest, NothingOfADamagedRecordIsUsed)
{
    DirDBM store;
    ASSERT_TRUE(store.open(dataPath("data/ai"), ".dat"));
    BinaryStream stream;
    writeElement(stream, IntIntMap{{26001, 25}, {26004, 30}});
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    ASSERT_TRUE(stream.getData(bytes, length));
    BinaryStream cut;
    // Dropping just the last byte leaves the start of the data as it was. A loader that set values
    // while reading could already have stored 26001 when it met the end, so the check on that
    // first key shows that nothing is applied early.
    cut.writeBytes(bytes, length - 1);
    ASSERT_TRUE(store.store("ai-values", cut));
    mSeat.loadValues("ai-values");
    EXPECT_FALSE(mSeat.hasProperty(kMilitaryBiasKey));
    EXPECT_NE(mLogs.read("hv_error.log").find("damaged"), std::string::npos);
}

TEST_F(AISeatTest, AMissingRecordIsReportedOnceAndOnlyModeOneLoads)
{
    // Mode 2 comes first, while no load has been tried, so the count of 0 can't be due to an
    // earlier report. The two mode 1 calls then show that a failed load is not tried and reported
    // again.
    mSeat.setAIMode(2);
    EXPECT_EQ(countOf(mLogs.read("hv_error.log"), "couldn't get ai-values"), 0);
    mSeat.setAIMode(1);
    mSeat.setAIMode(1);
    EXPECT_EQ(countOf(mLogs.read("hv_error.log"), "couldn't get ai-values"), 1);
    EXPECT_EQ(mSeat.getIntValue(kMilitaryBiasKey), 0);
    EXPECT_EQ(mSeat.getAIMode(), 1);
    EXPECT_TRUE(QFile::exists(QString::fromStdString(dataPath("data/ai"))));
}

TEST_F(AISeatTest, TuningTextNamesKeysBeforeATab)
{
    const std::string path = mData.path() + "/tuning.txt";
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Each line tries one rule of the format: name, tab, number, then optional words after a
    // second tab. Both lines for the military key must fail, the first for its blank and the last
    // for its case, or the key would hold 25 or 3.
    file.write("# kDestinyBiasKey\t11\n"
               "kMilitaryBiasKey 25\n"
               "kPoliticalBiasKey\t14\tsome words\n"
               "kWantedFleetAssetsModKey\t0.75\tthree quarters\n"
               "kRequiredFleetAssetsModKey\t-0.5\n"
               "kWantedFleetStrengthKey\t8\n"
               "kmilitarybiaskey\t3\n");
    // Closing writes out what QFile still buffers; without it the import could read a short or
    // empty file.
    file.close();
    mSeat.importValuesText(path);
    EXPECT_FALSE(mSeat.hasProperty(kDestinyBiasKey)) << "a comment";
    EXPECT_FALSE(mSeat.hasProperty(kMilitaryBiasKey)) << "a blank is no tab, and names match by case";
    EXPECT_EQ(mSeat.getIntValue(kPoliticalBiasKey), 14);
    EXPECT_EQ(mSeat.getIntValue(26111), 75);
    EXPECT_EQ(mSeat.getIntValue(26110), -50);
    // This key is in neither name table, so its well-formed line finds no key to set.
    EXPECT_FALSE(mSeat.hasProperty(kWantedFleetStrengthKey));

    // A file that can't be opened leaves the values from the earlier import in place.
    mSeat.importValuesText(mData.path() + "/none.txt");
    EXPECT_EQ(mSeat.getIntValue(kPoliticalBiasKey), 14);
}

TEST_F(AISeatTest, TheTraceWritesOnlyWhenSwitchedOn)
{
    // The match id forms part of the trace's file name, so it is set before anything is logged.
    mGame.setMatchID(31);
    const QString trace = QString::fromStdString(mData.path() + "/hv_ai_31.log");
    mSeat.aiLog("line %d", 1);
    EXPECT_FALSE(QFile::exists(trace));
    mSeat.setLogging(true);
    mSeat.aiLog("line %d", 2);
    mSeat.aiLog("line %d", 3);
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().toStdString(), "line 2\nline 3\n");
}

TEST_F(AISeatTest, TheLotteryDrawsOnlyAmongTicketsOfPositiveWeight)
{
    MTRandomSource* source = mGame.getRandomSource();
    // Taken before both the empty and the single-ticket lottery, so the later comparison covers
    // both. A needless draw would shift the game's random sequence for whatever draws next.
    const uint32_t draws = source->getDrawCount();
    EXPECT_EQ(mSeat.chooseWeighted({}), 0);
    IntIntMap tickets;
    mSeat.addWeightedChoice(9, 1, tickets);
    EXPECT_EQ(mSeat.chooseWeighted(tickets), 9);
    EXPECT_EQ(source->getDrawCount(), draws) << "one ticket needs no draw";

    IntIntMap weighted;
    mSeat.addWeightedChoice(4, 0, weighted);
    mSeat.addWeightedChoice(5, -3, weighted);
    mSeat.addWeightedChoice(6, 2, weighted);
    mSeat.addWeightedChoice(7, 1, weighted);
    // A choice of weight n takes n consecutive ticket numbers. Weights 0 and -3 take none, so 6
    // gets tickets 0 and 1, and 7 gets ticket 2. The numbering has no gaps, and 6 should win two
    // draws in three.
    EXPECT_EQ(weighted, (IntIntMap{{0, 6}, {1, 6}, {2, 7}}));
    std::set<int32_t> drawn;
    // With equally likely tickets, 40 draws miss the rarer 7 with a chance of (2/3)^40, under one
    // in ten million.
    for (int32_t draw = 0; draw < 40; ++draw)
        drawn.insert(mSeat.chooseWeighted(weighted));
    EXPECT_EQ(drawn, (std::set<int32_t>{6, 7}));
}

TEST_F(AISeatTest, ThreatCountsBuildPointsOfEnemyIndustryFromFour)
{
    // From 4 build points on, each counts four: 4 gives 16 and 5 gives 20, while 3 gives nothing.
    // A system owned by 0 counts like an enemy's; the seat's own system and an artifact system
    // don't. No lanes join the nodes, so earlier cases don't add to later ones.
    const struct {
        int32_t owner;
        int32_t systemType;
        int32_t buildPoints;
        int32_t threat;
    } cases[] = {
        {kAna, VXCard::kIndustrialSystem, 3, 0},
        {kAna, VXCard::kIndustrialSystem, 4, 16},
        {0, VXCard::kIndustrialSystem, 5, 20},
        {kComputer, VXCard::kIndustrialSystem, 5, 0},
        {kAna, VXCard::kArtifactSystem, 5, 0},
    };
    for (const auto& entry : cases) {
        VXCard* node = addNode(entry.owner, entry.systemType);
        node->setProperty(VXCard::kBuildPointsKey, integerValue(entry.buildPoints));
        EXPECT_EQ(mSeat.getThreatValue(node->getElementID()), entry.threat) << entry.buildPoints;
    }
}

// A row of nodes a lane of Distance 1 apart: a ship there is one turn away
// per node. The enemy's strength is the strongest other seat's, not the sum
// of them.
TEST_F(AISeatTest, ReachWeighsStrengthByTurnsAway)
{
    std::vector<VXCard*> row;
    for (int32_t node = 0; node < 5; ++node) {
        row.push_back(addNode(0, VXCard::kBarrenSystem));
        if (node > 0)
            lane(row[node - 1], row[node], 1);
    }
    addShip(kComputer, row[1], 8);  // one turn
    addShip(kComputer, row[3], 16); // three turns
    addShip(kAna, row[2], 12);      // two turns
    addShip(kAna, row[4], 40);      // four turns: out of reach
    addShip(3, row[3], 10);         // three turns, the neutral seat's: each seat is weighed alone
    const int32_t target = row[0]->getElementID();
    EXPECT_EQ(mSeat.getFriendlyStrengthWithin(target, 1), 8);
    EXPECT_EQ(mSeat.getFriendlyStrengthWithin(target, 3), 24);
    EXPECT_EQ(mSeat.getEnemyStrengthWithin(target, 1), 0);
    // Within three turns Ana has 12 and the neutral seat 10. The larger is taken, so the answer is
    // 12 and not 22.
    EXPECT_EQ(mSeat.getEnemyStrengthWithin(target, 3), 12);
    // Strength one turn away counts whole, two turns away half and three turns away a quarter.
    // Access is 8 + 0 + 4 = 12, and threat is 0 + 6 + 0 = 6.
    EXPECT_EQ(mSeat.getAccessValue(target), 8 + 0 / 2 + 16 / 4);
    EXPECT_EQ(mSeat.getThreatValue(target), 0 + 12 / 2 + 0 / 4);
    EXPECT_EQ(mSeat.getRouteLength(mSeat.getPathBetween(row[4]->getElementID(), target, -1)), 4);
    // Length 0 means already there and -1 means no route, so a caller must test for -1 before
    // treating a small length as near.
    EXPECT_EQ(mSeat.getRouteLength({target}), 0);
    EXPECT_EQ(mSeat.getRouteLength({}), -1);
    EXPECT_TRUE(mSeat.getPathBetween(-5, target, -1).empty());
}

TEST_F(AISeatTest, CardsInPlayAreListedOnceWhereTheyFirstAppear)
{
    VXCard* first = addNode(0, VXCard::kBarrenSystem);
    VXCard* second = addNode(kAna, VXCard::kBarrenSystem);
    mSeatTurn->setBoardListings(2);
    CardList listed;
    mGame.collectAllCards(listed);
    // Proves the setup: if the game listed the board once, the count of 1 below would pass without
    // any duplicate being removed.
    ASSERT_EQ(std::count(listed.begin(), listed.end(), first), 2) << "the game lists the board twice";
    const std::vector<VXCard*> cards = mSeat.getCardsInPlay();
    EXPECT_EQ(std::count(cards.begin(), cards.end(), first), 1);
    EXPECT_EQ(std::count(cards.begin(), cards.end(), second), 1);
    EXPECT_LT(std::find(cards.begin(), cards.end(), first), std::find(cards.begin(), cards.end(), second));
}

TEST_F(AISeatTest, APassiveSeatPressesDoneAndTakesTheFirstItem)
{
    mGame.setMatchID(32);
    mGame.setLoggingEnabled(true);
    mGame.setGeneralLogEnabled(true);
    mSeat.doPlanningPhase();
    mSeat.doListSelected(55, {7, 8});
    mSeat.doListSelected(56, {});
    mSeat.doVoterDrag();
    // An input starting with 0 is the press of Done, and one starting with 1 answers a list with
    // the list's id and the chosen item. The empty list still gets an answer, with 0 as its item,
    // so the game isn't left waiting.
    EXPECT_EQ(mGame.takeInputs(),
              (Inputs{{0, kComputer, 1}, {1, kComputer, 55, 7}, {1, kComputer, 56, 0}, {0, kComputer, 1}}))
        << "an empty list is answered with no item";
    EXPECT_FALSE(mSeat.hasProperty(kOverallFriendlyFleetStrengthKey)) << "no assessment";
    QFile log(QString::fromStdString(mData.path() + "/hv_general_32.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const std::string general = log.readAll().toStdString();
    size_t at = 0;
    for (const char* line : {"VXAIController::doPlanningPhase\n", "VXAIController::doListSelected  55 size:2\n",
                             "VXAIController::doListSelected  56 size:0\n", "VXAIController::doVoterDrag\n"}) {
        // Each search starts at the previous hit, so a line that is present but too early isn't
        // found.
        at = general.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << " in order in " << general;
    }

    mGame.setGameOver();
    mSeat.doPlanningPhase();
    EXPECT_TRUE(mGame.takeInputs().empty());
}

// The assessment stores the seat's fleet strength: a value written over it
// shows whether it ran again.
TEST_F(AISeatTest, ThePrePlanningRunsOncePerTurn)
{
    mSeat.setAIMode(2);
    addShip(kComputer, addNode(kComputer, VXCard::kIndustrialSystem), 4);
    setPhase(20028);
    mSeat.doListSelected(9, {3, 4});
    EXPECT_EQ(mSeat.getIntValue(kOverallFriendlyFleetStrengthKey), 4) << "a breakthrough choice runs it";
    EXPECT_TRUE(mSeat.hasProperty(kBasePlanetaryValuesKey));
    // A marker the assessment can't produce here, as the seat's one ship has strength 4. Reading
    // 999 later means no new run; reading 4 means one took place.
    mSeat.setIntValue(kOverallFriendlyFleetStrengthKey, 999);
    mSeat.doListSelected(9, {3, 4});
    setPhase(20030);
    mSeat.doPlanningPhase();
    EXPECT_EQ(mSeat.getIntValue(kOverallFriendlyFleetStrengthKey), 999) << "not again in the same turn";
    // The test changes no turn number. The first planning call used up the run made at the list
    // choice, so a second planning call counts as a new turn and assesses again.
    mSeat.doPlanningPhase();
    EXPECT_EQ(mSeat.getIntValue(kOverallFriendlyFleetStrengthKey), 4) << "the next turn runs it";
    EXPECT_EQ(mGame.takeInputs(), (Inputs{{1, kComputer, 9, 3}, {1, kComputer, 9, 3}, {0, kComputer, 1}, {0, kComputer, 1}}));

    // Outside the begin-turn phase a list choice runs nothing.
    mSeat.setIntValue(kOverallFriendlyFleetStrengthKey, 999);
    mSeat.doListSelected(9, {3});
    EXPECT_EQ(mSeat.getIntValue(kOverallFriendlyFleetStrengthKey), 999);
}

// A diamond of two routes from A to D, over B (lanes 1 + 1) and over C
// (lanes 1 + 1), and a short cut A-D of 5.
class AIRouteTest : public AISeatTest
{
protected:
    // The base set-up runs first because addNode and lane work on the game it prepares. Both
    // two-lane routes have length 2 against 5 for the short cut, so the direct lane wins only when
    // B and C are both ruled out.
    void SetUp() override
    {
        AISeatTest::SetUp();
        for (VXCard*& node : mNodes)
            node = addNode(0, VXCard::kBarrenSystem);
        lane(mNodes[0], mNodes[1], 1);
        lane(mNodes[0], mNodes[2], 1);
        lane(mNodes[1], mNodes[3], 1);
        lane(mNodes[2], mNodes[3], 1);
        lane(mNodes[0], mNodes[3], 5);
    }
    int32_t id(int32_t node) const { return mNodes[node]->getElementID(); }
    // Threat above access at the nodes.
    void threaten(std::initializer_list<int32_t> nodes)
    {
        // The map replaces the stored one, so each call forgets the nodes of the call before, and
        // an empty list makes every node safe again. A threat of 1 is enough because no access is
        // stored for these nodes.
        IntIntMap threat;
        for (const int32_t node : nodes)
            threat[id(node)] = 1;
        mSeat.setMapValue(kThreatDataKey, threat);
    }

    // A fleet of the computer's ship, at the location.
    VXFleet* fleetOf(VXCard* ship, VXCard* location)
    {
        auto* fleet = new VXFleet;
        fleet->setPlayerID(kComputer);
        fleet->addToGame(&mGame);
        fleet->addEntity(ship);
        // The fleet's location is set separately from its ship's, so callers pass the card on
        // which they placed the ship.
        fleet->setLocationID(location->getElementID());
        return fleet;
    }

    // Indexes 0 to 3 are A, B, C and D of the diamond.
    VXCard* mNodes[4] = {};
};

TEST_F(AIRouteTest, SafeRoutesOfTheLeastLengthAreDrawnAmong)
{
    EXPECT_EQ(mSeat.getPathOptions(id(2), id(2), -1), (std::vector<int32_t>{id(2)}));
    EXPECT_TRUE(mSeat.getPathOptions(-7, id(3), -1).empty());
    std::set<std::vector<int32_t>> drawn;
    // Each seed allows one pick, and a dozen of them are enough to see both equal routes.
    // Comparing the whole set also shows that the direct lane of 5 is never picked while a shorter
    // safe route exists.
    for (int32_t seed = 1; seed <= 12; ++seed) {
        mGame.seedRandomSource(seed);
        drawn.insert(mSeat.getPathOptions(id(0), id(3), -1));
    }
    EXPECT_EQ(drawn, (std::set<std::vector<int32_t>>{{id(0), id(1), id(3)}, {id(0), id(2), id(3)}}));

    threaten({1});
    EXPECT_EQ(mSeat.getPathOptions(id(0), id(3), -1), (std::vector<int32_t>{id(0), id(2), id(3)}));
    threaten({1, 2});
    EXPECT_EQ(mSeat.getPathOptions(id(0), id(3), -1), (std::vector<int32_t>{id(0), id(3)})) << "the long lane";
    threaten({3});
    EXPECT_TRUE(mSeat.getPathOptions(id(0), id(3), -1).empty()) << "the destination itself unsafe";
    threaten({});
    // The last argument limits the lanes of a route: 0 rules out even the direct lane, while the
    // -1 used above lets two-lane routes through.
    EXPECT_EQ(mSeat.getPathOptions(id(0), id(3), 0), (std::vector<int32_t>{})) << "no lane allowed";
}

// A map record may join every pair of systems, even twice. On such a map of
// 12 systems with lanes of 1 and a direct lane of 2 from the first to the
// second, the equal routes are the direct one and the ten over one other
// system, each as often as its lanes are listed (2 + 10 x 4): every one of
// them is drawn over the seeds, always with a single draw, and the search
// counts them rather than walking the millions of routes of up to 8 lanes.
TEST_F(AIRouteTest, OnAMapWhereEveryPairIsJoinedTwiceEqualRoutesAreDrawnWithOneDraw)
{
    constexpr int32_t kSystems = 12;
    std::vector<VXCard*> systems;
    for (int32_t system = 0; system < kSystems; ++system)
        systems.push_back(addNode(0, VXCard::kBarrenSystem));
    for (int32_t first = 0; first < kSystems; ++first) {
        for (int32_t second = first + 1; second < kSystems; ++second) {
            for (int32_t listed = 0; listed < 2; ++listed)
                lane(systems[first], systems[second], first == 0 && second == 1 ? 2 : 1);
        }
    }
    const int32_t from = systems[0]->getElementID();
    const int32_t to = systems[1]->getElementID();
    std::set<std::vector<int32_t>> drawn;
    // The direct route holds 2 of the 42 listed ways, about one in 21, so 200 seeds should meet it
    // nine or ten times. A dozen seeds, as in the test above, would often miss it.
    for (int32_t seed = 1; seed <= 200; ++seed) {
        mGame.seedRandomSource(seed);
        const std::vector<int32_t> route = mSeat.getPathOptions(from, to, -1);
        // Seeding starts the count afresh, so 1 is the number of draws for this route alone.
        EXPECT_EQ(mGame.getRandomSource()->getDrawCount(), 1u);
        ASSERT_FALSE(route.empty());
        EXPECT_EQ(mSeat.getRouteLength(route), 2);
        drawn.insert(route);
    }
    EXPECT_EQ(drawn.size(), 11u);
    EXPECT_TRUE(drawn.contains({from, to}));
}

TEST_F(AIRouteTest, AFleetsTimeFollowsItsRouteAtItsJumpFactor)
{
    VXCard* ship = addShip(kComputer, mNodes[0], 3);
    VXFleet* fleet = fleetOf(ship, mNodes[0]);
    EXPECT_EQ(mSeat.getFleetETA(fleet, id(0)), 0);
    EXPECT_EQ(mSeat.getFleetETA(fleet, id(3)), 2);
    ship->setProperty(VXCard::kJumpFactorKey, integerValue(2));
    // Each lane of 1 at factor 2 still costs a full turn, giving 1 + 1 = 2. Dividing the whole
    // length, 2 / 2, would give 1.
    EXPECT_EQ(mSeat.getFleetETA(fleet, id(3)), 2) << "each lane rounds up";
    ship->setProperty(VXCard::kJumpFactorKey, integerValue(0));
    EXPECT_EQ(mSeat.getFleetETA(fleet, id(3)), -1);
}

// A fleet under way on the lane of 5 from the first node to the fourth,
// 2 along it at the group's jump factor, goes on from the fourth node.
TEST_F(AIRouteTest, AFleetUnderWayAddsTheRestOfItsLane)
{
    const int32_t groupType = define(1, 66, {{Card::kCardTypeKey, integerValue(VXCard::kTravelGroupType)}});
    VXCard* group = addCard(kComputer, groupType, nullptr);
    group->setProperty(VXCard::kOriginKey, integerValue(id(0)));
    group->setProperty(VXCard::kDestinationKey, integerValue(id(3)));
    group->setProperty(VXCard::kDistanceKey, integerValue(2));
    VXFleet* fleet = fleetOf(addShip(kComputer, group, 3), group);
    // The rest of the current lane is rounded down, unlike whole lanes: (5 - 2) / 2 gives 1, and
    // the lane from the fourth node to the second adds 1, making 2. With a group factor of 0 that
    // first part is skipped, not divided, which leaves 1.
    const struct {
        int32_t groupJumpFactor;
        int32_t target;
        int32_t turns;
    } cases[] = {
        {2, 1, 2}, // a lane of 1 beyond the destination, and (5 - 2) / 2 of the lane
        {0, 1, 1}, // a group that does not move adds nothing
        {2, 3, 1}, // the destination itself
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.groupJumpFactor << " to " << testCase.target);
        // Just the group's factor changes between cases; the ship inside keeps its own.
        group->setProperty(VXCard::kJumpFactorKey, integerValue(testCase.groupJumpFactor));
        EXPECT_EQ(mSeat.getFleetETA(fleet, id(testCase.target)), testCase.turns);
    }
}
