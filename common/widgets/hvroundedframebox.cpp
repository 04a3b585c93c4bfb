/*
 * Has the style paint the box and its title and, while the box is greyed out, covers it with a
 * picture of itself under grey pieces. setGrayedOut() and resizeEvent() both lead to
 * buildOverlay(), which grabs the box, draws the grey pieces on the copy and shows it in a child
 * label. The copy is a snapshot, so later changes to the box stay unseen until the next build.
 */
#include "common/widgets/hvroundedframebox.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>
#include <QScopedValueRollback>

// Looks the picture up at each call; a pixmap left null gives the height 0.
int HVRoundedFrameBox::headerHeight() const
{
    QPixmap top;
    HVPaintUtils::getPixmap(pixmapName() + "_top", HVPixmapFactory::kSkinImage, top, this);
    return top.height();
}

void HVRoundedFrameBox::drawBackground(QPainter& painter)
{
    HVWidgetUtils::tileParentBackground(painter, this, rect());
    if (HVStyle* style = HVStyle::instance())
        style->drawRoundedFrameBoxBackground(painter, this);
}

void HVRoundedFrameBox::drawFrame(QPainter& painter)
{
    if (HVStyle* style = HVStyle::instance())
        style->drawRoundedFrameBoxTitle(painter, this);
}

void HVRoundedFrameBox::resizeEvent(QResizeEvent* event)
{
    HVFrameBox::resizeEvent(event);
    if (mGrayedOut)
        buildOverlay();
}

void HVRoundedFrameBox::setGrayedOut(bool grayedOut)
{
    // The state already set is left alone, which spares a second grab.
    if (grayedOut == mGrayedOut)
        return;
    mGrayedOut = grayedOut;
    if (grayedOut)
        buildOverlay();
    else if (mOverlay)
        mOverlay->hide();
}

void HVRoundedFrameBox::buildOverlay()
{
    if (mBuildingOverlay)
        return;
    const QScopedValueRollback building(mBuildingOverlay, true);
    ensurePolished();
    // A hidden box that is greyed out becomes visible by this.
    show();
    // The former overlay must not be in the grab, or the grey would be laid over grey.
    if (mOverlay)
        mOverlay->hide();
    const auto piece = [](const char* name) {
        QPixmap pixmap;
        HVPaintUtils::getPixmap(QString("grayprefsoverlay_%1").arg(name), HVPixmapFactory::kGeneralImage, pixmap);
        return pixmap;
    };
    const QPixmap bottom = piece("bottom"), fill = piece("fill"), left = piece("left"), ll = piece("ll"),
                  lr = piece("lr"), right = piece("right"), top = piece("top"), ul = piece("ul"), ur = piece("ur");
    // The pieces start below the top margin t, so the strip above it keeps its normal look.
    const int w = width(), h = height(), t = contentMargins().top();
    mOverlayPixmap = grab();
    {
        // The block ends the painter before the label takes the pixmap.
        QPainter painter(&mOverlayPixmap);
        painter.drawPixmap(0, t, ul);
        painter.drawPixmap(w - ur.width(), t, ur);
        painter.drawPixmap(0, h - ll.height(), ll);
        painter.drawPixmap(w - lr.width(), h - lr.height(), lr);
        HVPaintUtils::fillWithPixmap(painter, ul.width(), t, w - ul.width() - ur.width(), top.height(), top);
        HVPaintUtils::fillWithPixmap(painter, ll.width(), h - bottom.height(), w - ll.width() - lr.width(),
                                     bottom.height(), bottom);
        // With h 300, t 30 and corners 10 high, the left edge starts at 40 and is 300 - 20 - 30 =
        // 250 high, ending at 290 where the lower corner begins.
        HVPaintUtils::fillWithPixmap(painter, 0, t + ul.height(), left.width(), h - 2 * ul.height() - t, left);
        HVPaintUtils::fillWithPixmap(painter, w - right.width(), t + ur.height(), right.width(),
                                     h - 2 * ur.height() - t, right);
        HVPaintUtils::fillWithPixmap(painter, left.width(), t + top.height(), w - left.width() - right.width(),
                                     h - top.height() - bottom.height() - t, fill);
    }
    // One label is made at the first greying and used again for later builds.
    if (!mOverlay)
        mOverlay = new HVLabel(this, "overlay");
    mOverlay->setPixmap(mOverlayPixmap);
    mOverlay->setFixedSize(mOverlayPixmap.size());
    mOverlay->move(0, 0);
    mOverlay->show();
    mOverlay->raise();
}

#include "moc_hvroundedframebox.cpp"
