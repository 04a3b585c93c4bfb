/*
 * Checks VXFleetDataSource, which presents one fleet of the board as a list of units with cell
 * texts, drag pictures, drop rules, sprites and tooltips. The fixture sets up fleet 40 in star
 * system 5 and points the source at it through a game data source and a subject id; both are
 * needed before anything is listed. Dragging also needs a fleet display panel and an unlocked
 * board, which the drag tests supply step by step. The later tests put the source behind real
 * canvas widgets and drive them with mouse and event loop.
 */
#include "fleetboard.h"

#include "client/kernel/vxfleetdatasource.h"
#include "client/widgets/vxentitysprite.h"
#include "client/widgets/vxfleetcanvascontainer.h"
#include "client/widgets/vxfleetdisplay.h"
#include "common/widgets/hvcanvasview.h"
#include "rules/all/artistnames.h"
#include "rules/all/enumnames.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

namespace {

class FleetDataSourceTest : public FleetBoardTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to run first, since it provides the board that the system, the
        // fleet and mSource belong to.
        FleetBoardTest::SetUp();
        system(5, 0, 0);
        mFleet = fleet(40, 1, 5, 1, 1);
        // This is a copy of the unit ids as they stand at set-up. Units that join later are not in
        // it, so the tests can compare the list before and after.
        mFleet->appendEntityIDs(mUnits);
        mFleetSource = std::make_unique<VXFleetDataSource>(nullptr, "fleetDS");
        mFleetSource->setGameDataSource(mSource.get());
        mFleetSource->setSubjectID(40);
    }

    void TearDown() override
    {
        // The fleet source was given a raw pointer to the board's data source, so it goes before
        // the base fixture takes the board down. The name tables are cleared so that names loaded
        // by one test do not reach the next.
        mFleetSource.reset();
        clearEnumNameTables();
        FleetBoardTest::TearDown();
    }

    std::vector<int> listed()
    {
        std::vector<int> ids;
        mFleetSource->getLayoutElementIDs(ids);
        return ids;
    }

    VXPlaymatFleet* mFleet = nullptr;
    IntegerList mUnits;
    std::unique_ptr<VXFleetDataSource> mFleetSource;
};

} // namespace

TEST_F(FleetDataSourceTest, ItListsTheFleetsUnitsInTheOrderTheyJoined)
{
    EXPECT_EQ(listed(), mUnits);
    // The new unit must come last, behind the two from set-up; the list is read afresh at each
    // call, without any update request.
    VXPlaymatEntity* joined = unit(40, 1);
    EXPECT_EQ(listed(), (std::vector<int>{mUnits[0], mUnits[1], joined->getElementID()}));
    // A star system's id lists nothing, and so does a source without board.
    mFleetSource->setSubjectID(5);
    EXPECT_TRUE(listed().empty());
    mFleetSource->setSubjectID(40);
    mFleetSource->setGameDataSource(nullptr);
    EXPECT_TRUE(listed().empty());
}

