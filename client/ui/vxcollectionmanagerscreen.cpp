/*
 * Fills in the collection manager for this game: it supplies the filter panel, the binder and the
 * card data source, and arranges them on the screen. The methods work on members shared with the
 * base class, so layoutScreen needs the filter panel, the collection panel and the online data
 * source to exist already. The account's collection is the only one offered.
 */
#include "client/ui/vxcollectionmanagerscreen.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcmtabledriver.h"
#include "client/widgets/vxbindercanvascontainer.h"
#include "client/widgets/vxfilterpanel.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvfilterpanel.h"

#include <QBoxLayout>

namespace {

constexpr int kCollectionCardSizeMode = 1;
constexpr int kCollectionMozCardSizeMode = 2;
constexpr int kCollectionNavTab = 4;
// The binder tab the account's collection opens on.
constexpr int kFirstBinderTab = 2;
constexpr int kAccountCollectionTab = 1;

} // namespace

VXCollectionManagerScreen::VXCollectionManagerScreen(QWidget* parent, const char* name)
    : HVCollectionManagerScreen(parent, name)
{
}

void VXCollectionManagerScreen::layoutScreen()
{
    // Two columns: the filter panel keeps its own width on the left, and the collection panel has
    // the stretch factor and takes the remaining width.
    auto* box = new QHBoxLayout(this);
    box->setSpacing(5);
    box->setContentsMargins(10, 10, 10, 10);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* column : {left, right}) {
        column->setSpacing(0);
        column->setContentsMargins(0, 0, 0, 0);
        column->addSpacing(3);
    }
    // The top alignment and the stretch below keep the filter panel at the upper edge when the
    // window grows taller.
    left->addWidget(mFilterPanel, 0, Qt::AlignTop);
    left->addSpacing(5);
    left->addStretch();
    right->addWidget(mCollectionPanel, 1);
    right->addSpacing(5);
    box->addLayout(left);
    box->addLayout(right, 1);
    createNavTabBar(box, kCollectionNavTab);
    mOnlineDataSource->setCurrentTab(kFirstBinderTab, false);
}

void VXCollectionManagerScreen::setupCollectionPanel()
{
    mCollectionPanel->setPanelTitle(tr("Collection"));
}

HVBinderCanvasContainer* VXCollectionManagerScreen::createBinderContainer()
{
    return new VXBinderCanvasContainer(this, "binder");
}

void VXCollectionManagerScreen::createFilterPanel()
{
    mFilterPanel = new VXFilterPanel(this, "filterPanel");
}

void VXCollectionManagerScreen::createDataSources()
{
    mOnlineDataSource = new HVCMCardDataSource(this);
    (new VXCMTableDriver(mOnlineDataSource, "cmTableDriver"))->setDataSource(mOnlineDataSource);
    // The owner, the count rules and the helper are set before setData names the account, so the
    // source is configured by the time it gets its data.
    mOnlineDataSource->setOwnerScreen(this);
    mOnlineDataSource->setOwnedCountsLocked(true);
    mOnlineDataSource->setMaskZeroQuantity(true);
    mOnlineDataSource->setHelper(VXCardDataSourceHelper::makeSerial(kCollectionCardSizeMode, true));
    // The account id is passed as decimal text, so 42 becomes "42".
    mOnlineDataSource->setData(QString("%1").arg(HVSettings::instance()->getEffectiveAccountID()));
    updateBinderGrid();
}

void VXCollectionManagerScreen::createCollectionTabs()
{
    // With -1 the offline tab matches no tab index; the account's collection is the one made
    // current.
    mOfflineTab = -1;
    mOnlineTab = kAccountCollectionTab;
    mCollectionPanel->setCurrentTab(mOnlineTab);
}

// This source gets the same kind of helper as the main one, but with card size mode 2 in place of
// 1.
void VXCollectionManagerScreen::setupMozDataSource(HVCMCardDataSource* source)
{
    source->setHelper(VXCardDataSourceHelper::makeSerial(kCollectionMozCardSizeMode, true));
}

void VXCollectionManagerScreen::updateBinderGrid()
{
    // Without a main window the normal grid is used. Compact mode lowers the minimum from 3 by 5
    // to 2 by 2. The check on the source allows a call before createDataSources has run, which
    // calls this method itself once the source exists.
    const bool compact = sMainWindow && sMainWindow->isCompactMode();
    if (mOnlineDataSource)
        mOnlineDataSource->setMinimumGrid(compact ? 2 : 3, compact ? 2 : 5);
}

// The summary is shown as the subtitle, leaving the title set by setupCollectionPanel as it is.
void VXCollectionManagerScreen::handleSummaryTextChanged(const QString& text)
{
    mCollectionPanel->setSubTitleText(text);
}

#include "moc_vxcollectionmanagerscreen.cpp"
