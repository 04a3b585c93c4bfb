/*
 * Shows one card enlarged beside a point on the board and then removes itself. startDisplay draws
 * the card into an image and registers for animation; each advance scales that image by the time
 * elapsed and places it within the visible area. When the growth ends a timer starts, and its
 * event or a click on the card leads to handleDone. That method hides the card, unblocks the event
 * sink and deletes the object, so it has to run once per display.
 */
#include "client/kernel/vxplaymatcard.h"

#include "client/kernel/vxcarddatasourcehelper.h"
#include "client/kernel/vxcardpixmapfactory.h"
#include "client/kernel/vxgamedatasource.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpixmapsprite.h"

#include <QPainter>
#include <QTimerEvent>

#include <algorithm>
#include <string>

namespace {

constexpr int kCardBandFontId = 2;
constexpr float kCardShortestGrowth = 0.001f;
constexpr int kCardBandPointSize = 12;
constexpr int kCardBandAlignment = 68;

struct StatusBand {
    QRect band;
    QLine firstStroke;
    QLine secondStroke;
};

// The band and the cross of the negated status, on the small and the big card.
const StatusBand kCardSmallBand{QRect(40, 60, 60, 15), QLine(35, 25, 110, 100), QLine(35, 100, 110, 25)};
const StatusBand kCardBigBand{QRect(85, 130, 100, 20), QLine(53, 47, 220, 215), QLine(54, 215, 220, 47)};

} // namespace

VXPlaymatCard::VXPlaymatCard(QObject* parent, const char* name) : VXPlaymatBase(parent, name) {}

VXPlaymatCard::~VXPlaymatCard()
{
    stopAnimation();
    delete mCardSprite;
}

// mCardImage keeps the full picture with its status, and advance scales from it each time, so
// quality does not fall from step to step. The new sprite stays hidden until advance has placed
// it.
bool VXPlaymatCard::createCardSprite()
{
    mCardImage = drawFace();
    mCardSize = mCardImage.size();
    drawStatus(mCardImage);
    delete mCardSprite;
    mCardSprite = new HVPixmapSprite(mContainer, mDataSource, mElementID);
    mCardSprite->hide();
    return true;
}

// A card without a representation, or one that draws nothing, gives a transparent image of the
// expected size, so the growth and its ending still run.
QImage VXPlaymatCard::drawFace() const
{
    // The card drawn as the card lists draw it, through a source of its own
    // that holds it alone.
    auto* helper = new VXCardDataSourceHelper;
    helper->setCardSizeMode(mSmall ? kSmallMode : kBigMode);
    HVCardDataSource cards(mDataSource);
    cards.setObjectName(QStringLiteral("cardDataSource"));
    cards.setHelper(helper);
    cards.addElement(mElementID, 0, 0, false);
    HVCardRep* rep = cards.getRepForDataID(mElementID);
    const QSize size = rep ? cards.getCardSize(rep) : (mSmall ? kSmallSize : kBigSize);
    QPixmap face;
    if (rep) {
        VXCardPixmapFactory factory;
        QList<HVLinkArea> links;
        factory.drawCard(0, &cards, rep->getElementID(), nullptr, face, size, 0, 1.0, false, links);
    }
    if (face.isNull()) {
        QImage blank(size, QImage::Format_ARGB32);
        blank.fill(Qt::transparent);
        return blank;
    }
    return face.toImage().convertToFormat(QImage::Format_ARGB32);
}

// Paint order matters: the red cross goes down first, the mask covers its middle, and the text
// comes last to stay readable. Other statuses leave the image as it is.
void VXPlaymatCard::drawStatus(QImage& image) const
{
    if (mStatus != kBlocked && mStatus != kNegated)
        return;
    // The inner block ends the painter before the text engine gets the image, since Qt allows one
    // active painter on a device at a time.
    const StatusBand& band = mSmall ? kCardSmallBand : kCardBigBand;
    {
        QPainter painter(&image);
        if (mStatus == kNegated) {
            painter.setPen(QPen(Qt::red, 10));
            painter.drawLine(band.firstStroke);
            painter.drawLine(band.secondStroke);
        }
        QPixmap mask;
        HVPaintUtils::getPixmap(QStringLiteral("mask_50"), 0, mask);
        if (!mask.isNull())
            HVPaintUtils::fillWithPixmap(painter, band.band, mask);
    }
    const QString text = mStatus == kBlocked ? tr("Blocked") : tr("Negated");
    HVTextEngine::instance()->drawText(text, kCardBandPointSize, kCardBandFontId, &image, image.rect(), band.band,
                                       qRgb(255, 255, 255), kCardBandAlignment);
}

// The clock starts last, so the time spent drawing the card is not taken from its growth.
void VXPlaymatCard::startDisplay(float seconds, float startScale, float endScale, const QPoint& anchor)
{
    createCardSprite();
    mAnchor = anchor;
    mScaleKeys.clear();
    mScaleKeys.addKey(0.0f, startScale);
    // A growth of no time still ends: the card then stands at full size at once.
    mScaleKeys.addKey(std::max(seconds, kCardShortestGrowth), endScale);
    mEndScale = endScale;
    startAnimation();
    mClock.start();
}