TEST_F(FleetDataSourceTest, TheCellsNameTheUnitsValuesByColumn)
{
    VXPlaymatEntity* ship = mSource->getEntity(mUnits[0]);
    // Three keywords go in but two names are expected, in the order given: 20089 is left out of
    // the text, and leaves no stray comma behind.
    ship->setProperty(VXPlaymatBase::kKeywordsKey, integerListValue({20075, 20089, 20064}));
    ship->setIntProperty(28, VXCard::kShipType);
    ship->setIntProperty(VXFleetDataSource::kSpecialtyColumn, 20005);
    ship->setProperty(4000, stringValue("notes"));
    ship->setIntProperty(4001, 17);
    ship->setProperty(4002, integerListValue({3, 4}));
    ship->setProperty(76, stringValue("not a number"));
    const std::string keywords = getKeywordName(20075) + ", " + getKeywordName(20064);
    // A column without a naming rule shows the property of the same number: text as it is, 17 as
    // "17", the list 3 and 4 as "3, 4", and an unset property as nothing. Naming columns whose
    // value has no name, such as specialty 20005, are empty as well.
    struct Case {
        int column;
        std::string text;
    };
    const Case cases[] = {{VXFleetDataSource::kTitleColumn, ship->getDisplayName().toStdString()},
                          {VXFleetDataSource::kKeywordsColumn, keywords},
                          {VXFleetDataSource::kCardTypeColumn, getCardTypeName(VXCard::kShipType)},
                          {VXFleetDataSource::kSpecialtyColumn, ""},
                          {VXFleetDataSource::kRarityColumn, ""},
                          {VXFleetDataSource::kRaceColumn, ""},
                          {4000, "notes"},
                          {4001, "17"},
                          {4002, "3, 4"},
                          {4003, ""}};
    // Guards the comparison below: were the name table empty, the expected text would shrink to a
    // bare comma and the case would prove little.
    ASSERT_FALSE(getKeywordName(20075).empty());
    for (const Case& entry : cases)
        EXPECT_EQ(mFleetSource->getElementText(mUnits[0], entry.column).toStdString(), entry.text) << entry.column;
    EXPECT_EQ(mFleetSource->getElementText(999, VXFleetDataSource::kTitleColumn), "");
    EXPECT_EQ(mFleetSource->cellAlignment(VXFleetDataSource::kTitleColumn), 65);

    // Each naming column reads its own table.
    VXPlaymatEntity* other = mSource->getEntity(mUnits[1]);
    const Case named[] = {{VXFleetDataSource::kRaceColumn, "Mind"},
                          {VXFleetDataSource::kClassColumn, "Scout"},
                          {VXFleetDataSource::kSpecialtyColumn, "Drink"},
                          {VXFleetDataSource::kRarityColumn, "L"}};
    other->setIntProperty(VXFleetDataSource::kRaceColumn, 20028);
    other->setIntProperty(VXFleetDataSource::kClassColumn, 20031);
    other->setIntProperty(VXFleetDataSource::kSpecialtyColumn, 20008);
    other->setIntProperty(VXFleetDataSource::kRarityColumn, 20012);
    for (const Case& entry : named)
        EXPECT_EQ(mFleetSource->getElementText(mUnits[1], entry.column).toStdString(), entry.text) << entry.column;
}

TEST_F(FleetDataSourceTest, TheIllustratorLineNamesTheArtistOfTheArtistsRecord)
{
    VXPlaymatEntity* ship = mSource->getEntity(mUnits[0]);
    // The credit is stored as a number under one key and read as a sentence through a column of
    // its own.
    ship->setIntProperty(VXFleetDataSource::kArtCreditKey, 7);
    {
        // The inner block limits the temporary data directory to this one lookup. Its order
        // matters: the folder must exist before the names are saved, and the tables are cleared
        // after saving so that the next lookup reads the new record instead of cached names.
        TemporaryDataDirectory data;
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(getDataDirectory().value_or("") + "data/archetypes")));
        ASSERT_TRUE(saveArtistNames({{3, "Orla Penn"}, {7, "Mira Solt"}}));
        clearEnumNameTables();
        EXPECT_EQ(mFleetSource->getElementText(mUnits[0], VXFleetDataSource::kArtCreditColumn), "Illus. by Mira Solt");
    }
    // The same 7 stored as text names no artist; the line needs an integer value.
    ship->setProperty(VXFleetDataSource::kArtCreditKey, stringValue("7"));
    EXPECT_EQ(mFleetSource->getElementText(mUnits[0], VXFleetDataSource::kArtCreditColumn), "");
}

