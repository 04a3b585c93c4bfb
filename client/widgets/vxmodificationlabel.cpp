/*
 * Draws one line of the modification list: its icon, its name and, when turns are left, a clock
 * with their number. The setters store the state and the paint methods turn it into pixels. The
 * text colour is derived from the base colour, the selection and the mark, with the mark winning
 * at the next paint.
 */
#include "client/widgets/vxmodificationlabel.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"

#include <QPainter>

namespace {

// Right aligned and vertically centred, in the engine's flag numbers.
constexpr int kDurationAlignment = 0x42;
const QColor kSelectedBackground("#B0C8E1");

} // namespace

VXModificationLabel::VXModificationLabel(QWidget* parent, const char* name) : HVLabel(parent, name)
{
    setUseTextEngine(true);
    setFontFace(1);
    setFontSize(12);
    // Run once here so that a new label starts with the black ground and the base colour.
    setSelected(false);
}

void VXModificationLabel::setSelected(bool selected)
{
    mSelected = selected;
    QPalette colours = palette();
    colours.setColor(backgroundRole(), selected ? kSelectedBackground : QColor(Qt::black));
    setPalette(colours);
    // darker(300) divides the brightness by three, so white at 255 becomes a grey of 85. Working
    // from the base colour keeps repeated selection from darkening the name further.
    setTextColor(selected ? mBaseColor.darker(300) : mBaseColor);
}

void VXModificationLabel::setBaseColor(const QColor& colour)
{
    mBaseColor = colour;
    setTextColor(colour);
}

void VXModificationLabel::drawBackground(QPainter& painter)
{
    painter.fillRect(rect(), palette().color(backgroundRole()));
}

void VXModificationLabel::drawContents(QPainter& painter)
{
    const QPixmap icon = pixmap();
    if (!icon.isNull())
        painter.drawPixmap(0, 0, icon);
}

void VXModificationLabel::drawEngineText(QPaintDevice* device)
{
    if (!useTextEngine() || text().isEmpty())
        return;
    // The name and the number share this box. On a label 235 wide and 18 high it runs from x 20
    // for 200 pixels and is 16 high, so the right-aligned number ends near x 220, beyond the
    // clock's left edge at 190.
    const QRect target(kTextLeft, 0, width() - 35, height() - 2);
    // Stays magenta until the colour is set again; set once, so that
    // painting does not ask for another paint.
    if (mMarked && textColor() != QColor(Qt::magenta))
        setTextColor(Qt::magenta);
    drawTextWithEngine(device, target, textColor());
    // Zero stands for no turn count, so neither clock nor number is drawn.
    if (mDuration == 0)
        return;
    QPixmap clock;
    // A missing clock picture leaves out the clock alone; the number is still drawn.
    if (HVPaintUtils::getPixmap("duration_clock", 0, clock, this)) {
        QPainter painter(device);
        painter.drawPixmap(kClockLeft, 0, clock);
    }
    HVTextEngine::instance()->drawText(QString::number(mDuration), fontSize(), fontFace(), device, rect(), target,
                                       textColor().rgba(), kDurationAlignment, 0);
}

#include "moc_vxmodificationlabel.cpp"
