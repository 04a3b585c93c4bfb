/*
 * Draws one element of a card data source into the label and shows tips for it. showElement()
 * sorts out the ids that show nothing, adds the element to the source, lets the pixmap factory
 * draw the face and report its links, then fits the label to the face. doRepaint() takes the same
 * path, and the link handlers look up their text for the element last shown.
 */
#include "common/widgets/hvstaticcard.h"

#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardpixmapfactory.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdatasourcehelper.h"
#include "common/widgets/hvtooltip.h"

#include <QBitmap>

namespace {

// Where a link's tip stands: right of the link, else left of it.
constexpr int kTipGap = 5;
constexpr int kTipWidth = 200;
constexpr int kTipHeight = 50;

} // namespace

HVStaticCard::HVStaticCard(QWidget* parent, const char* name) : HVLabelDB(parent, name)
{
    connect(this, qOverload<const QString&, const QRect&>(&HVLabel::linkPressed), this, &HVStaticCard::handleLinkPressed);
    connect(this, qOverload<const QString&, const QRect&>(&HVLabel::linkReleased), this, &HVStaticCard::handleLinkReleased);
}

void HVStaticCard::showElement(int elementId)
{
    if (!mDataSource) {
        hide();
        return;
    }
    // Forgetting the shown element lets a later call with the same id draw it again.
    if (elementId < 0) {
        mShownElement = 0;
        hide();
        return;
    }
    // Zero means that nothing is shown, so a request for element 0 also ends here unless a refresh
    // is pending.
    if (elementId == mShownElement && !mRefreshPending)
        return;
    HVCardPixmapFactory* factory = mDataSource->getCardPixmapFactory();
    // Without a factory nothing changes, and a pending refresh stays pending for the next call.
    if (elementId == kPlaceholderID || elementId == kBlankCardID || !canShowElement(elementId) || !factory) {
        if (factory)
            hide();
        return;
    }
    // Cleared before the lookup, so that after a failure the same id can be tried again.
    mShownElement = 0;
    mRefreshPending = false;
    mDataSource->rebuild(false);
    mDataSource->addElement(elementId, 0, 0, true);
    HVCardRep* rep = mDataSource->getRepForDataID(elementId);
    if (!rep || !rep->getArchetype()) {
        hide();
        return;
    }
    mShownElement = elementId;
    QPixmap face;
    QList<HVLinkArea> links;
    factory->drawCard(0, mDataSource, rep->getElementID(), nullptr, face, mDataSource->getCardSize(rep), mRotation,
                      1.0, false, links);
    setLinkAreas(links);
    setLinksEnabled(!links.isEmpty());
    setPixmap(face);
    // The mask cuts the transparent parts of the face out of the widget.
    if (!face.mask().isNull())
        setMask(face.mask());
    resize(face.size());
    paintPixmap();
    show();
    HVDataSourceHelper* helper = mDataSource->getHelper();
    // The size is the new face's by now: for a face 200 wide the tip's rectangle starts at x 203.
    const QString tip = helper ? helper->toolTipText(rep->getElementID(), 0) : QString();
    if (!tip.isEmpty())
        HVToolTip::addWithGeometry(QRect(QPoint(width() + 3, 0), size()), this, tip);
}

void HVStaticCard::doRepaint()
{
    // The flag gets the same id past the early return in showElement().
    mRefreshPending = true;
    showElement(mShownElement);
}

void HVStaticCard::handleLinkPressed(const QString& link, const QRect& area)
{
    HVCardRep* rep = mDataSource ? mDataSource->getRepForDataID(mShownElement) : nullptr;
    const QString text = rep ? mDataSource->linkText(rep->getElementID(), link) : QString();
    if (text.isEmpty())
        return;
    // For a link from x 300 to 359 the right tip starts at 364; the left one starts at 95 and ends
    // at 294.
    const QRect right(QPoint(area.right() + kTipGap, area.top()), QSize(kTipWidth, kTipHeight));
    const QRect left(QPoint(area.left() - kTipGap - kTipWidth, area.top()), QSize(kTipWidth, kTipHeight));
    HVToolTip::showNow(this, area, text, right, left);
}

void HVStaticCard::handleLinkReleased(const QString& link, const QRect& area)
{
    HVToolTip::hide();
    HVToolTip::remove(this, area);
}

#include "moc_hvstaticcard.cpp"
