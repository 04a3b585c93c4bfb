/*
 * Draws and runs a slider with two markers that choose a range of levels for one tech, next to a
 * switch that turns the tech on or off. The setters keep the range in order, mark the cached
 * picture as stale and repaint. render() paints that picture and also stores the track's start,
 * end and step, which the mouse handlers use to turn pixels into levels, so they depend on an
 * earlier paint. A press picks a marker, moves drag it, and the release ends the gesture and emits
 * valueChanged(), which the range setters themselves do not.
 */
#include "client/widgets/vxtechslider.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

// Keeps the switch clear of the tech icon, which render() paints at the left edge.
constexpr int kSwitchIndent = 21;
constexpr int kCavities = 10;
// The comparison is strict, so a press counts as on a marker up to 4 pixels to either side of its
// centre.
constexpr int kMarkerReach = 5;
constexpr int kTrackPressSlack = 15;
constexpr int kNumberPointSize = 9;
constexpr int kNumberFont = 2;
constexpr int kNumberCentred = 68;
// The same values as Qt::Unchecked and Qt::Checked. The 1 between them, partly checked, is ignored
// by handleToggleStateChanged().
constexpr int kToggleOff = 0;
constexpr int kToggleOn = 2;

enum DragMode { kNoDrag = 0, kDragLow = 1, kDragHigh = 2 };

QPixmap sliderPiece(const QString& name, const QWidget* widget)
{
    QPixmap piece;
    HVPaintUtils::getPixmap(name, 0, piece, widget);
    return piece;
}

} // namespace

VXTechSlider::VXTechSlider(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name));
    // Qt then does not clear the widget before painting, so the cached picture must bring its own
    // background, which drawBackground() paints first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    mSwitch = new HVPushButton(this, "techSwitch");
    mSwitch->setCheckable(true);
    mSwitch->setPixmapName("tech_switch");
    // Set before the connection below, so that the starting state emits no valueChanged().
    mSwitch->setChecked(mOn);
    connect(mSwitch, &QPushButton::toggled, this,
            [this](bool checked) { handleToggleStateChanged(checked ? kToggleOn : kToggleOff); });
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(kSwitchIndent);
    layout->addWidget(mSwitch);
    layout->addStretch();
}

void VXTechSlider::setTech(const QString& name, int tech)
{
    mTechName = name;
    mTech = tech;
    invalidate();
}

void VXTechSlider::setMinimum(int value)
{
    // The other end of the range is the limit, so the markers may meet but not cross: with a
    // maximum of 7, a request for 9 gives 7. The order of minimum and maximum also keeps the
    // bounds valid for std::clamp.
    mMinimum = std::clamp(value, kLowest, mMaximum);
    invalidate();
}

void VXTechSlider::setMaximum(int value)
{
    mMaximum = std::clamp(value, mMinimum, kHighest);
    invalidate();
}

void VXTechSlider::reset()
{
    // Written directly, since the setters would clamp each end against the old other one. The
    // range comes before the switch because turning the switch on can emit valueChanged(), and
    // listeners then already read the full range.
    mMinimum = kLowest;
    mMaximum = kHighest;
    setEnabled(true);
    invalidate();
}

void VXTechSlider::setEnabled(bool on)
{
    mOn = on;
    // Moves the switch and leaves the widget's own enabled state alone. If the state changes,
    // toggled() leads to handleToggleStateChanged() and so to valueChanged().
    mSwitch->setChecked(on);
}

QSize VXTechSlider::sizeHint() const
{
    return {100, 19};
}

void VXTechSlider::handleToggleStateChanged(int state)
{
    if (state != kToggleOn && state != kToggleOff)
        return;
    mOn = state == kToggleOn;
    emit valueChanged();
}

void VXTechSlider::invalidate()
{
    mDirty = true;
    repaint();
}

int VXTechSlider::lowCentre() const
{
    // Centre of the lower marker. With the track at 83, cavities 6 wide, a step of 12 and a
    // minimum of 3 it is 83 + 3 + 36 = 122. A maximum of 7 makes rangeWidth() 48 and puts the
    // upper marker at 170.
    return mTrackStart + mCavityWidth / 2 + mStep * mMinimum;
}

int VXTechSlider::rangeWidth() const
{
    return (mMaximum - mMinimum) * mStep;
}

void VXTechSlider::paintEvent(QPaintEvent*)
{
    if (mDirty)
        render();
    QPainter painter(this);
    painter.drawPixmap(0, 0, mCache);
}

void VXTechSlider::drawBackground(QPainter& painter)
{
    if (!HVWidgetUtils::tileBackground(painter, this, mCache.rect()))
        painter.fillRect(mCache.rect(), palette().color(backgroundRole()));
}

