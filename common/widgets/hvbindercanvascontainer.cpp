/*
 * Paints a binder page as one pixmap and fits a grid of cards into it. A resize is handled on a
 * later pass of the event loop: handleResize calls drawBinder, which sets the card area, then
 * takes the rows and columns from the card source and derives the scale. updateScale carries that
 * scale to the data source's elements and refreshes buttons and arrows. Until initBinder has made
 * the page sprite, a resize only records the size. Arrow visibility and the current set are kept
 * here, so they can be set before a subclass has made the items.
 */
#include "common/widgets/hvbindercanvascontainer.h"

#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpixmapsprite.h"

#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kSideMargin = 10;
constexpr int kBottomMargin = 50;
constexpr int kPageZ = -1000;

QPixmap binderPicture(const QString& name)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kGeneralImage, pixmap);
    return pixmap;
}

} // namespace

HVBinderCanvasContainer::HVBinderCanvasContainer(QWidget* parent, const QString& name) : HVCanvasContainer(parent)
{
    setObjectName(name);
}

HVBinderCanvasContainer::~HVBinderCanvasContainer() = default;

// These are virtual calls, so they cannot be made from the constructor: an override in a subclass
// would not be reached there.
void HVBinderCanvasContainer::initBinder()
{
    createPageSprite();
    createSetButtons();
    setupBinderArrowButtons();
}

void HVBinderCanvasContainer::buildCanvas()
{
    HVCanvasContainer::buildCanvas();
    getCanvasView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    getCanvasView()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    getCanvasView()->setAutoResize(false);
    setBinderBackground();
}

void HVBinderCanvasContainer::setBinderBackground()
{
    setBackground("parchment", HVPixmapFactory::kSkinImage);
}

// Applies the stored flags to the new items, since the flags may have been set while there were no
// arrows. Either pointer may be null.
void HVBinderCanvasContainer::setArrowItems(QGraphicsItem* previous, QGraphicsItem* next)
{
    mPrevArrow = previous;
    mNextArrow = next;
    setPrevArrowShown(mPrevArrowShown);
    setNextArrowShown(mNextArrowShown);
}

void HVBinderCanvasContainer::setPrevArrowShown(bool shown)
{
    mPrevArrowShown = shown;
    if (mPrevArrow)
        mPrevArrow->setVisible(shown);
}

void HVBinderCanvasContainer::setNextArrowShown(bool shown)
{
    mNextArrowShown = shown;
    if (mNextArrow)
        mNextArrow->setVisible(shown);
}

void HVBinderCanvasContainer::setCurrentSet(int set)
{
    if (set == mCurrentSet)
        return;
    mCurrentSet = set;
    // The timer is bound to this object, so the call is dropped if the container is destroyed
    // first.
    QTimer::singleShot(0, this, &HVBinderCanvasContainer::updateBinderSetButtons);
}

QSize HVBinderCanvasContainer::getCardSize()
{
    // Only a fallback: handleResize divides by this size, so a subclass has to return its real
    // cell size for the cards to fit.
    qWarning("HVBinderCanvasContainer::getCardSize() needs to be implemented.");
    return QSize(20, 20);
}

QSize HVBinderCanvasContainer::minimumCanvasSize()
{
    return QSize(40, 10);
}

void HVBinderCanvasContainer::createPageSprite()
{
    // A second call keeps the existing sprite, which the card layout and drawBinder go on using.
    if (mPageSprite)
        return;
    mPageSprite = new HVPixmapSprite(this, nullptr, 0);
    mPageSprite->setSize(0, 0);
}

void HVBinderCanvasContainer::resizeEvent(QResizeEvent* event)
{
    HVCanvasContainer::resizeEvent(event);
    // The first resize a widget gets is the one it is shown at, laid out in
    // its screen: the pages are laid out for it as for every later one.
    QTimer::singleShot(0, this, &HVBinderCanvasContainer::handleResize);
}

void HVBinderCanvasContainer::handleResize()
{
    // Several resizes in a row each queue a call; the first one to run sees the final size and the
    // rest end here.
    if (size() == mLastSize)
        return;
    mLastSize = size();
    if (!mPageSprite)
        return;
    // Must come first: it recomputes mCardArea for the new size, and the scale below is taken from
    // that area.
    drawBinder();
    auto* source = qobject_cast<HVCMCardDataSource*>(dataSource());
    if (!source)
        return;
    // The pages are rebuilt before the rows and columns are read, so that the scale uses the
    // counts of the new layout.
    source->rebuildPages();
    const int rows = source->getRows();
    const int columns = source->getColumns();
    const QSize card = getCardSize();
    double pageWidth = mCardArea.width();
    if (mTwoPage == 1)
        pageWidth = mCardArea.width() / 2 - mPageGap;
    // The tighter direction wins and cards are never enlarged. On a spread with a card area of 820
    // by 600 and a gap of 10, one page is 820 / 2 - 10 = 400 wide; 4 columns of 125 give 0.8, 3
    // rows of 200 give 1.0, so the scale is 0.8.
    const double horizontal = pageWidth / columns / std::max(card.width(), 1);
    const double vertical = double(mCardArea.height()) / rows / std::max(card.height(), 1);
    mCardScale = std::min({horizontal, vertical, 1.0});
    setScale(static_cast<float>(mCardScale));
    updateScale();
    // updateScale has just set the scene to minimumCanvasSize, so the widget's size has to be
    // applied after it.
    if (getCanvas())
        getCanvas()->setSceneRect(0, 0, width(), height());
    setCanvasSize(width(), height());
}

