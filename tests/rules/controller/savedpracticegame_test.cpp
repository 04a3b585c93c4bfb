/*
 * Saves practice matches to bytes with SavedPracticeGame, loads them back and checks what comes
 * out, both for whole files and for spoiled ones. A file is nine fields followed by the serialized
 * match, so the helpers build known fields and work out where each one ends, and the tests cut or
 * splice the bytes at those places. Loading also acts on state shared by the whole process, the
 * account registry and the current game. The tests therefore destroy the saved match before they
 * load, and clear the current game before a loaded match that succeeded goes away.
 */
#include "aiseatsmatchfixture.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "rules/controller/savedpracticegame.h"
#include "rules/game/vxcard.h"
#include "rules/property/map.h"
#include "rules/queuedcommands/queuedcommand_changeproduction.h"
#include "testsupport/loopbackmatch.h"
#include "testsupport/streambytes.h"

#include <string>
#include <vector>

namespace {

// The saved fields of the tests: every one set, the avatars as integers.
SavedPracticeGame savedFields()
{
    // The two seats get different names and avatars, so a mix-up between them on loading would
    // show. AWholeFileSetsBothAccountsAndTheComputer repeats "Ana", 12, "Gorx", 14 and the
    // scenario number 3 as literals, so a change here must be made there too.
    SavedPracticeGame saved;
    saved.mTime = 1750000000;
    saved.mAccountKey = VXMainController::kRebelProgressKey;
    saved.mScenarioNum = 3;
    saved.mAIType = 1;
    saved.mAIPID = VXMainController::kComputerPlayerID;
    saved.mPlayerName = "Ana";
    saved.mPlayerAvatar.setInteger(12);
    saved.mAIName = "Gorx";
    saved.mAIAvatar.setInteger(14);
    return saved;
}

// Where each of the nine fields ends in the bytes.
std::vector<size_t> fieldEnds(const SavedPracticeGame& saved)
{
    // The fields are written again here by hand, in the order the file holds them: five integers,
    // then name and avatar of the player, then of the computer. This order must stay in step with
    // save(), or the cuts and splices below land in the wrong field.
    BinaryStream stream;
    std::vector<size_t> ends;
    // The stream's length after a write is the offset just past that field, which is also where
    // the next one starts.
    const auto mark = [&] { ends.push_back(static_cast<size_t>(stream.getLength())); };
    for (const int32_t value : {saved.mTime, saved.mAccountKey, saved.mScenarioNum, saved.mAIType, saved.mAIPID}) {
        stream.writeInt(value);
        mark();
    }
    stream.writeString(saved.mPlayerName);
    mark();
    saved.mPlayerAvatar.convertComponentToData(stream);
    mark();
    stream.writeString(saved.mAIName);
    mark();
    saved.mAIAvatar.convertComponentToData(stream);
    mark();
    return ends;
}

} // namespace

// Fixture for the tests below. It adds to the base the search for lanes, a ready file of a fresh
// match, and a look at the human account's current name.
class SavedPracticeGameTest : public AISeatsMatchTest
{
protected:
    void TearDown() override
    {
        // The controller is stopped first, while what the base fixture set up still stands.
        VXMainController::stopRunningController();
        AISeatsMatchTest::TearDown();
    }
    // The match's jump lanes.
    static std::vector<VXCard*> lanesOf(VXMainController& match)
    {
        // The pointers belong to the match and die with it; tests that go on after the match is
        // destroyed keep element ids instead.
        std::vector<VXCard*> lanes;
        match.forEachPlayElement([&lanes](PlayElement* element) {
            auto* card = dynamic_cast<VXCard*>(element);
            if (card && card->getArchetypeID() == 100000023)
                lanes.push_back(card);
        });
        return lanes;
    }
    // The test's saved fields over a match just started; empty when either
    // fails.
    std::vector<uint8_t> savedFileOfNewMatch()
    {
        // The match lives only until the return, so the caller holds nothing but bytes. The check
        // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
        // value.
        std::unique_ptr<VXMainController> match = startMatch(true, [](VXMainController&) {});
        EXPECT_NE(match, nullptr);
        return match ? savedFields().save(*match) : std::vector<uint8_t>();
    }
    static std::string humanName()
    {
        const Account* account = AccountRegistry::instance()->find(VXMainController::kHumanAccountID);
        return account ? account->getName() : std::string();
    }
};