TEST_F(FleetDataSourceTest, DragsLookLikeTheFleetOrTheUnitAndAskThePanel)
{
    struct Case {
        int elementID;
        QSize cursor;
    };
    // The fleet's cursor is 16 pixels square, the two units' are 20 and 18. The hot spot is half
    // the size, for instance 8, 8 for the fleet, so the picture is centred on the pointer.
    const Case cases[] = {{40, {16, 16}}, {mUnits[0], {20, 20}}, {mUnits[1], {18, 18}}};
    for (const Case& entry : cases) {
        const QCursor cursor = mFleetSource->dragAcceptCursor(entry.elementID);
        EXPECT_EQ(cursor.pixmap().size(), entry.cursor) << entry.elementID;
        EXPECT_EQ(cursor.hotSpot(), QPoint(entry.cursor.width() / 2, entry.cursor.height() / 2)) << entry.elementID;
        EXPECT_EQ(mFleetSource->dragRefuseCursor(entry.elementID).pixmap().size(), entry.cursor);
    }
    // An element that is neither the fleet nor a known unit falls back to Qt's standard forbidden
    // shape.
    EXPECT_EQ(mFleetSource->dragAcceptCursor(999).shape(), Qt::ForbiddenCursor);
    QLabel label;
    mFleetSource->setupDrag(40, &label);
    ASSERT_EQ(label.pixmap().size(), QSize(30, 30));
    // Pixel 15, 15 is the middle of the 30 by 30 square, away from any border, so it shows the
    // fill colour of the fleet.
    EXPECT_EQ(label.pixmap().toImage().pixelColor(15, 15).rgb(), QColor(Qt::green).rgb());
    QLabel unitLabel;
    mFleetSource->setupDrag(mUnits[0], &unitLabel);
    EXPECT_TRUE(unitLabel.pixmap().isNull());

    // Without a panel nothing is dragged or dropped; the panel refuses while
    // the board locks interaction.
    QObject here, there;
    EXPECT_FALSE(mFleetSource->canDrag(mUnits[0], &here, 0));
    VXFleetDisplay panel(nullptr, "fleetDisplay", {});
    panel.setDataSource(mSource.get());
    mFleetSource->setFleetDisplay(&panel);
    // The panel alone is not enough, because the board is still locked at this point. The action
    // posted next unlocks it, and the same call then succeeds.
    EXPECT_FALSE(mFleetSource->canDrag(mUnits[0], &here, 0));
    post(20075, false);
    EXPECT_TRUE(mFleetSource->canDrag(mUnits[0], &here, 0));
    // A permitted canDrag has a side effect: the panel takes the unit as its selected entity.
    EXPECT_EQ(panel.getSelectedEntity(), mUnits[0]);
    EXPECT_TRUE(mFleetSource->canDrag(40, &here, 0));
    EXPECT_TRUE(mFleetSource->acceptDrop(mUnits[0], &there, &here, QPoint(), nullptr));
    // The same object as both source and target means a drop back where the drag began, which is
    // refused.
    EXPECT_FALSE(mFleetSource->acceptDrop(mUnits[0], &here, &here, QPoint(), nullptr));
    // Builds a second fleet, 41, for player 2. Neither it nor its unit may be dragged, although
    // the board is unlocked and the panel is set.
    post(20002, 41, 2);
    unit(41, 2);
    IntegerList theirs;
    mSource->getFleet(41)->appendEntityIDs(theirs);
    EXPECT_FALSE(mFleetSource->canDrag(theirs[0], &here, 0));
    EXPECT_FALSE(mFleetSource->canDrag(41, &here, 0));
}