void HVBinderCanvasContainer::updateScale()
{
    drawBinder();
    HVCanvasContainer::updateScale();
    // The elements are updated before the layout runs, so that it places them at their new sizes.
    if (HVDataSource* source = dataSource()) {
        source->updateAllElements();
        source->performLayout();
    }
    const QSize minimum = minimumCanvasSize();
    if (getCanvas())
        getCanvas()->setSceneRect(0, 0, minimum.width(), minimum.height());
    setCanvasSize(minimum.width(), minimum.height());
    updateBinderSetButtons();
    setupBinderArrowButtons();
}

// The lists fill BinderPictures by position: fill, lower, upper, bottom and top of the binding,
// ring, spacer. A new member or a changed order has to be followed in both lists.
HVBinderCanvasContainer::BinderPictures HVBinderCanvasContainer::loadPictures() const
{
    if (mTwoPage == 1)
        return {binderPicture("binder_fill"),      binderPicture("binder_bottom_middle"),
                binderPicture("binder_top_middle"), binderPicture("binder_bind_bottom"),
                binderPicture("binder_bind_top"),   binderPicture("binder_bind_middle_ring"),
                binderPicture("binder_bind_middle_spacer")};
    return {binderPicture("left_binder_fill"),     binderPicture("left_binder_ll"),
            binderPicture("left_binder_ul"),       binderPicture("left_binder_bind_bottom"),
            binderPicture("left_binder_bind_top"), binderPicture("left_binder_bind_middle_ring"),
            binderPicture("left_binder_bind_middle_spacer")};
}

int HVBinderCanvasContainer::pictureLeft(const QPixmap& picture, int centre)
{
    return centre < 0 ? 0 : centre - picture.width() / 2;
}

// Spreads the height left over by whole rings evenly over the spacers. With a height of 500, end
// pictures of 50 each and rings of 90, 400 is free: 400 / 90 + 1 = 5 spacers share the remainder
// of 40, 8 each. Four rings are drawn, the last ending at 442. The ring height must not be 0,
// which drawBinder checks.
void HVBinderCanvasContainer::drawBindingColumn(QPainter& painter, const BinderPictures& pictures, int centre, int height)
{
    const int ringHeight = pictures.ring.height();
    const int free = height - pictures.bindBottom.height() - pictures.bindTop.height();
    const int rings = free / ringHeight + 1;
    const int spacerHeight = (free % ringHeight) / rings;
    const int end = height - pictures.bindBottom.height();
    const int spacerLeft = pictureLeft(pictures.spacer, centre);
    int y = pictures.bindTop.height();
    while (y < end - ringHeight) {
        HVPaintUtils::fillWithPixmap(painter, spacerLeft, y, pictures.spacer.width(), spacerHeight, pictures.spacer);
        y += spacerHeight;
        painter.drawPixmap(pictureLeft(pictures.ring, centre), y, pictures.ring);
        y += ringHeight;
    }
    // Fills what is left above the bottom picture, here 442 to 450, including pixels lost to the
    // integer division.
    if (end > y)
        HVPaintUtils::fillWithPixmap(painter, spacerLeft, y, pictures.spacer.width(), end - y, pictures.spacer);
}

void HVBinderCanvasContainer::drawBinder()
{
    // A widget of 800 by 600 leaves a page of 780 by 540, with its corner at 10, 10.
    const QRect area = rect().adjusted(kSideMargin, kSideMargin, -kSideMargin, -kBottomMargin);
    // The insets are four distances kept as the edges of a rectangle: right() and bottom() count
    // inwards from the page's far edges, so they have to be given as coordinates, not as a width
    // and height.
    mCardArea = QRect(QPoint(0, 0), area.size())
                    .adjusted(mPageInsets.left(), mPageInsets.top(), -mPageInsets.right(), -mPageInsets.bottom());
    if (!mPageSprite || area.width() <= 0 || area.height() <= 0)
        return;
    const BinderPictures pictures = loadPictures();
    const int width = area.width();
    const int height = area.height();
    const int free = height - pictures.bindBottom.height() - pictures.bindTop.height();
    // Without a ring picture (a skin that lacks it) the rings could not be
    // counted, a division by its height: the page keeps its former picture.
    if (free > 0 && pictures.ring.height() > 0) {
        QPixmap page(width, height);
        page.fill(Qt::transparent);
        QPainter painter(&page);
        const bool spread = mTwoPage == 1;
        const int inset = spread ? 10 : 20;
        HVPaintUtils::fillWithPixmap(painter, QRect(QPoint(inset, 10), QPoint(width - inset, height - 10)),
                                     pictures.fill);
        HVPaintUtils::drawFrame(spread ? "binder" : "left_binder", HVPixmapFactory::kGeneralImage, painter,
                                page.rect(), nullptr, false);
        // The binding: centred on a spread, along the left edge of a page.
        const int centre = spread ? width / 2 : -1;
        painter.drawPixmap(pictureLeft(pictures.upper, centre), 0, pictures.upper);
        painter.drawPixmap(pictureLeft(pictures.bindTop, centre), 0, pictures.bindTop);
        painter.drawPixmap(pictureLeft(pictures.lower, centre), height - pictures.lower.height(), pictures.lower);
        painter.drawPixmap(pictureLeft(pictures.bindBottom, centre), height - pictures.bindBottom.height(),
                           pictures.bindBottom);
        drawBindingColumn(painter, pictures, centre, height);
        // Painting has to end before the pixmap is handed to the sprite.
        painter.end();
        mPageSprite->setPixmap(page, false);
        mPageSprite->setSize(width, height);
    }
    const QPoint origin = area.topLeft();
    mPageSprite->placeAt(0, origin.x(), origin.y(), kPageZ);
    mPageSprite->show();
    // Up to here the card area is relative to the page; this moves it to the canvas position of
    // the page.
    mCardArea.translate(origin);
}

#include "moc_hvbindercanvascontainer.cpp"
