/*
 * Runs a live deck builder screen and checks it from the user's side: pixels, menus, drags,
 * double-clicks, stored view choices and hover signals. A test acts through a canvas, a panel or
 * the controller and reads the result back from the collection and deck sources. Representations
 * are looked up by the card ids in mCards, and the element ids found that way are what canvases,
 * menus and drags take. After moving copies, the tests call settle() before they compare counts
 * and sprites.
 */
#include "deckbuilderfixture.h"

#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvmozpanel.h"
#include "common/widgets/hvtablecontainer.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>

namespace {

using deckbuilding::kFace;

class DeckBuilderOnScreenTest : public deckbuilding::DeckBuilderScreenTest
{
protected:
    // Every sprite of the source shows the face at half size.
    void expectFaces(HVCardDataSource* source)
    {
        // A sprite whose picture is still null is rendered on demand, so the check does not depend
        // on the canvas having painted it. The ASSERTs end this helper alone; the calling test
        // carries on.
        std::vector<int> ids;
        source->getSpriteElementIDs(ids);
        for (const int id : ids) {
            auto* sprite = dynamic_cast<HVCardSprite*>(source->spriteForElement(id));
            ASSERT_NE(sprite, nullptr) << id;
            QPixmap picture = sprite->getPixmap();
            if (picture.isNull()) {
                sprite->render();
                picture = sprite->getPixmap();
            }
            ASSERT_EQ(picture.size(), QSize(50, 70)) << id;
            EXPECT_EQ(picture.toImage().pixelColor(25, 35), kFace) << id;
        }
    }
};

// A screen deleted while its menu runs takes the menu along; the run
// returns without touching the screen.
TEST_F(DeckBuilderOnScreenTest, AScreenDeletedWhileItsMenuRunsIsLeftAlone)
{
    const int first = collection()->getRepForDataID(mCards[0])->getElementID();
    QPointer<QMenu> menu;
    // The call that opens the menu blocks while the menu runs, so the deletion has to be queued
    // beforehand. The timer hangs on the window and not on the screen that it deletes.
    QTimer::singleShot(0, mWindow.get(), [this, &menu] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // The menu pointer also starts out null, so without this check the last expectation would
        // hold even if no menu had opened.
        ASSERT_FALSE(menu.isNull());
        delete mScreen.data();
    });
    mScreen->createCollectionContextMenu(first, QPoint(10, 10));
    EXPECT_TRUE(mScreen.isNull());
    EXPECT_TRUE(menu.isNull());
}

TEST_F(DeckBuilderOnScreenTest, DoubleClicksDragsAndMenusMoveOneCopyEachWay)
{
    // Copies owned of the three cards. Moving a copy must leave these totals alone: the third card
    // drops from 3 to 2 in the collection and still totals 3.
    const std::vector<int> owned{2, 1, 3};
    const int third = collection()->getRepForDataID(mCards[2])->getElementID();
    expectFaces(collection());

    mScreen->collectionCanvas()->elementExecuted(third);
    settle();
    EXPECT_EQ(collection()->getRepForDataID(mCards[2])->getCount(), 2);
    EXPECT_EQ(totals(), owned);

    controller()->respondToDrag(third, mScreen->collectionCanvas(), mScreen->deckCanvas(), 0, QPoint(), 0);
    const int first = collection()->getRepForDataID(mCards[0])->getElementID();
    // The popup is not run here; the test owns it and triggers the wanted action by its data
    // value.
    std::unique_ptr<QMenu> menu(controller()->collectionPopup(first));
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->data().toInt() == 1001)
            action->trigger();
    settle();
    EXPECT_EQ(totals(), owned);
    std::vector<int> sprites;
    deck()->getSpriteElementIDs(sprites);
    // Two copies of the third card, from the double-click and the drag, and one of the first card
    // from the menu.
    EXPECT_EQ(sprites.size(), 3u);
    expectFaces(deck());

    // One element id serves both the double-click and the drag, so it must still name a copy in
    // the deck after the first one has gone back.
    const int firstThird = deck()->findTopLevelRep(mCards[2])->getElementID();
    mScreen->deckCanvas()->elementExecuted(firstThird);
    controller()->respondToDrag(firstThird, mScreen->deckCanvas(), mScreen->collectionCanvas(), 0, QPoint(), 0);
    std::unique_ptr<QMenu> deckMenu(controller()->deckPopup(deck()->findTopLevelRep(mCards[0])->getElementID()));
    ASSERT_NE(deckMenu, nullptr);
    for (QAction* action : deckMenu->actions())
        if (action->data().toInt() == 1)
            action->trigger();
    settle();
    EXPECT_EQ(totals(), owned);
    sprites.clear();
    deck()->getSpriteElementIDs(sprites);
    EXPECT_TRUE(sprites.empty());
    expectFaces(collection());
}