// Dragged out of a fleet's row, a unit shows no floating picture and the
// fleet itself, taken by the row's empty part, the square of its colour.
TEST_F(FleetDataSourceTest, OnlyTheFleetsDragShowsAFloatingSquare)
{
    // With no drag under way, no floating label is wanted.
    EXPECT_FALSE(mFleetSource->showsDragLabel());
    VXFleetDisplay panel(nullptr, "fleetDisplay", {});
    panel.setDataSource(mSource.get());
    mFleetSource->setFleetDisplay(&panel);
    post(20075, false);
    QWidget window;
    window.resize(300, 120);
    auto* row = new VXFleetCanvasContainer(&window);
    // The default element id is what a press on the row's empty part drags, here the fleet itself.
    // The canvas is built before the layout and the data source are set, and the window is shown
    // and its events processed before any sprite position is read.
    row->setDefaultElementID(40);
    row->buildCanvas();
    row->setLayoutStrategy(1);
    row->setDataSource(mFleetSource.get());
    row->rebuild();
    mFleetSource->populateCanvas(row);
    row->resize(300, 120);
    window.show();
    QCoreApplication::processEvents();
    const HVCanvasItem* unitSprite = mFleetSource->spriteForElement(mUnits[0]);
    ASSERT_NE(unitSprite, nullptr);
    QWidget* viewport = row->getCanvasView()->viewport();
    const struct {
        const char* name;
        // The unit is pressed at the middle of its sprite, mapped from scene to view coordinates.
        // The fleet is pressed 4 pixels inside the lower right corner, which two small sprites in
        // a 300 by 120 row leave free.
        QPoint press;
        int dragged;
        bool floating;
    } cases[] = {
        {"a unit", row->getCanvasView()->mapFromScene(unitSprite->sceneBoundingRect().center()), mUnits[0], false},
        {"the fleet", QPoint(viewport->width() - 4, viewport->height() - 4), 40, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        QSignalSpy started(row, &HVContainer::dragStarted);
        QTest::mousePress(viewport, Qt::LeftButton, {}, each.press);
        // The move of 15 pixels is long enough to turn the press into a drag, and must announce it
        // exactly once.
        QTest::mouseMove(viewport, each.press + QPoint(15, 0));
        ASSERT_EQ(started.size(), 1);
        EXPECT_EQ(started.front().front().toInt(), each.dragged);
        QList<QLabel*> floating;
        // The search finds every label below the window, so the filter keeps those that are
        // visible top-level windows, as a floating drag picture is.
        for (QLabel* label : window.findChildren<QLabel*>())
            if (label->isWindow() && label->isVisible())
                floating << label;
        ASSERT_EQ(floating.size(), each.floating ? 1 : 0);
        if (each.floating) {
            EXPECT_EQ(floating.front()->pixmap().size(), QSize(30, 30));
            EXPECT_EQ(floating.front()->pixmap().toImage().pixelColor(15, 15).rgb(), QColor(Qt::green).rgb());
        }
        // Releasing ends the drag. Deferred deletions are then delivered by hand, so that a label
        // waiting for its deletion is not counted in the next case.
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, each.press + QPoint(15, 0));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(FleetDataSourceTest, UnitSpritesAnswerTheToolTips)
{
    HVGameCanvasContainer canvas(nullptr);
    canvas.buildCanvas();
    canvas.resize(300, 100);
    canvas.setDataSource(mFleetSource.get());
    mFleetSource->populateCanvas(&canvas);
    QCoreApplication::processEvents();
    HVCanvasItem* item = mFleetSource->spriteForElement(mUnits[0]);
    ASSERT_NE(item, nullptr);
    // The type number is checked with an assertion because the static_cast that follows does no
    // check of its own.
    ASSERT_EQ(item->rtti(), VXEntitySprite::kRtti);
    auto* sprite = static_cast<VXEntitySprite*>(item);
    EXPECT_EQ(QSize(sprite->getWidth(), sprite->getHeight()), QSize(68, 64));
    // The size mode changes the sprite in place, from 68 by 64 to 39 by 26. The tooltip area is
    // compared afterwards, so it has to follow the current size.
    sprite->setSizeMode(2);
    EXPECT_EQ(QSize(sprite->getWidth(), sprite->getHeight()), QSize(39, 26));
    VXPlaymatEntity* ship = mSource->getEntity(mUnits[0]);
    EXPECT_EQ(mFleetSource->toolTipText(mUnits[0], 0), sprite->toolTipText());
    EXPECT_TRUE(sprite->toolTipText().startsWith("<font size=\"16\">" + ship->getDisplayName() + "</font>"));
    EXPECT_EQ(mFleetSource->toolTipRect(mUnits[0], 0), sprite->getRightLabelRect());
    EXPECT_EQ(mFleetSource->toolTipText(999, 0), "");
    EXPECT_EQ(mFleetSource->toolTipRect(999, 0), QRect());
    // A unit that joins gets its sprite when the fleet's list changes.
    QObject::connect(mFleet, &VXPlaymatFleet::entityIDListUpdated, mFleetSource.get(),
                     &HVDataSource::requestUpdateAllElements);
    // The sprite appears after an event loop pass and not within the call, so the events are
    // processed before the lookup.
    VXPlaymatEntity* joined = unit(40, 1);
    QCoreApplication::processEvents();
    EXPECT_NE(mFleetSource->spriteForElement(joined->getElementID()), nullptr);
}
