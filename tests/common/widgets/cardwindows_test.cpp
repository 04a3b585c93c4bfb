/*
 * Checks the windows that present delivered and revealed cards on canvases fed by data sources.
 * The delivery tests add deliveries, each of which becomes a tab with its own canvas and texts,
 * then switch tabs and focus a card. The reveal tests follow lifetimes: which data source the
 * window frees, and what happens when the window or its game screen is destroyed first. QPointers
 * serve as witnesses there, since they turn null once their object is gone.
 */
#include "common/kernel/cardcatalog.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/ui/dialogfixture.h"
#include "common/ui/hvbasegamescreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdeliverywindow.h"
#include "common/widgets/hvgamecanvascontainer.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvrevealwindow.h"
#include "common/widgets/hvtextedit.h"
#include "solidcards.h"
#include "testsupport/messagecapture.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTabBar>

#include <memory>

namespace {

using CardWindowTest = DialogTest;

// The label is used unchecked, so the window's frame must have been built before this is called.
QString titleRow(const HVGenericDialog& window)
{
    return window.containerBG()->findChild<HVLabel*>("titleLabel")->text();
}

QString subTitle(const HVGenericDialog& window)
{
    return window.containerBG()->findChild<HVLabel*>("subTitleLabel")->text();
}

TEST_F(CardWindowTest, EachDeliveryIsATabWithItsTitleAndDescription)
{
    QPointer<HVDeliveryWindow> window = new HVDeliveryWindow(nullptr, "deliveryWindow");
    window->buildFrame();
    window->show();
    // The kind selects the wording and the number shown: a trade shows its related number 12, a
    // gift shows none, and "create" shows the order 880 instead of the related 14. The item count
    // is left out when the list is empty, and a single item still reads "(1 items)".
    const struct {
        std::vector<int> items;
        int transaction;
        const char* kind;
        int related;
        int order;
        const char* description;
    } deliveries[] = {
        {{101, 102, 103}, 57, "trade", 12, 0, "Trade session: 12 (3 items)"},
        {{104, 105, 106}, 58, "gift", 13, 0, "(3 items)"},
        {{}, 59, "create", 14, 880, "Purchase order: 880"},
        {{107}, 60, "tournament", 15, 0, "Tournament ID#: 15 (1 items)"},
        {{}, 61, "league", 16, 0, "League ID#: 16"},
    };
    for (const auto& each : deliveries) {
        SCOPED_TRACE(each.kind);
        window->addDelivery(each.items, each.transaction, each.kind, each.related, each.order);
        // Adding a delivery also brings its tab to the front, so the titles are those of the
        // newest one.
        EXPECT_EQ(titleRow(*window), QString("Transaction: %1").arg(each.transaction));
        EXPECT_EQ(subTitle(*window), each.description);
    }
    QTabBar* tabs = window->containerBG()->tabBar();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 5);
    EXPECT_EQ(tabs->tabText(0), "Trans: 57");
    EXPECT_EQ(tabs->currentIndex(), 4);
    // The first tab again shows its own texts and page.
    tabs->setCurrentIndex(0);
    EXPECT_EQ(titleRow(*window), "Transaction: 57");
    EXPECT_EQ(subTitle(*window), "Trade session: 12 (3 items)");
    // Canvases are kept in the order of the deliveries, and the parent of a canvas is the page of
    // its tab.
    EXPECT_EQ(window->containerBG()->visibleWidgetInStack(), window->canvases()[0]->parentWidget());
    // Plain cards need no opening.
    EXPECT_EQ(window->findChild<HVTextEdit*>("messageLabel"), nullptr);
    // Searched from the first page, so that the click reaches a button that is on show.
    auto* ok = window->canvases()[0]->parentWidget()->findChild<HVPushButton*>("okButton");
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    // Closing may delete the window or only hide it.
    EXPECT_TRUE(window.isNull() || window->isHidden());
}

TEST_F(CardWindowTest, DeliveredProductsAskToBeOpenedAndTheHoveredCardGoesToTheMagnifiedPanel)
{
    CardCatalog catalog;
    const int scout = catalog.add({1, 1, "Scout"});
    const int cruiser = catalog.add({1, 2, "Cruiser"});
    const int booster = catalog.add({2, 3, "Booster", 1, false, true, 2});
    catalog.save();
    std::unique_ptr<HVDeliveryWindow> window(new HVDeliveryWindow(nullptr, "deliveryWindow"));
    window->buildFrame();
    window->addDelivery({scout}, 1, "trade", 1, 0);
    // One booster beside a plain card is enough to bring up the message on this tab.
    window->addDelivery({cruiser, booster}, 2, "trade", 1, 0);
    auto* second = dynamic_cast<HVCardDataSource*>(window->canvases()[1]->dataSource());
    ASSERT_NE(second, nullptr);
    // Each tab lists its own delivery, products too.
    ASSERT_EQ(second->topLevelReps().size(), 2u);
    EXPECT_EQ(dynamic_cast<HVCardDataSource*>(window->canvases()[0]->dataSource())->topLevelReps().size(), 1u);
    // The booster must be opened before its cards play.
    auto message = [&window](int tab) {
        return window->canvases()[tab]->parentWidget()->findChild<HVTextEdit*>("messageLabel");
    };
    // The message belongs to a page, not to the window: the tab holding only the scout has none.
    EXPECT_EQ(message(0), nullptr);
    ASSERT_NE(message(1), nullptr);
    EXPECT_TRUE(message(1)->toPlainText().startsWith("One or more of the items in this order is a booster pack"));
    // The spy records only what is emitted after it is created, so it comes before the two focus
    // signals.
    QSignalSpy shown(window.get(), &HVDeliveryWindow::updateMOZ);
    // The canvas reports element ids, while updateMOZ carries the card's data id, so the element
    // is looked up from the card first. The -1 for no element is passed on unchanged.
    const HVCardRep* rep = second->getRepForDataID(cruiser);
    ASSERT_NE(rep, nullptr);
    emit window->canvases()[1]->elementFocused(rep->getElementID());
    emit window->canvases()[1]->elementFocused(-1);
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(shown[0][0].toInt(), cruiser);
    EXPECT_EQ(shown[1][0].toInt(), -1);
}