void VXPlaymatCard::startAnimationTimer()
{
    mTimerID = startTimer(mDisplayTime);
}

QRect VXPlaymatCard::visibleArea() const
{
    const HVCanvasView* view = mContainer ? mContainer->getCanvasView() : nullptr;
    if (!view)
        return QRect();
    const QPoint origin = view->mapToScene(QPoint(0, 0)).toPoint();
    return QRect(origin, view->viewport()->size());
}

// Take an anchor at (700, 300), a full card of 150 by 200, a current size of 75 by 100, a gap of
// 10 and an area of 800 by 600 at (0, 0). The right side would need x 860, so the card goes left,
// to x 700 - 10 - 75 = 615 and y 300 - 50 = 250.
QRect VXPlaymatCard::placeBeside(const QPoint& anchor, const QSize& cardSize, const QSize& size, const QRect& visible)
{
    // The test uses the full card size, not the current one, so a growing card does not change
    // sides midway.
    const bool roomOnRight = visible.contains(QPoint(anchor.x() + cardSize.width() + kAnchorGap, anchor.y()));
    const int x = roomOnRight ? anchor.x() + kAnchorGap : anchor.x() - kAnchorGap - size.width();
    QRect rect(QPoint(x, anchor.y() - size.height() / 2), size);
    if (rect.left() < visible.left())
        rect.moveLeft(visible.left());
    if (rect.top() < visible.top())
        rect.moveTop(visible.top());
    // The right and bottom limits are applied last and win: a card larger than the area keeps its
    // right and bottom edges in view.
    if (rect.left() + size.width() > visible.left() + visible.width())
        rect.moveLeft(visible.left() + visible.width() - size.width());
    if (rect.top() + size.height() > visible.top() + visible.height())
        rect.moveTop(visible.top() + visible.height() - size.height());
    return rect;
}

// The scale follows the clock, not the number of calls, so slow frames skip sizes and do not
// lengthen the growth. At scale 0.5 an image 150 wide is drawn 75 wide, and the floor of 1 keeps
// tiny scales from giving an empty picture.
void VXPlaymatCard::advance()
{
    if (!mCardSprite || mScaleKeys.size() == 0)
        return;
    float scale = 1.0f;
    bool finished = false;
    if (mScaleKeys.getValue(static_cast<float>(mClock.elapsed()) / 1000.0f, scale, kIPolPlayOnceMode, finished)) {
        // The read stops just short of the end: the last picture is the full one.
        if (finished)
            scale = mEndScale;
        const QSize size(std::max(1, static_cast<int>(mCardImage.width() * scale)),
                         std::max(1, static_cast<int>(mCardImage.height() * scale)));
        const QRect rect = placeBeside(mAnchor, mCardSize, size, visibleArea());
        mCardSprite->placeAt(1, rect.x(), rect.y(), kZ);
        mCardSprite->setPixmap(QPixmap::fromImage(mCardImage.scaled(size, Qt::IgnoreAspectRatio,
                                                                    Qt::SmoothTransformation)),
                               true);
        mCardSprite->show();
        mAnimating = true;
    }
    if (finished) {
        mAnimating = false;
        stopAnimation();
        startAnimationTimer();
        // Empty keys mark the growth as over: a further advance returns at once, and handleDone
        // has no animation left to stop.
        mScaleKeys.clear();
    }
}

void VXPlaymatCard::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != mTimerID || mTimerID == 0)
        return;
    // Qt timers repeat, so this one is killed at its first event.
    killTimer(mTimerID);
    mTimerID = 0;
    handleDone(false);
}

// With now true the object is gone on return and the caller must not touch it. The timer event and
// the click pass false, because they are still running inside the object.
void VXPlaymatCard::handleDone(bool now)
{
    if (mAnimating || mScaleKeys.size() != 0) {
        mScaleKeys.clear();
        mAnimating = false;
        stopAnimation();
    }
    // The card lives on until its deferred delete: a display timer left
    // running would end it a second time and release a hold the board has
    // set since.
    if (mTimerID != 0) {
        killTimer(mTimerID);
        mTimerID = 0;
    }
    if (mCardSprite)
        mCardSprite->hide();
    if (sEventSink)
        sEventSink->unblock();
    if (now)
        delete this;
    else
        deleteLater();
}

// The click arrives in screen coordinates and is taken through the viewport into the scene, where
// the sprite's bounds are. Clicks outside the card do nothing.
void VXPlaymatCard::handleLeftMouseButtonClicked(const QPoint& globalPoint)
{
    if (!mCardSprite || !mContainer || !mContainer->getCanvasView())
        return;
    const HVCanvasView* view = mContainer->getCanvasView();
    const QPointF point = view->mapToScene(view->viewport()->mapFromGlobal(globalPoint));
    // A card already ended is hidden: a second click on its place before
    // the deferred delete must not release the board's hold once more.
    if (mCardSprite->isVisible() && mCardSprite->sceneBoundingRect().contains(point))
        handleDone(false);
}

#include "moc_vxplaymatcard.cpp"