TEST_F(DeckBuilderOnScreenTest, TheCollectionShowsItsCardsAndTheMagnifiedBoxIsTheFilterPanelsTop)
{
    HVCanvasContainer* canvas = mScreen->collectionCanvas();
    HVCanvasItem* sprite = collection()->spriteForElement(collection()->getRepForDataID(mCards[1])->getElementID());
    ASSERT_NE(sprite, nullptr);
    HVCanvasView* view = canvas->getCanvasView();
    const QPoint centre = view->mapFromScene(sprite->sceneBoundingRect().center());
    // The viewport is grabbed and not the whole view, because mapFromScene answers in viewport
    // coordinates.
    const QImage shot = view->viewport()->grab().toImage();
    EXPECT_EQ(shot.pixelColor(centre), kFace);

    QWidget* mozBox = mScreen->filterPanel()->findChild<QWidget*>("mozBox");
    ASSERT_NE(mozBox, nullptr);
    EXPECT_NE(mozBox->findChild<HVMozPanel*>(), nullptr);
    EXPECT_EQ(mozBox->parentWidget(), mScreen->filterPanel()->panel());
    EXPECT_EQ(mScreen->filterPanel()->panel()->topWidget(), mozBox);
}

TEST_F(DeckBuilderOnScreenTest, EachSideKeepsItsViewChoice)
{
    const struct {
        HVContainerBG* panel;
        const char* key;
    } sides[] = {{mScreen->collectionPanel(), "/deckbuilder/collcanvas"},
                 {mScreen->deckPanel(), "/deckbuilder/deckcanvas"}};
    for (const auto& side : sides) {
        SCOPED_TRACE(side.key);
        side.panel->toggleWidgetPressed(HVContainerBG::kTablePage);
        // The default of -1 is neither of the stored values, so a choice that was not written
        // fails the check. The table page is stored as 0, the graphical page as 1.
        EXPECT_EQ(HVSettings::instance()->readAccountNumEntry(side.key, -1), 0);
        side.panel->toggleWidgetPressed(HVContainerBG::kGraphicalPage);
        EXPECT_EQ(HVSettings::instance()->readAccountNumEntry(side.key, -1), 1);
    }
}

TEST_F(DeckBuilderOnScreenTest, APointerRestingOnACardShowsItMagnified)
{
    HVCanvasContainer* canvas = mScreen->collectionCanvas();
    canvas->setHoverTips(true);
    std::vector<int> shown;
    QObject::connect(controller(), &HVDeckBuilderController::updateMOZ,
                     [&shown](int archetypeId) { shown.push_back(archetypeId); });
    HVCardRep* second = collection()->getRepForDataID(mCards[1]);
    HVCanvasItem* sprite = collection()->spriteForElement(second->getElementID());
    ASSERT_NE(sprite, nullptr);
    HVCanvasView* view = canvas->getCanvasView();
    const QPoint at = view->mapFromScene(sprite->sceneBoundingRect().center());
    QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view->viewport(), &move);
    QElapsedTimer waited;
    waited.start();
    // The signal may come some time after the move, so events are processed for up to 3000 ms, and
    // the wait ends as soon as one has arrived.
    while (shown.empty() && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(shown, std::vector<int>{mCards[1]});
}

} // namespace
