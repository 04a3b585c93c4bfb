/*
 * Fills in the hooks of HVTradeScreen: the filter panel, binder, card helpers, table drivers,
 * scales and looks of a trade. buildLayout() and createTradeDataSources() run the platform's
 * version first and then change what it made, so their order of calls matters. The other hooks
 * each set one thing and keep no state here.
 */
#include "client/ui/vxtradescreen.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxtradetabledriver.h"
#include "client/ui/skinnedbackground.h"
#include "client/widgets/vxbindercanvascontainer.h"
#include "client/widgets/vxfilterpanel.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvpushbutton.h"

#include <QLayout>

namespace {

constexpr int kTradeCardSize = 1;
constexpr int kTradeMozCardSize = 2;
constexpr float kOfferScale = 0.75f;
constexpr int kDropBoxSpacing = 5;
constexpr int kTradeButtonFontSize = 10;

} // namespace

VXTradeScreen::VXTradeScreen(QWidget* parent, const char* name, int tradeLobbyId)
    : HVTradeScreen(parent, name, tradeLobbyId)
{
}

void VXTradeScreen::createFilterPanel()
{
    mFilterPanel = new VXFilterPanel(this, "filterPanel");
}

HVBinderCanvasContainer* VXTradeScreen::createBinderContainer()
{
    return new VXBinderCanvasContainer(this, "binder");
}

void VXTradeScreen::setupMozDataSource(HVCardDataSource* source)
{
    source->setHelper(VXCardDataSourceHelper::makeSerial(kTradeMozCardSize, true));
}

void VXTradeScreen::setupTradeDataSource(HVCardDataSource* source)
{
    source->setHelper(VXCardDataSourceHelper::makeSerial(kTradeCardSize, true));
}

void VXTradeScreen::buildLayout()
{
    HVTradeScreen::buildLayout();
    // Only the margins and spacing depend on a layout; the black background below is set in either
    // case.
    if (QLayout* interior = tradeBoxInterior()->layout()) {
        interior->setContentsMargins(kDropBoxSpacing, kDropBoxSpacing, kDropBoxSpacing, kDropBoxSpacing);
        interior->setSpacing(kDropBoxSpacing);
    }
    setSkinnedBackground(tradeBoxInterior(), "black");
    chatFrame()->loadPixmap("stretch_panel_fill", HVPixmapFactory::kSkinImage);
    setSkinnedBackground(chatPanel(), "stretch_panel_fill");
}

void VXTradeScreen::createTradeDataSources()
{
    // The platform's call has to come first, because the two collection sources it creates are
    // handed to the drivers straight after.
    HVTradeScreen::createTradeDataSources();
    (new VXTradeTableDriver(yourDataSource(), "yourTableDriver"))->setDataSource(yourDataSource());
    (new VXTradeTableDriver(theirDataSource(), "theirTableDriver"))->setDataSource(theirDataSource());
}

void VXTradeScreen::adjustTradeContainers()
{
    // Both offers take the same scale of 0.75, so neither side's cards look larger than the
    // other's.
    youGetContainer()->setScale(kOfferScale);
    theyGetContainer()->setScale(kOfferScale);
}

void VXTradeScreen::styleTradeButton(HVPushButton* button)
{
    button->setFontSize(kTradeButtonFontSize);
    button->setPixmapName("button_tiny");
}

void VXTradeScreen::updateBinderGrid()
{
    // Without a main window the screen counts as not compact and asks for the grid (3, 4); compact
    // mode lowers it to (2, 3). A collection that has no source yet is skipped.
    const bool compact = sMainWindow && sMainWindow->isCompactMode();
    for (HVTradeCardDataSource* collection : {theirDataSource(), yourDataSource()})
        if (collection)
            collection->setMinimumGrid(compact ? 2 : 3, compact ? 3 : 4);
}

#include "moc_vxtradescreen.cpp"
