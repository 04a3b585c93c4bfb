#include "client/ui/vxtradescreen.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/widgets/vxbindercanvascontainer.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/widgets/hvfilterpanel.h"

namespace {

constexpr int kTradeCardSize = 1;
constexpr int kTradeMozCardSize = 2;

// Cards of the size mode that may be dropped, with serial sprite ids.
VXCardDataSourceHelper* tradeCardHelper(int sizeMode)
{
    auto* helper = new VXCardDataSourceHelper;
    helper->setCardSizeMode(sizeMode);
    helper->setDropAllowed(true);
    helper->setSerialSpriteIDs(true);
    return helper;
}

} // namespace

VXTradeScreen::VXTradeScreen(QWidget* parent, const char* name, int tradeLobbyId)
    : HVTradeScreen(parent, name, tradeLobbyId)
{
}

void VXTradeScreen::createFilterPanel()
{
    mFilterPanel = new HVFilterPanel(this, "filterPanel");
}

HVBinderCanvasContainer* VXTradeScreen::createBinderContainer()
{
    return new VXBinderCanvasContainer(this, "binder");
}

void VXTradeScreen::setupMozDataSource(HVCardDataSource* source)
{
    source->setHelper(tradeCardHelper(kTradeMozCardSize));
}

void VXTradeScreen::setupTradeDataSource(HVCardDataSource* source)
{
    source->setHelper(tradeCardHelper(kTradeCardSize));
}
