/*
 * Shows one card on a canvas that neither drags, drops nor gives hover tips, and sizes the panel
 * to fit it. The constructor prepares the canvas and follows the main window, setDataSource() puts
 * in the blank card and takes the card's size, and showElement() then replaces the card. The
 * height has two sources, the card's size or the stored compact height, and the main window's mode
 * decides between them.
 */
#include "common/widgets/hvmozpanel.h"

#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvstyle.h"
#include "common/property/archetypedb.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"

#include <QVBoxLayout>

namespace {

// Room around the card: beside it, and below it and the spacing above.
constexpr int kWidthMargin = 10;
constexpr int kHeightMargin = 15;
constexpr int kTopSpacing = 10;

} // namespace

HVMozPanel::HVMozPanel(QWidget* parent, const char* name) : QWidget(parent), mContainer(new HVCanvasContainer(this))
{
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(kTopSpacing);
    mContainer->setObjectName("mozContainer");
    mContainer->buildCanvas();
    if (HVStyle* style = HVStyle::instance())
        style->setMozPanelParchment(mContainer);
    mContainer->setScale(1.0f);
    mContainer->setMargin(QPoint(3, 3));
    mContainer->setLayoutStrategy(HVDataSource::kFlowLayout);
    mContainer->setDragEnabled(false);
    mContainer->setDropEnabled(false);
    mContainer->setHoverTips(false);
    // Sets the starting scale and, in compact mode, the height. In normal mode the height waits
    // for setDataSource(), as there is no card to measure yet.
    handleCompactModeChange();
    layout->addWidget(mContainer);
    if (sMainWindow) {
        connect(sMainWindow, &HVMainWindow::showInMOZ, this, &HVMozPanel::showElement);
        connect(sMainWindow, &HVMainWindow::compactModeChanged, this, &HVMozPanel::handleCompactModeChange);
    }
}

bool HVMozPanel::isCompact()
{
    return sMainWindow && sMainWindow->isCompactMode();
}

void HVMozPanel::setDataSource(HVCardDataSource* dataSource)
{
    mDataSource = dataSource;
    mContainer->setDataSource(dataSource);
    // Without a source the panel keeps the size it had.
    if (!dataSource)
        return;
    mContainer->rebuild();
    dataSource->addElement(kBlankCardID, 0, 0, true);
    if (HVCardRep* blank = dataSource->getRepForDataID(kBlankCardID)) {
        blank->setGameElement(false);
        blank->setArchetypeID(kBlankCardID);
    }
    // A card of 200 by 285 gives a panel of 210 by 300 in normal mode; the top spacing takes 10 of
    // that height and leaves the canvas 290.
    const QSize card = dataSource->getCardSize(nullptr);
    setFixedWidth(card.width() + kWidthMargin);
    // In compact mode the panel keeps its compact height: the card's full
    // height would stand the panel over the compact window's bottom until
    // the next change of mode.
    setFixedHeight(isCompact() ? mCompactHeight : card.height() + kHeightMargin);
}

// Outside compact mode the height is only stored, and handleCompactModeChange() applies it when
// the mode next turns compact.
void HVMozPanel::setCompactHeight(int height)
{
    mCompactHeight = height;
    if (isCompact()) {
        setFixedHeight(height);
        updateGeometry();
    }
}

void HVMozPanel::showElement(int elementId)
{
    // The source is held by a QPointer, so this test also covers one that has been deleted since
    // it was set.
    if (!mDataSource || elementId < 0 || elementId == mShownElement || elementId == kBlankCardID ||
        elementId == kPlaceholderID)
        return;
    // The result is dropped; the call only asks for the archetype before the card is added.
    if (!mArchetypePreloadOff)
        ArchetypeDB::instance().getArchetype(mDataSource->getArchetypeIDForDataID(elementId));
    mDataSource->rebuild(false);
    mDataSource->addElement(elementId, 0, 0, true);
    mShownElement = elementId;
}

void HVMozPanel::handleCompactModeChange()
{
    if (isCompact()) {
        setFixedHeight(mCompactHeight);
        mContainer->setVScrollBarMode(0);
        mContainer->changeScale(kCompactScale);
    } else {
        mContainer->setVScrollBarMode(1);
        if (mDataSource)
            setFixedHeight(mDataSource->getCardSize(nullptr).height() + kHeightMargin);
        mContainer->changeScale(1.0f);
    }
    updateGeometry();
}

#include "moc_hvmozpanel.cpp"
