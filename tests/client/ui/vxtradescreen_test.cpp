/*
 * Opens the trade screen through the main window and checks its tables, its binder pages and the
 * dialog that confirms a trade. The fixture first tells the window about the session, then sends
 * the event that changes the screen. Resizing is simulated by an event, and the confirmation is
 * reached by running a trade command and delivering the display actions it queues. The last check
 * reads pixels from a grab of the dialog, so it needs real fonts and the bundled skin.
 */
#include "shellfixture.h"
#include "client/kernel/vxtradetabledriver.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxtradescreen.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/networking/trade_command/tradecommand_setupfinaltradeaccept.h"
#include "common/property/archetype.h"
#include "common/property/archetypedb.h"
#include "common/property/formatspecificdata.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/values.h"
#include "testsupport/screenshot.h"

#include <QDir>
#include <QHeaderView>
#include <QLayout>
#include <QResizeEvent>

namespace {

class GameTradeScreenTest : public ShellTest
{
protected:
    // The trade screen of session 11 with Ann (43), as the navigator opens
    // it from its trade lobby.
    VXTradeScreen* openTrade()
    {
        // The lobby, the partner and the founder of session 11 are set before the event goes out,
        // because the event itself names just the screen and the number 4. The result is null if
        // another screen came up, so callers check it.
        showWatchedScreen();
        mWindow->setSessionLobby(4, 11);
        mWindow->setTradePartner(11, 43);
        mWindow->setTradeFounder(11, 42);
        HVChangeScreenEvent::send(VXMainWindow::kTradeScreen, 4);
        return qobject_cast<VXTradeScreen*>(mWindow->currentScreen());
    }
    void resizeWindow(int height)
    {
        // The window receives the event with the new size, but its real size does not change.
        // sendEvent() delivers at once, so an event on the stack is enough.
        QResizeEvent resize(QSize(1000, height), mWindow->size());
        QCoreApplication::sendEvent(mWindow.get(), &resize);
    }
};

TEST_F(GameTradeScreenTest, CollectionsGetTheGamesTablesAndOffersShowLarger)
{
    VXTradeScreen* trade = openTrade();
    ASSERT_NE(trade, nullptr);
    const std::pair<HVTradeCardDataSource*, const char*> tables[] = {{trade->yourDataSource(), "yourTableDriver"},
                                                                     {trade->theirDataSource(), "theirTableDriver"}};
    for (const auto& [source, name] : tables) {
        auto* driver = qobject_cast<VXTradeTableDriver*>(source->getTableDriver());
        ASSERT_NE(driver, nullptr) << name;
        EXPECT_EQ(driver->objectName(), name);
    }
    // The offers, unlike the two collections, have no table driver.
    EXPECT_EQ(trade->youGetDataSource()->getTableDriver(), nullptr);
    // 0.75 has an exact float value, so the comparison suffers no rounding.
    EXPECT_FLOAT_EQ(trade->youGetContainer()->getScale(), 0.75f);
    EXPECT_FLOAT_EQ(trade->theyGetContainer()->getScale(), 0.75f);
    for (const char* name : {"clearButton", "acceptButton"}) {
        const auto* button = trade->findChild<HVPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->fontSize(), 10) << name;
    }
    const QLayout* interior = trade->tradeBoxInterior()->layout();
    ASSERT_NE(interior, nullptr);
    EXPECT_EQ(interior->contentsMargins(), QMargins(5, 5, 5, 5));
    EXPECT_EQ(interior->spacing(), 5);
    delete trade;
    flushDeletes();
}

TEST_F(GameTradeScreenTest, BinderPagesFollowTheCompactMode)
{
    // The screen is opened with the window already told it is 800 high; the steps below then
    // change the height while the screen is up.
    resizeWindow(800);
    VXTradeScreen* trade = openTrade();
    ASSERT_NE(trade, nullptr);
    // A binder page has at least 3 x 4 = 12 places at height 800 and 2 x 3 = 6 at height 600. The
    // third step goes back to 800 to show that the compact mode is also left again.
    const struct {
        int height;
        int rows;
        int columns;
    } steps[] = {{800, 3, 4}, {600, 2, 3}, {800, 3, 4}};
    for (const auto& step : steps) {
        resizeWindow(step.height);
        for (HVTradeCardDataSource* source : {trade->yourDataSource(), trade->theirDataSource()}) {
            EXPECT_EQ(source->minimumRows(), step.rows) << step.height;
            EXPECT_EQ(source->minimumColumns(), step.columns) << step.height;
        }
    }
    delete trade;
    flushDeletes();
}

