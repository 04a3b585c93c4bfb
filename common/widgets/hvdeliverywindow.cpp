/*
 * Builds a tabbed dialog in which a delivery becomes a page with a card canvas, its own data
 * source, an optional notice about unopened products and an OK button. The tab number ties
 * everything together: it picks the page in the panel's stack and indexes the parallel lists of
 * titles, descriptions and sources. buildFrame has to run before the first addDelivery, because it
 * empties the title lists. Selecting a tab swaps title, subtitle and page, and hovering a card
 * looks it up in the current tab's source and passes its archetype on by signal.
 */
#include "common/widgets/hvdeliverywindow.h"

#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvstyle.h"
#include "common/sort/sortcriteria.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextedit.h"

#include <QBoxLayout>

namespace {

// The delivered cards sort by these keys, each ascending.
constexpr int kDeliverySortKeys[] = {76, 73, 74};
constexpr int kMessageHeight = 90;

} // namespace

HVDeliveryWindow::HVDeliveryWindow(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // Closing the window deletes it, so it must be created with new, and a pointer kept to it is
    // dead once it has closed.
    setAttribute(Qt::WA_DeleteOnClose);
}

void HVDeliveryWindow::buildFrame()
{
    setTabsEnabled(true);
    setFixedSize(750, 550);
    HVGenericDialog::buildFrame();
    // The pages live in the panel's widget stack, so the dialog's ordinary main widget would just
    // take up room.
    mainWidget()->hide();
    enableCloseButton();
    mPageTitles.clear();
    mPageDescriptions.clear();
    if (sMainWindow)
        connect(this, &HVDeliveryWindow::updateMOZ, sMainWindow, &HVMainWindow::updateMOZ);
    connect(containerBG(), &HVContainerBG::tabSelected, this, &HVDeliveryWindow::handleTabChanged);
}

void HVDeliveryWindow::configureCanvas(HVCanvasContainer* canvas)
{
    canvas->setScale(0.33f);
    canvas->setSpacing(QPoint(4, 4));
    canvas->setMargin(QPoint(5, 8));
}

// The parts are optional: "trade" with id 12 and 3 items gives "Trade session: 12 (3 items)", an
// unknown kind with 3 items gives "(3 items)", and an unknown kind without items gives an empty
// text.
QString HVDeliveryWindow::description(const QString& kind, int relatedId, int purchaseOrder, int items)
{
    QString text;
    if (kind == "trade")
        text = tr("Trade session: %1").arg(relatedId);
    else if (kind == "create")
        text = tr("Purchase order: %1").arg(purchaseOrder);
    else if (kind == "tournament")
        text = tr("Tournament ID#: %1").arg(relatedId);
    else if (kind == "league")
        text = tr("League ID#: %1").arg(relatedId);
    if (items > 0)
        text += (text.isEmpty() ? QString() : QString(" ")) + tr("(%1 items)").arg(items);
    return text;
}

