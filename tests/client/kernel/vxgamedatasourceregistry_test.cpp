/*
 * These tests drive the board's data source, mSource, in two ways: by direct calls to its create,
 * zoom and scroll methods, and by post(), which hands it a numbered display action with positional
 * arguments. Each test then reads the result back through the getters, the emitted signals or the
 * stored settings. An element id is the key to an object in the registry, and objects of different
 * kinds may share one. passedOn() returning false means that the data source consumed the action
 * itself.
 */
#include "boardfixture.h"

#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "common/widgets/hvpixmapsprite.h"
#include "testsupport/assertions.h"
#include "testsupport/messagecapture.h"

#include <cmath>
#include <limits>

namespace {

// Account entry shared by the zoom that gets saved and the zoom a new source starts with.
const QString kScaleKey = QStringLiteral("/playmat/scaleFactor");

// An object that takes itself out during its own advance.
class SelfRemovingObject : public VXPlaymatBase
{
public:
    using VXPlaymatBase::VXPlaymatBase;
    void advance() override
    {
        // Counted before the deletion, because no member may be touched after "delete this".
        ++mAdvances;
        if (mRemoveItself)
            delete this;
    }
    int mAdvances = 0;
    bool mRemoveItself = false;
};

class GameDataSourceRegistryTest : public BoardTest
{
};

} // namespace

TEST_F(GameDataSourceRegistryTest, LookupAsksPlayersFleetsSystemsLanesUnitsThenTheSummary)
{
    VXPlaymatFleet* fleet = mSource->createFleet(10, 1);
    EXPECT_EQ(mSource->getPlaymatElement(10), fleet);
    // Shares element id 10 with the fleet, so from here on the general lookup finds the player and
    // the fleet is hidden behind it.
    VXPlaymatPlayer* player = mSource->createPlayer(10, 2);
    EXPECT_EQ(mSource->getPlaymatElement(10), player);
    VXPlaymatNode* system = mSource->createStarSystem(11, 20003);
    mSource->createStarSystem(12, 20003);
    // Lane 11 shares its id with system 11. The general lookup returns the system, while
    // getJumpLane(11) still reaches the lane.
    VXPlaymatEdge* lane = mSource->createJumpLane(11, 11, 12, 1);
    EXPECT_EQ(mSource->getPlaymatElement(11), system);
    EXPECT_EQ(mSource->getPlaymatElement(13), nullptr);
    ASSERT_NE(mSource->getSummary(), nullptr);
    EXPECT_EQ(mSource->getPlaymatElement(-5), mSource->getSummary());
    EXPECT_EQ(mSource->getSummary()->getElementID(), -5);
    EXPECT_EQ(mSource->getJumpLane(11), lane);
    // This lookup goes by the player number, the second argument of createPlayer(), and not by
    // element id 10.
    EXPECT_EQ(mSource->getPlayerByPlayerID(2), player);
    EXPECT_EQ(mSource->getPlayerByPlayerID(1), nullptr);
    EXPECT_TRUE(mSource->hasJumpLane(11));
    EXPECT_FALSE(mSource->hasJumpLane(12));
    // The objects are the data source's children and know it.
    EXPECT_EQ(fleet->parent(), mSource.get());
    EXPECT_EQ(fleet->getDataSource(), mSource.get());
    EXPECT_EQ(fleet->objectName(), "fleet!");
    EXPECT_EQ(system->objectName(), "star system!");
}

TEST_F(GameDataSourceRegistryTest, ABoardWithoutACurrentMatchFailsItsAssertion)
{
    Game::setCurrentGame(nullptr);
    // Built while no match is current, so its own game pointer is null when dataChanged() checks
    // it.
    VXGameDataSource board(nullptr, "gameDataSource");
    EXPECT_HV_ASSERT(board.dataChanged(), "this->game");
    Game::setCurrentGame(mGame);
}

TEST_F(GameDataSourceRegistryTest, ALaneNeedsBothSystems)
{
    mSource->createStarSystem(1, 20003);
    MessageCapture messages;
    // System 2 was never created, so the call returns null and logs one warning.
    EXPECT_EQ(mSource->createJumpLane(30, 1, 2, 0), nullptr);
    ASSERT_EQ(messages.texts().size(), 1u);
    const std::string& warning = messages.texts()[0];
    // The pointer values differ from run to run, so only the fixed pieces are compared: the start,
    // the ids and the end. The missing end node 2 is named before start node 1.
    EXPECT_EQ(warning.rfind("ending node: 0x", 0), 0u) << warning;
    EXPECT_NE(warning.find("(2) starting node: 0x"), std::string::npos) << warning;
    EXPECT_EQ(warning.substr(warning.size() - 3), "(1)");
    // The display action counts as handled all the same.
    post(20017, 31, 1, 2, 0);
    EXPECT_FALSE(passedOn(20017));
    EXPECT_EQ(mSource->getJumpLane(31), nullptr);
}