// A match saved mid-turn with the writer and loaded plays on to the end the
// uninterrupted match reaches: the same record, the same match.
TEST_F(SavedPracticeGameTest, ASavedMatchLoadsAndPlaysOnAsTheUninterruptedOne)
{
    // Both arrays are indexed by the loop's bool: 0 holds the uninterrupted run, 1 the saved and
    // loaded one.
    std::string records[2];
    std::vector<uint8_t> ends[2];
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved and loaded" : "uninterrupted");
        std::unique_ptr<VXMainController> match =
            startMatch(true, [](VXMainController& game) { game.getAIController()->setAIMode(1); });
        ASSERT_NE(match, nullptr);
        {
            // The inner block ends this seat before the match it was built on can be replaced; a
            // new seat is made below for whichever match plays on.
            HumanChairSeat seat(*match);
            ASSERT_TRUE(playUntilHumansOrders(*match, seat, kOrdersSavedTurn));
        }
        const auto* human = static_cast<VXPlayer*>(match->getPlayer(VXMainController::kHumanPlayerID));
        // Both runs make the same production change before the point of saving, so they differ
        // only in the save and load.
        ASSERT_TRUE(match->changeProduction(VXMainController::kHumanPlayerID, human->getHomePlanetID(),
                                            QueuedCommand_ChangeProduction::kBuildQueueScout, 1));
        VXMainController* played = match.get();
        if (saved) {
            SavedPracticeGame fields = SavedPracticeGame::fromGame(*match);
            EXPECT_EQ(fields.mAIType, 1);
            EXPECT_EQ(fields.mAIPID, VXMainController::kComputerPlayerID);
            // The name is set by hand and the account is renamed to "Someone" after saving, so
            // "Ana" can come back only from the file.
            fields.mPlayerName = "Ana";
            const std::vector<uint8_t> bytes = fields.save(*match);
            ASSERT_FALSE(bytes.empty());
            // The original goes before the load, so the loaded match cannot lean on any of its
            // objects.
            match.reset();
            AccountRegistry::instance()->findOrCreate(VXMainController::kHumanAccountID)->setName("Someone");
            std::string failure;
            played = SavedPracticeGame::load(bytes.data(), static_cast<int32_t>(bytes.size()), failure);
            ASSERT_NE(played, nullptr) << failure;
            // The loaded controller comes back as a raw pointer that the caller must own; from
            // here it is freed like the original.
            match.reset(played);
            played->setLoggingEnabled(true);
            EXPECT_EQ(Game::getCurrentGame(), played);
            EXPECT_EQ(played->getAIController()->getAIMode(), 1);
            EXPECT_EQ(humanName(), "Ana");
        }
        HumanChairSeat seat(*played);
        ASSERT_TRUE(playToTheEnd(*played, seat));
        // The record is taken in each pass, so the second run's does not follow on from the
        // first's. For the saved run it spans the play before the save and after the load.
        records[saved] = takeRecord(VXMainController::kMatchID);
        const std::unique_ptr<BinaryStream> end = played->convertComponentToData();
        ASSERT_NE(end, nullptr);
        ends[saved] = bytesOf(*end);
        // The current game is a plain global pointer, so it is cleared before the match is
        // destroyed at the end of the pass.
        Game::setCurrentGame(nullptr);
    }
    EXPECT_EQ(records[1], records[0]);
    // Compared this way, a failure reports where the bytes first differ instead of printing both
    // matches.
    EXPECT_EQ(LoopbackMatch::firstOtherByte(ends[0], ends[1]), LoopbackMatch::kSameBytes);
}

// A whole file gives both local accounts the names and avatars it holds,
// and the game its campaign progress and its computer's seat and mode.
TEST_F(SavedPracticeGameTest, AWholeFileSetsBothAccountsAndTheComputer)
{
    const std::vector<uint8_t> bytes = savedFileOfNewMatch();
    ASSERT_FALSE(bytes.empty());
    std::string failure;
    std::unique_ptr<VXMainController> loaded(
        SavedPracticeGame::load(bytes.data(), static_cast<int32_t>(bytes.size()), failure));
    ASSERT_NE(loaded, nullptr) << failure;
    const struct {
        int32_t account;
        const char* name;
        int32_t avatar;
    } accounts[] = {{VXMainController::kHumanAccountID, "Ana", 12}, {VXMainController::kComputerAccountID, "Gorx", 14}};
    for (const auto& each : accounts) {
        SCOPED_TRACE(each.name);
        const Account* account = AccountRegistry::instance()->find(each.account);
        ASSERT_NE(account, nullptr);
        EXPECT_EQ(account->getName(), each.name);
        ValueData avatar;
        ASSERT_TRUE(account->getSortValue(VXMainController::kAvatarKey, avatar));
        EXPECT_EQ(avatar.getValueAsInteger(), each.avatar);
    }
    // Progress key and value come from the fields mAccountKey and mScenarioNum, the computer's
    // seat and mode from mAIPID and mAIType.
    EXPECT_EQ(loaded->getCampaignProgressKey(), VXMainController::kRebelProgressKey);
    EXPECT_EQ(loaded->getCampaignProgressValue(), 3);
    EXPECT_EQ(loaded->getAIController()->getPlayerID(), VXMainController::kComputerPlayerID);
    EXPECT_EQ(loaded->getAIController()->getAIMode(), 1);
    Game::setCurrentGame(nullptr);
}