void HVDeliveryWindow::addDelivery(const std::vector<int>& itemIds, int transaction, const QString& kind,
                                   int relatedId, int purchaseOrder)
{
    HVContainerBG* panel = containerBG();
    // This number is later used as an index into the lists, so every call must append exactly one
    // entry to each of them.
    const int tab = addTab(tr("Trans: %1").arg(transaction));
    auto* page = new QWidget(panel);
    page->setObjectName("deliveryPage");
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);

    // The window, not the page, is the parent, so the source lives until the window is destroyed.
    auto* source = new HVDBCardDataSource(this);
    source->setShowQuantity(true);
    // Delivered boosters and starter decks show too.
    source->setShowProducts(true);
    // The hook runs while the source is still empty, before the sort keys and the items go in.
    configureDataSource(source);
    for (const int key : kDeliverySortKeys) {
        auto* criterion = new SortCriteria;
        criterion->setPropertyKey(key);
        criterion->setDirection(1);
        source->addSortCriterion(criterion);
    }
    auto* canvas = new HVCanvasContainer(page);
    canvas->setObjectName("deliveryCanvas");
    canvas->buildCanvas();
    if (HVStyle* style = HVStyle::instance())
        style->setCanvasParchment(canvas);
    canvas->setLayoutStrategy(1);
    canvas->setDragEnabled(false);
    canvas->setDropEnabled(false);
    // Called after the defaults above, so an override can replace the layout and the drag and drop
    // settings, but before the canvas gets its source.
    configureCanvas(canvas);
    canvas->setDataSource(source);
    layout->addWidget(canvas, 1);
    connect(canvas, &HVContainer::elementFocused, this, &HVDeliveryWindow::updateMOZFromDelivery);
    mCanvases.append(canvas);
    mDataSources.append(source);

    bool openable = false;
    // An id for which the source yields no card is passed over here; one openable product is
    // enough to bring up the notice below.
    for (const int id : itemIds) {
        source->addElement(id, 0, 0, false);
        if (HVCardRep* rep = source->getRepForDataID(id))
            openable = openable || rep->isOpenable();
    }
    // The delivered cards become the listing, in the window's order.
    source->showAllElements();
    canvas->rebuild();
    source->updateAllElements();

    // Title and description must be in the lists before handleTabChanged runs at the end, as it
    // reads them by tab number. The item count is that of the ids given, duplicates included.
    mPageTitles.append(tr("Transaction: %1").arg(transaction));
    mPageDescriptions.append(description(kind, relatedId, purchaseOrder, static_cast<int>(itemIds.size())));

    if (openable) {
        auto* message = new HVTextEdit(page, "messageLabel");
        message->setReadOnly(true);
        message->setFixedHeight(kMessageHeight);
        message->setPlainText(
            tr("One or more of the items in this order is a booster pack or starter deck and must be opened to use "
               "the cards in normal play. To open the products, open the Collection Manager and right click the "
               "product.") +
            "\n\n" +
            tr("If you intend to use the cards in a Draft or Sealed tournament, do not open the product, as "
               "tournaments require unopened products."));
        layout->addWidget(message);
    }
    // Without a style a plain widget stands in for the bar. It has no layout of its own, so a row
    // is made for it, while a box layout that comes with a styled bar is reused.
    QWidget* bar = HVStyle::instance() ? HVStyle::instance()->buildButtonBar(page) : new QWidget(page);
    auto* row = qobject_cast<QBoxLayout*>(bar->layout());
    if (!row)
        row = new QHBoxLayout(bar);
    auto* ok = new HVPushButton(bar, "okButton");
    ok->setPixmapName(kButtonPixmap);
    ok->setText(tr("OK"));
    row->addWidget(ok, 0, Qt::AlignRight | Qt::AlignVCenter);
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(bar);

    panel->addWidgetToStack(page, tab);
    panel->setActiveWidgetInStack(tab);
    panel->setCurrentTab(tab);
    // Called directly, so the titles are right even if the panel does not report the tab change.
    handleTabChanged(tab);
}

void HVDeliveryWindow::handleTabChanged(int tab)
{
    // A tab whose title is not stored yet, as while addDelivery is still at work, is ignored.
    if (tab < 0 || tab >= mPageTitles.size())
        return;
    // The tabs stand where a tabbed panel's big title would: the title goes
    // into the title row.
    setTitleText(mPageTitles[tab]);
    containerBG()->setSubTitleText(mPageDescriptions[tab]);
    containerBG()->setActiveWidgetInStack(tab);
}

// Element ids are looked up in the source of the current tab. Without such a tab or card the
// signal still goes out with -1, so that receivers can clear what they show.
void HVDeliveryWindow::updateMOZFromDelivery(int elementId)
{
    const int tab = containerBG()->currentTab();
    HVDBCardDataSource* source = tab >= 0 && tab < mDataSources.size() ? mDataSources[tab] : nullptr;
    HVCardRep* rep = source ? source->getRepForElement(elementId) : nullptr;
    emit updateMOZ(rep ? rep->getArchetypeID() : -1);
}

#include "moc_hvdeliverywindow.cpp"