TEST_F(GameDataSourceRegistryTest, ASecondCreationReusesTheObjectWithTheNewValues)
{
    post(20015, 5, "Ardent", "planet_a", 10, 20, 20003);
    VXPlaymatNode* first = mSource->getStarSystem(5);
    // Same element id, new values: the object is updated in place, so pointers taken earlier stay
    // valid.
    post(20015, 5, "Beryl", "planet_b", 30, 40, 20007);
    EXPECT_EQ(mSource->getStarSystem(5), first);
    EXPECT_EQ(first->getDisplayName(), "Beryl");
    EXPECT_EQ(first->getImageName(), "planet_b");
    EXPECT_EQ(first->getMapPosition(), QPoint(30, 40));
    EXPECT_EQ(first->getSystemType(), 20007);
    post(102, 70, 1, "Ann", "human");
    post(102, 70, 2, "Bea", "silica");
    EXPECT_EQ(mSource->getPlayer(70)->getPlayerID(), 2);
    EXPECT_EQ(mSource->getPlayer(70)->getAvatarKey(), "silica");
    // Counting the QObject children would reveal a second object even if the registry still
    // pointed at the first.
    EXPECT_EQ(mSource->findChildren<VXPlaymatNode*>().size(), 1);
    EXPECT_EQ(mSource->findChildren<VXPlaymatPlayer*>().size(), 1);
}

TEST_F(GameDataSourceRegistryTest, RemovalsSignalOnlyRegisteredFleets)
{
    std::vector<int> added, removed;
    QObject::connect(mSource.get(), &VXGameDataSource::fleetAdded, [&added](int id) { added.push_back(id); });
    QObject::connect(mSource.get(), &VXGameDataSource::fleetRemoved, [&removed](int id) { removed.push_back(id); });
    post(20002, 8, 1);
    // Fleet 9 was never added and fleet 8 is removed twice, yet one removal signal comes out, for
    // the removal that found a fleet.
    post(20003, 9);
    post(20003, 8);
    post(20003, 8);
    EXPECT_EQ(added, std::vector<int>{8});
    EXPECT_EQ(removed, std::vector<int>{8});
    EXPECT_EQ(mSource->getFleet(8), nullptr);
    post(20004, 3);
    EXPECT_NE(mSource->getEntity(3), nullptr);
    post(20005, 3);
    EXPECT_EQ(mSource->getEntity(3), nullptr);
}

TEST_F(GameDataSourceRegistryTest, ZoomStepsAreFiveTimesFasterAboveOneAndStayInTheirLimits)
{
    struct Case {
        double from;
        int delta;
        double to;
    };
    // A delta of 120 is one step: 0.25 above 1.0 and 0.05 below. Exactly at 1.0 the direction
    // decides, giving 1.25 upwards and 0.95 downwards. 4.9 would reach 5.15 and stops at 5.0, and
    // ten steps down from 0.4 stay at 0.4.
    const Case cases[] = {{1.0, 120, 1.25}, {1.0, -120, 0.95}, {0.45, -120, 0.4}, {0.5, 120, 0.55},
                          {2.0, -120, 1.75}, {4.9, 120, 5.0},  {0.4, -1200, 0.4}};
    for (const Case& entry : cases) {
        mSource->setScaleFactor(entry.from, false);
        mSource->zoomBy(entry.delta);
        EXPECT_NEAR(mSource->getScaleFactor(), entry.to, 1e-9) << entry.from << " " << entry.delta;
    }
    // The last case ended at 0.4. The default of 0.0 would show up here if nothing had been saved.
    EXPECT_DOUBLE_EQ(mSettings.settings().readAccountDoubleEntry(kScaleKey, 0.0), 0.4);
}

TEST_F(GameDataSourceRegistryTest, ZoomRescalesTheScrollAndClearsThePan)
{
    std::vector<double> factors;
    QObject::connect(mSource.get(), &VXGameDataSource::scalingFactorChanged,
                     [&factors](double factor) { factors.push_back(factor); });
    mSource->setScrollPosition(QPoint(101, -51), false);
    mSource->setPanOffset(QPoint(7, 7));
    // Going from 1.0 to 2.0 doubles the scroll, (101, -51) to (202, -102), and drops the pan
    // instead of scaling it.
    mSource->setScaleFactor(2.0, false);
    EXPECT_EQ(mSource->getScrollPosition(), QPoint(202, -102));
    EXPECT_EQ(mSource->getPanOffset(), QPoint(0, 0));
    EXPECT_EQ(factors, std::vector<double>{2.0});
}