void VXTechSlider::render()
{
    if (mCache.isNull())
        mCache = QPixmap(size());
    const QPixmap base = sliderPiece("tech_slider_base", this);
    // Loaded for its width alone: the switch is a child widget that paints itself, and the base
    // has to start to the right of it.
    const QPixmap switchPiece = sliderPiece("tech_switch", this);
    const QPixmap inset = sliderPiece("tech_number_inset", this);
    const QPixmap cavity = sliderPiece("tech_slider_cavity", this);
    const QPixmap icon = sliderPiece(QString("tech_icon_%1").arg(mTechName), this);
    const QPixmap range = sliderPiece(QString("tech_slider_%1").arg(mTechName), this);
    const QPixmap bar = sliderPiece("tech_slider_bar", this);

    QPainter painter(&mCache);
    drawBackground(painter);
    painter.drawPixmap(0, 0, icon);
    const int right = mCache.width() - 1;
    const int baseLeft = icon.width() + 2 + switchPiece.width() + 2;
    if (!base.isNull())
        HVPaintUtils::fillWithPixmap(painter, baseLeft, 0, mCache.width() - baseLeft, mCache.height(), base);
    const int leftInset = baseLeft + 4;
    const int rightInset = right - inset.width() - 9;
    painter.drawPixmap(leftInset, 0, inset);
    painter.drawPixmap(rightInset, 0, inset);

    const int trackLeft = baseLeft + inset.width() + 3;
    const int trackRight = right - inset.width() - 8;
    // Whole pixels only: a track from 80 to 205 is 126 wide and gives a step of 12, with 6 pixels
    // left over at the right. A cavity 6 wide is then centred in its step, so the first one starts
    // at 83.
    mStep = (trackRight - trackLeft + 1) / kCavities;
    mCavityWidth = cavity.width();
    mTrackStart = trackLeft + (mStep - mCavityWidth) / 2;
    for (int i = 0; i < kCavities; ++i)
        painter.drawPixmap(mTrackStart + i * mStep, 0, cavity);
    mTrackEnd = mTrackStart + (kCavities - 1) * mStep;

    const int low = lowCentre();
    const int width = rangeWidth();
    // With equal ends there is no band to fill, and the two bars below land on the same spot.
    if (width > 0 && !range.isNull())
        HVPaintUtils::fillWithPixmap(painter, low, 0, width, range.height(), range);
    painter.drawPixmap(low - bar.width() / 2, 0, bar);
    painter.drawPixmap(low + width - bar.width() / 2, 0, bar);
    // The text engine draws into the same pixmap next, and a pixmap takes only one active painter
    // at a time.
    painter.end();

    HVTextEngine* engine = HVTextEngine::instance();
    const QRgb white = QColor(Qt::white).rgba();
    const QSize numberBox = inset.size();
    engine->drawText(QString::number(mMinimum), kNumberPointSize, kNumberFont, &mCache, mCache.rect(),
                     QRect(QPoint(leftInset + 1, 0), numberBox), white, kNumberCentred);
    engine->drawText(QString::number(mMaximum), kNumberPointSize, kNumberFont, &mCache, mCache.rect(),
                     QRect(QPoint(rightInset + 1, 0), numberBox), white, kNumberCentred);
    mDirty = false;
}

void VXTechSlider::mousePressEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    if (event->button() != Qt::LeftButton || !hasTrack() || x < mTrackStart || x > mTrackEnd + kTrackPressSlack) {
        event->ignore();
        return;
    }
    const int low = lowCentre();
    if (std::abs(x - low) < kMarkerReach)
        mDragMode = kDragLow;
    // Tested second, so it overrides the first: where both markers are within reach, the upper one
    // is dragged.
    if (std::abs(x - (low + rangeWidth())) < kMarkerReach)
        mDragMode = kDragHigh;
    mPressed = true;
}

void VXTechSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (mDragMode == kNoDrag) {
        event->ignore();
        return;
    }
    dragTo(event->position().toPoint().x());
}

void VXTechSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only if mousePressEvent() accepted its press, so one that began off the
    // track changes nothing.
    if (event->button() != Qt::LeftButton || !mPressed) {
        event->ignore();
        return;
    }
    const int x = event->position().toPoint().x();
    if (mDragMode != kNoDrag)
        dragTo(x);
    else
        clickAt(x);
    // The gesture is cleared before the signal, so a listener finds the slider at rest.
    mDragMode = kNoDrag;
    mPressed = false;
    emit valueChanged();
}

void VXTechSlider::dragTo(int x)
{
    if (!hasTrack())
        return;
    // The cast drops the fraction: at a track start of 83 and a step of 12, x = 130 gives 3.9 and
    // so 3. Positions beyond the track give values out of range, which the setters clamp.
    const int value = static_cast<int>(static_cast<double>(x - mTrackStart) / mStep);
    if (mDragMode == kDragLow)
        setMinimum(value);
    else if (mDragMode == kDragHigh)
        setMaximum(value);
}

void VXTechSlider::clickAt(int x)
{
    const int low = lowCentre();
    const int width = rangeWidth();
    // Splits the range in two: a click outside it widens it by moving the nearer end, a click
    // inside narrows it. With markers at 122 and 170 the middle is 146, so 130 raises the minimum,
    // 150 lowers the maximum and 146 itself does nothing.
    const int middle = low + width / 2;
    if (x > low + width)
        stepMaximumUp();
    else if (x < low)
        stepMinimumDown();
    else if (x > middle)
        stepMaximumDown();
    else if (x < middle)
        stepMinimumUp();
}

#include "moc_vxtechslider.cpp"
