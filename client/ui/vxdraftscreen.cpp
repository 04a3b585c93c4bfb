/*
 * Gives the platform's draft screen this game's look and card data by overriding its setup steps.
 * The two card sources get helpers with different size modes, and the base class receives this
 * game's seat table as its draft order. Nothing is stored in this class: each step works on the
 * object it is handed or gets from the base class.
 */
#include "client/ui/vxdraftscreen.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxdbtabledriver.h"
#include "client/ui/skinnedbackground.h"
#include "client/widgets/vxdraftorder.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvlabel.h"

namespace {

constexpr int kDraftPoolCardSizeMode = 1;
constexpr int kDraftMozCardSizeMode = 2;

} // namespace

VXDraftScreen::VXDraftScreen(QWidget* parent, const char* name, int draftId) : HVDraftScreen(parent, name, draftId)
{
}

void VXDraftScreen::buildScreen()
{
    // The base class builds first, because the chat panel is asked for right after it. A screen
    // without a chat panel simply keeps its look.
    HVDraftScreen::buildScreen();
    if (chatPanel())
        setSkinnedBackground(chatPanel(), "stretch_panel_fill");
}

void VXDraftScreen::setupCanvas()
{
    poolCanvas()->setBackground("black", HVPixmapFactory::kGeneralImage);
    poolCanvas()->setSpacing(QPoint(11, 15));
    poolCanvas()->setMargin(QPoint(6, 8));
}

void VXDraftScreen::setupMozDataSource(HVDBCardDataSource* dataSource)
{
    dataSource->setHelper(VXCardDataSourceHelper::makeSerial(kDraftMozCardSizeMode, true));
}

void VXDraftScreen::setupPoolDataSource(HVDBCardDataSource* dataSource)
{
    // The pool's source gets a table driver besides its helper, which the other source does
    // without. The driver is both created with the source and pointed at it.
    dataSource->setHelper(VXCardDataSourceHelper::makeSerial(kDraftPoolCardSizeMode, true));
    (new VXDBTableDriver(dataSource, "dbTableDriver"))->setDataSource(dataSource);
}

void VXDraftScreen::createDraftOrder(QWidget* parent)
{
    auto* order = new VXDraftOrder(parent, "draftOrder");
    // The order is made known to the base class before its table is set up, so the base can
    // already reach it during setupTable.
    setDraftOrder(order);
    order->setupTable();
}

void VXDraftScreen::setupPassingOrderLabel(HVLabel* label)
{
    label->setFontSize(12);
    label->setTextColor(Qt::white);
}

void VXDraftScreen::setupFrameBox(HVFrameBox* box)
{
    box->loadPixmap("black", HVPixmapFactory::kGeneralImage);
}

#include "moc_vxdraftscreen.cpp"