// Each of the nine fields cut short fails with its warning; another root
// class, a damaged match and a computer seat that is no other player fail
// as the game. None changes the accounts or leaves a game.
TEST_F(SavedPracticeGameTest, AFileThatFailsChangesNothing)
{
    const std::vector<uint8_t> whole = savedFileOfNewMatch();
    ASSERT_FALSE(whole.empty());
    // The names stand in the order of fieldEnds(), since one index picks both the cut and the
    // expected warning.
    const char* const names[] = {"time",       "accountKey",   "scenarioNum", "aiType",  "aiPID",
                                 "playerName", "playerAvatar", "aiName",      "aiAvatar"};
    const std::vector<size_t> ends = fieldEnds(savedFields());
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string failure;
    };
    std::vector<Case> cases;
    for (size_t field = 0; field < ends.size(); ++field) {
        const size_t start = field == 0 ? 0 : ends[field - 1];
        // The cut falls halfway between the field's start and its end: a field from 20 to 24 keeps
        // 22 bytes of the file. The fields before it stay whole, so the warning must name this
        // one.
        cases.push_back({std::string("cut in ") + names[field],
                         std::vector<uint8_t>(whole.begin(), whole.begin() + (start + ends[field]) / 2),
                         std::string("failed reading ") + names[field] + "."});
    }
    // Only the tail is lost, so all nine fields still read well and the failure has to come from
    // the match itself.
    cases.push_back({"cut in the match", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() - 40),
                     "failed loading game."});
    SavedPracticeGame noSeat = savedFields();
    noSeat.mAIPID = VXMainController::kHumanPlayerID;
    SavedPracticeGame nobody = savedFields();
    nobody.mAIPID = 9;
    for (const auto& [name, fields] : {std::pair{"the computer seat is the human's", noSeat},
                                       std::pair{"the computer seat is nobody's", nobody}}) {
        // Each case saves a fresh match with the altered fields, so the bytes are well formed and
        // only the seat number is wrong.
        std::unique_ptr<VXMainController> other = startMatch(true, [](VXMainController&) {});
        ASSERT_NE(other, nullptr);
        cases.push_back({name, fields.save(*other), "failed loading game."});
    }
    // The nine fields are kept and a valid serialized integer value follows where the match should
    // be, so the data reads but is not a controller.
    std::vector<uint8_t> otherClass(whole.begin(), whole.begin() + ends.back());
    const std::vector<uint8_t> avatar = [] {
        BinaryStream stream;
        integerValue(5).convertComponentToData(stream);
        return bytesOf(stream);
    }();
    otherClass.insert(otherClass.end(), avatar.begin(), avatar.end());
    cases.push_back({"another root class", otherClass, "failed loading game."});
    // An avatar of a class nobody knows fails before anything is made.
    std::vector<uint8_t> otherAvatar(whole.begin(), whole.begin() + ends[5]);
    const std::vector<uint8_t> scenario = [] {
        BinaryStream stream;
        stream.writeInt(987654);
        stream.writeInt(1);
        return bytesOf(stream);
    }();
    // ends[5] closes the player's name and ends[6] his avatar, so exactly the avatar's bytes are
    // swapped and the rest of the file follows unchanged.
    otherAvatar.insert(otherAvatar.end(), scenario.begin(), scenario.end());
    otherAvatar.insert(otherAvatar.end(), whole.begin() + ends[6], whole.end());
    cases.push_back({"an avatar of another class", otherAvatar, "failed reading playerAvatar."});
    // The name is set after the last match was started, so no set-up can overwrite it and any
    // change seen below comes from a load.
    AccountRegistry::instance()->findOrCreate(VXMainController::kHumanAccountID)->setName("Before");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::string failure;
        EXPECT_EQ(SavedPracticeGame::load(each.bytes.data(), static_cast<int32_t>(each.bytes.size()), failure),
                  nullptr);
        EXPECT_EQ(failure, each.failure);
        EXPECT_EQ(humanName(), "Before");
        // The cast also gives null when the current game is of another class, so this rules out
        // just a leftover main controller.
        EXPECT_EQ(dynamic_cast<VXMainController*>(Game::getCurrentGame()), nullptr);
    }
}

