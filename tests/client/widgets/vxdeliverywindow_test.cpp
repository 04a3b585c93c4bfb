/*
 * Hands two catalogued cards to a delivery window and follows them from the window's canvas
 * through its data source and helper to the drawn sprites. The catalogue is saved before the
 * window is built, and pending events are processed after show, before anything is measured.
 */
#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/widgets/vxdeliverywindow.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "deckdialogs.h"

namespace {

using GameDeliveryWindowTest = DeckDialogTest;

TEST_F(GameDeliveryWindowTest, DeliveredCardsShowAtFullSize)
{
    const int cruiser = mCatalog.add({1, 51, "Cruiser"});
    const int scout = mCatalog.add({1, 52, "Scout"});
    mCatalog.save();
    VXDeliveryWindow window(nullptr, "deliveryWindow");
    window.buildFrame();
    window.addDelivery({cruiser, scout}, 77, "trade", 12, 0);
    window.show();
    QCoreApplication::processEvents();
    // Both cards came in one delivery and share one canvas, so index 0 holds them both.
    ASSERT_EQ(window.canvases().size(), 1);
    HVCanvasContainer* canvas = window.canvases()[0];
    EXPECT_FLOAT_EQ(canvas->getScale(), 1.0f);
    EXPECT_EQ(canvas->getSpacing(), QPoint(4, 4));
    EXPECT_EQ(canvas->getMargin(), QPoint(5, 8));
    auto* source = qobject_cast<HVDBCardDataSource*>(canvas->dataSource());
    ASSERT_NE(source, nullptr);
    // The cast gives null for another helper class, so the check below also pins the type.
    auto* helper = qobject_cast<VXCardDataSourceHelper*>(source->getHelper());
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->getCardSizeMode(), 1);
    // The tab's cards take a drop.
    EXPECT_TRUE(helper->acceptDrop(0, canvas, canvas, QPoint(), nullptr));
    ASSERT_EQ(source->topLevelReps().size(), 2);
    for (const HVCardRep* rep : source->topLevelReps()) {
        HVCanvasItem* sprite = source->spriteForElement(rep->getElementID());
        ASSERT_NE(sprite, nullptr);
        // The scene rectangle is in floating point; toSize rounds it to whole pixels before the
        // comparison.
        EXPECT_EQ(sprite->sceneBoundingRect().size().toSize(), QSize(120, 179));
    }
}

} // namespace