TEST_F(GameDataSourceRegistryTest, TheStoredZoomIsLimitedAndANonNumberCountsAsOne)
{
    // Stored values are held between 0.5 and 3.0, narrower than the 0.4 to 5.0 that zooming
    // allows.
    const std::pair<QString, double> cases[] = {{"0.2", 0.5},  {"4.0", 3.0}, {"1.5", 1.5},
                                                {"nan", 1.0}, {"inf", 1.0}, {"-inf", 1.0}};
    for (const auto& [stored, expected] : cases) {
        mSettings.settings().writeAccountEntry(kScaleKey, stored);
        // Built after the entry is written, so that the source starts from the value of this case.
        RecordingGameDataSource source(nullptr, "stored");
        EXPECT_DOUBLE_EQ(source.getScaleFactor(), expected) << stored.toStdString();
    }
}

TEST_F(GameDataSourceRegistryTest, NoPlaymatScrollingKeepsZoomScrollAndSetting)
{
    mSource->setScrollPosition(QPoint(5, 6), false);
    // Switched on after the first scroll, so (5, 6) is the position that must survive the calls
    // below.
    mGame->setGameOption("noplaymatscrolling", 1);
    mSource->zoomBy(120);
    mSource->setScrollPosition(QPoint(50, 60), true);
    mSource->setPanOffset(QPoint(1, 1));
    EXPECT_EQ(mSource->getScaleFactor(), 1.0);
    EXPECT_EQ(mSource->getScrollPosition(), QPoint(5, 6));
    EXPECT_EQ(mSource->getPanOffset(), QPoint(0, 0));
    // Starts as true so that only the read can clear it. The returned 1.0 could not tell a missing
    // entry from a stored one.
    bool found = true;
    mSettings.settings().readAccountDoubleEntry(kScaleKey, 1.0, &found);
    EXPECT_FALSE(found);
}

TEST_F(GameDataSourceRegistryTest, TheTickAdvancesACopyOfTheAnimationList)
{
    auto* staying = new SelfRemovingObject(mSource.get(), "staying");
    auto* leaving = new SelfRemovingObject(mSource.get(), "leaving");
    auto* after = new SelfRemovingObject(mSource.get(), "after");
    for (VXPlaymatBase* object : {static_cast<VXPlaymatBase*>(staying), static_cast<VXPlaymatBase*>(leaving),
                                  static_cast<VXPlaymatBase*>(after)}) {
        object->attachToCanvas(mSource.get());
        object->startAnimation();
        // The second start must not register the object twice: three objects give a count of 3,
        // and each tick advances them once.
        object->startAnimation();
    }
    EXPECT_EQ(mSource->animatedObjectCount(), 3);
    // The middle object deletes itself during the first tick, so a loop over the live list could
    // skip or misread the one after it.
    leaving->mRemoveItself = true;
    mSource->handleCanvasAdvanced();
    mSource->handleCanvasAdvanced();
    EXPECT_EQ(staying->mAdvances, 2);
    EXPECT_EQ(after->mAdvances, 2);
    EXPECT_EQ(mSource->animatedObjectCount(), 2);
}

TEST_F(GameDataSourceRegistryTest, ToolTipsOfUnknownElementsAreEmpty)
{
    EXPECT_EQ(mSource->toolTipText(99, 0), QString());
    // This is Qt's null rectangle, with width and height 0.
    EXPECT_EQ(mSource->toolTipRect(99, 0), QRect(QPoint(0, 0), QPoint(-1, -1)));
    EXPECT_TRUE(mSource->toolTipArea(99, 0).isNull());
    EXPECT_EQ(mSource->toolTipText(-5, 2), "The galaxy is at peace.");
    // Turns the war flag on, which changes the text for the same element and the same second
    // argument.
    post(20031, true);
    EXPECT_EQ(mSource->toolTipText(-5, 2), "The galaxy is at <b>war</b>.");
    EXPECT_EQ(mSource->toolTipText(-5, 14), "Amount of Entropy Tech you have to spend.");
}

TEST_F(GameDataSourceRegistryTest, APlayerWhoLeavesIsMarkedOutOfTheGame)
{
    post(102, 60, 2, "Bea", "silica");
    VXPlaymatPlayer* player = mSource->getPlayer(60);
    EXPECT_FALSE(player->isDead());
    EXPECT_EQ(player->getZOrder(), 118);
    EXPECT_EQ(player->getPlayerColorName(), "red");
    EXPECT_EQ(player->getAvatarPixmapName(), "avatar_silica");
    // The argument is player number 2, not element id 60.
    post(32, 2);
    EXPECT_TRUE(player->isDead());
    ASSERT_NE(player->getDeathOverlay(), nullptr);
    EXPECT_EQ(player->getDeathOverlay()->zValue(), 133);
    EXPECT_TRUE(player->getDeathOverlay()->isVisible());
    player->setDead(false);
    // Reviving the player hides the overlay and keeps the object, which still lies 15 above the
    // player's own z-order of 118.
    EXPECT_FALSE(player->getDeathOverlay()->isVisible());
}