// Board positions and lane distances beyond any map are held on loading to
// what the galaxy building makes; the others stay as saved.
TEST_F(SavedPracticeGameTest, PositionsAndLanesBeyondTheMapAreHeldToItsBounds)
{
    std::unique_ptr<VXMainController> match = startMatch(true, [](VXMainController&) {});
    ASSERT_NE(match, nullptr);
    const std::vector<VXCard*> lanes = lanesOf(*match);
    ASSERT_GE(lanes.size(), 2U);
    // Ids are noted now because the card pointers end with the match; the loaded match is searched
    // by the same ids.
    const int32_t farLane = lanes[0]->getElementID();
    const int32_t keptLane = lanes[1]->getElementID();
    const int32_t keptDistance = lanes[1]->getIntegerProperty(VXCard::kDistanceKey);
    const int32_t farSystem = lanes[0]->getIntegerProperty(VXCard::kOriginKey);
    const int32_t otherSystem = lanes[0]->getIntegerProperty(VXCard::kDestinationKey);
    auto* system = dynamic_cast<VXCard*>(match->getPlayElement(farSystem));
    ASSERT_NE(system, nullptr);
    // Properties 4090 and 4091 are the system's board position, x and y. One is pushed past the
    // upper bound and the other past the lower, so both ends are tried.
    system->setProperty(4090, integerValue(INT32_MAX));
    system->setProperty(4091, integerValue(INT32_MIN));
    // Only the first lane's distance is spoiled; the second is the control that must come back
    // unchanged.
    lanes[0]->setProperty(VXCard::kDistanceKey, integerValue(INT32_MAX));
    const std::vector<uint8_t> bytes = savedFields().save(*match);
    ASSERT_FALSE(bytes.empty());
    match.reset();

    std::string failure;
    std::unique_ptr<VXMainController> loaded(
        SavedPracticeGame::load(bytes.data(), static_cast<int32_t>(bytes.size()), failure));
    ASSERT_NE(loaded, nullptr) << failure;
    const auto property = [&loaded](int32_t id, int32_t key) {
        return dynamic_cast<VXCard*>(loaded->getPlayElement(id))->getIntegerProperty(key);
    };
    EXPECT_EQ(property(farSystem, 4090), Map::boardX(Map::kMaxMapExtent));
    EXPECT_EQ(property(farSystem, 4091), Map::boardY(-Map::kMaxMapExtent));
    const int32_t held = property(farLane, VXCard::kDistanceKey);
    // The expected distance is worked out from the positions as loaded, so it holds only if the
    // lane is measured against the system's corrected place and not the saved one.
    EXPECT_EQ(held, Map::laneDistance(INT32_MAX, property(farSystem, 4090), property(farSystem, 4091),
                                      property(otherSystem, 4090), property(otherSystem, 4091)));
    // The lower limit keeps the test from passing on a distance that collapsed to something small.
    EXPECT_GT(held, 1000);
    EXPECT_LE(held, Map::longestLane());
    EXPECT_EQ(property(keptLane, VXCard::kDistanceKey), keptDistance);
}

// Lanes that together hold more waypoints than one lane across the whole
// board cost the board gigabytes: such a file is refused and says why.
TEST_F(SavedPracticeGameTest, LanesHoldingMoreWaypointsThanTheLongestLaneAreRefused)
{
    std::unique_ptr<VXMainController> match = startMatch(true, [](VXMainController&) {});
    ASSERT_NE(match, nullptr);
    const std::vector<VXCard*> lanes = lanesOf(*match);
    ASSERT_GE(lanes.size(), 2U);
    // The first lane runs across the whole board, and every lane is as long
    // as its systems allow.
    const std::pair<int32_t, int32_t> corners[] = {{INT32_MAX, INT32_MIN}, {INT32_MIN, INT32_MAX}};
    const int32_t ends[] = {lanes[0]->getIntegerProperty(VXCard::kOriginKey),
                            lanes[0]->getIntegerProperty(VXCard::kDestinationKey)};
    // One end gets the largest x and smallest y, the other the reverse, which puts them in
    // opposite corners.
    for (int end = 0; end < 2; ++end) {
        auto* system = dynamic_cast<VXCard*>(match->getPlayElement(ends[end]));
        ASSERT_NE(system, nullptr);
        system->setProperty(4090, integerValue(corners[end].first));
        system->setProperty(4091, integerValue(corners[end].second));
    }
    // The first lane alone can use up about the whole allowance, so the length of the others is
    // what takes the sum beyond it. That is why at least two lanes are required above.
    for (VXCard* lane : lanes)
        lane->setProperty(VXCard::kDistanceKey, integerValue(INT32_MAX));
    const std::vector<uint8_t> bytes = savedFields().save(*match);
    ASSERT_FALSE(bytes.empty());
    match.reset();

    std::string failure;
    // Unlike the single far lane of the test before, which is shortened and loads, too large a sum
    // is not trimmed: the load gives null and its own message.
    EXPECT_EQ(SavedPracticeGame::load(bytes.data(), static_cast<int32_t>(bytes.size()), failure), nullptr);
    EXPECT_EQ(failure, "its lanes hold more waypoints than a galaxy can.");
    EXPECT_EQ(dynamic_cast<VXMainController*>(Game::getCurrentGame()), nullptr);
}