TEST_F(CardWindowTest, ARevealWindowShowsItsCardsAndOwnsOnlyTheSourceItIsGiven)
{
    auto* window = new HVRevealWindow(nullptr, "reveal");
    window->buildFrame();
    window->setRevealInfo(1003, "Opponent's hand", true, false, "");
    window->show();
    EXPECT_EQ(titleRow(*window), "Opponent's hand");
    EXPECT_TRUE(window->findChild<HVPushButton*>("closebutton")->isVisible());
    EXPECT_EQ(window->containerBG()->visibleWidgetInStack(), window->canvas());
    {
        MessageCapture messages;
        // Without a source the cards are not taken; the call logs the message and returns.
        window->addCardList({1, 2});
        EXPECT_TRUE(messages.contains("HVRevealWindow::addCardList(): DATASOURCE IS NULL."));
    }
    QPointer<HVDBCardDataSource> owned = new HVDBCardDataSource(nullptr);
    owned->setShowQuantity(false);
    owned->setHelper(new solidcards::CardHelper(QSize(100, 140)));
    addPictures(solidcards::pictures(QSize(100, 140)));
    // With true the window takes over the source, so the test keeps only a QPointer to it.
    window->setDataSource(owned, true);
    window->addCardList({301, 302, 303});
    EXPECT_EQ(owned->topLevelReps().size(), 3u);
    EXPECT_EQ(window->canvas()->dataSource(), owned.data());
    // The canvas draws the three cards, one under the other.
    QCoreApplication::processEvents();
    const QImage drawn = window->canvas()->getCanvasView()->viewport()->grab().toImage();
    int faceRows = 0;
    // A column 20 pixels in from the right edge, along which the pixels in the face colour are
    // counted.
    const int column = drawn.width() - 20;
    for (int y = 0; y < drawn.height(); ++y)
        faceRows += QColor(drawn.pixel(column, y)).toRgb() == solidcards::kCardFace;
    // 140 * 0.33 is 46.2, so a card covers 46 rows and three give 138. Overlapping or clipped
    // cards would give fewer.
    EXPECT_EQ(faceRows, 3 * 46) << "three cards of 140 pixels at the scale 0.33";

    // The owned source given again is kept, not freed.
    window->setDataSource(owned, true);
    // Freeing the old source without comparing it to the new one would leave the window with a
    // dangling pointer. The count going from 3 to 4 shows that the cards were kept as well.
    ASSERT_FALSE(owned.isNull());
    window->addCardList({304});
    EXPECT_EQ(owned->topLevelReps().size(), 4u);

    // A new source frees the owned one; a source it was only shown is kept.
    auto shown = std::make_unique<HVDBCardDataSource>(nullptr);
    window->setDataSource(shown.get(), false);
    // The owned source is freed at the exchange, not when the window is deleted.
    EXPECT_TRUE(owned.isNull());
    window->setRevealInfo(1003, "Hand", false, true, "");
    EXPECT_FALSE(window->findChild<HVPushButton*>("closebutton")->isVisible());
    // The window goes while the test's unique_ptr still owns the borrowed source; freeing it here
    // would delete it twice.
    delete window;
    // Still alive: the sanitizer would stop a read of a freed source.
    EXPECT_TRUE(shown->topLevelReps().empty());
}

TEST_F(CardWindowTest, ARevealWindowLeavesItsScreenAndOutlivesIt)
{
    auto screen = std::make_unique<HVBaseGameScreen>(nullptr, "gameScreen", nullptr);
    auto* window = new HVRevealWindow(screen.get(), "reveal");
    window->buildFrame();
    window->setRevealInfo(1004, "", true, false, "");
    window->setGameScreen(screen.get());
    EXPECT_EQ(window->canvas()->gameScreen(), screen.get());
    // The screen finds the window by the number given to setRevealInfo(), so that call comes
    // before the registration.
    screen->registerRevealWindow(window);
    EXPECT_EQ(screen->revealWindow(1004), window);
    delete window;
    // Deleting the window must take it off the screen's register, or the lookup would return a
    // dangling pointer.
    EXPECT_EQ(screen->revealWindow(1004), nullptr);

    // A window the screen takes along does not reach back to it.
    window = new HVRevealWindow(screen.get(), "reveal");
    window->buildFrame();
    window->setRevealInfo(1005, "", true, false, "");
    window->setGameScreen(screen.get());
    screen->registerRevealWindow(window);
    QPointer<HVRevealWindow> guard(window);
    // The window is a child of the screen. QWidget's destructor deletes remaining children after
    // the derived screen's own part is gone, so a window dying then must not try to unregister
    // itself.
    screen.reset();
    EXPECT_TRUE(guard.isNull());
}

} // namespace