// Under the game's style and skin the final confirmation is as wide as its
// lists of 350 pixels: both lie whole inside it, their headings drawn; it is
// written beside the test's output as trade_final_accept.png.
TEST_F(GameTradeScreenTest, TheFinalConfirmationHoldsBothItsListsWhole)
{
    // The command names cards by ID alone, so both archetypes must be in the database for the
    // lists to have titles. release() gives them to the cache.
    for (const auto& [id, name] : {std::pair{3001, "Orbital Foundry"}, std::pair{3002, "Scout Wing"}}) {
        auto archetype = std::make_unique<Archetype>();
        auto data = std::make_unique<FormatSpecificData>();
        data->setProperty(Archetype::kTitleKey, stringValue(name));
        archetype->setFormatSpecificData(std::move(data));
        archetype->setArchetypeID(id);
        ASSERT_TRUE(ArchetypeDB::instance().addToCache(archetype.release()));
    }
    // The bundled fonts and skin, the skin in place of the fixture's.
    const std::string data = getDataDirectory().value_or("");
    // The data directory points to the bundled stores just while the fonts and the skin are
    // loaded. The result is kept in a variable and asserted after the directory is back, since a
    // failed ASSERT leaves the test at once and would skip the restoring line.
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    const bool skinned = HVPixmapFactory::instance()->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage);
    setDataDirectory(data);
    ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
    ASSERT_TRUE(skinned);
    VXTradeScreen* trade = openTrade();
    ASSERT_NE(trade, nullptr);
    TradeCommand_SetupFinalTradeAccept setUp;
    setUp.setTradeSessionID(11);
    setUp.addFounderCard(3001, 1);
    setUp.addFounderCard(3001, 2);
    setUp.addTraderCard(3002, 1);
    ASSERT_TRUE(setUp.execute());
    DisplayActionList actions;
    // The swap empties the application's queue before delivery, so an action queued meanwhile
    // cannot disturb the loop. The test now owns the actions and deletes each one after delivering
    // it.
    actions.swap(ClientApplication::instance()->getDisplayActionQueue());
    for (DisplayAction* action : actions) {
        deliver(*action);
        delete action;
    }
    auto* dialog = trade->findChild<HVGenericDialog*>("finalTradeAccept");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    // Lets pending layout and paint events run, so that the grab and the positions below show the
    // finished dialog.
    QCoreApplication::processEvents();
    const QImage shown = dialog->grab().toImage();
    EXPECT_TRUE(saveScreenshot(shown, "trade_final_accept"));
    for (const char* name : {"youGetTable", "theyGetTable"}) {
        SCOPED_TRACE(name);
        auto* list = dialog->findChild<HVListView*>(name);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        // The list's rectangle in the dialog's coordinates, the same ones the grabbed picture
        // uses.
        const QRect place(list->mapTo(dialog, QPoint(0, 0)), list->size());
        EXPECT_EQ(place.size(), QSize(350, 150));
        EXPECT_TRUE(dialog->rect().contains(place)) << "the list lies inside the dialog";
        // The heading "Name" is drawn in its section, at the list's right.
        const QHeaderView* header = list->header();
        // Section 1 is the "Name" column. sectionViewportPosition() takes scrolling into account,
        // so the rectangle is where the heading really appears.
        const QRect section(header->mapTo(dialog, QPoint(header->sectionViewportPosition(1), 0)),
                            QSize(header->sectionSize(1), header->height()));
        ASSERT_TRUE(place.contains(section));
        // The background colour is sampled near the section's right end at half height, away from
        // the text at its left.
        const QColor field = shown.pixelColor(section.right() - 2, section.center().y());
        // Counts the pixels in the first 60 columns of the section that differ from the
        // background. A blank heading would give about none, drawn letters give more than 10.
        int written = 0;
        for (int y = section.top(); y <= section.bottom(); ++y)
            for (int x = section.left(); x < section.left() + 60; ++x)
                written += shown.pixelColor(x, y) != field;
        EXPECT_GT(written, 10);
    }
    dialog->close();
    delete trade;
    flushDeletes();
    // The text engine was loaded with the bundled fonts, so it is dropped and later tests do not
    // inherit them.
    HVTextEngine::deleteInstance();
}

} // namespace
