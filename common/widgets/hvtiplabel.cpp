/*
 * Lays out and paints the text of a tool tip, split into sections at "<hr>". layoutText measures
 * the sections to find the label's size, and drawEngineText walks through them again with the same
 * margins and gap, so the two must be changed together. setupForWidget takes the skin from the
 * served widget and should come before the label is shown.
 */
#include "common/widgets/hvtiplabel.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>

namespace {

// The space below a section, added in both the measuring and the drawing.
constexpr int kSectionGap = 13;
// Kept free at both ends of a divider: in a label 260 wide it is 212 long.
constexpr int kDividerInset = 24;

} // namespace

// The label lets the pointer through to what lies under it: a tip placed
// over the next card of a row, or over a panel, would otherwise take the
// pointer's moves there, so that the card under it never woke its own tip and
// a pointer leaving the label left no trace the manager sees.
HVTipLabel::HVTipLabel(QWidget* parent, const QString& text)
    : HVLabel(parent, "toolTipTip",
              Qt::ToolTip | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                  Qt::WindowTransparentForInput)
{
    // The label must not take activation from the user's window: the tip manager shows tips only
    // while the widget's window is active.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMargin(5);
    setIndent(0);
    setMaximumWidth(kMaximumWidth);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setUseTextEngine(true);
    setFontFace(1);
    setTextAlignment(kTextAlignLeft | kTextAlignVCenter | kTextWordBreak);
    setFontSize(11);
    setText(text);
    // Last, since the size depends on the font, the alignment, the maximum width and the text set
    // above.
    adjustSize();
}

void HVTipLabel::setText(const QString& text)
{
    QString shown = text;
    HVLabel::setText(shown.replace("<br>\n", "<br>"));
}

void HVTipLabel::setupForWidget(QWidget* widget)
{
    mServed = widget;
    mSkinName = HVStyle::instance() ? HVStyle::instance()->skinNameFor(widget) : HVStyle::kGenericSkin;
    QPixmap fill;
    // Without a fill picture the background set for an earlier widget stays.
    if (!HVPaintUtils::getPixmap("tt_fill", HVPixmapFactory::kSkinImage, fill, widget))
        return;
    QPixmap tiled;
    HVPaintUtils::tilePixmap(fill, tiled, 64, 64);
    HVWidgetUtils::setBackgroundPixmap(this, tiled);
}

void HVTipLabel::setWidth(int width)
{
    // The result may be narrower than the width asked for, as the label shrinks to its widest
    // section.
    resize(layoutText(width));
}

QStringList HVTipLabel::sections() const
{
    return text().split("<hr>", Qt::SkipEmptyParts);
}

QSize HVTipLabel::layoutText(int width) const
{
    HVTextEngine* engine = HVTextEngine::instance();
    int height = 16;
    int textWidth = 0;
    // A width of 0 means no limit, so that lines break only where the text says so; otherwise 6
    // pixels on either side are kept free.
    const QRect layout(0, 0, width == 0 ? 32767 : width - 12, 32767);
    for (const QString& section : sections()) {
        const QRect bounds = engine->boundingRect(section, fontSize(), fontFace(), textAlignment(), layout);
        height += bounds.height() + kSectionGap;
        if (bounds.width() > textWidth)
            textWidth = bounds.width() + 1;
    }
    // Two sections 20 high make 16 + 2 * (20 + 13) - 12 = 70: the gap after the last section is
    // mostly taken back.
    return QSize(std::min(textWidth + 12, maximumWidth()), height - 12);
}

void HVTipLabel::drawBackground(QPainter& painter)
{
    HVLabel::drawBackground(painter);
    // The frame's rectangle reaches past the label on every side, so its outermost pixels are
    // clipped. A served widget that has since been deleted reads as null, and the label stands in
    // for it.
    HVPaintUtils::drawFrame("tt", HVPixmapFactory::kSkinImage, painter, rect().adjusted(-5, -4, 4, 5),
                            mServed ? mServed.data() : this);
}

void HVTipLabel::drawEngineText(QPaintDevice* device)
{
    const QStringList parts = sections();
    if (!useTextEngine() || parts.isEmpty())
        return;
    HVTextEngine* engine = HVTextEngine::instance();
    QRect area(6, 8, width() - 12, height() - 16);
    QList<int> dividers;
    if (!engine->beginRender(device, rect()))
        return;
    for (const QString& part : parts) {
        // Several sections each take the height they need.
        const int needed = engine->boundingRect(part, fontSize(), fontFace(), textAlignment(),
                                                QRect(0, 0, area.width(), 32767))
                               .height();
        // A single section gets the whole area, which lets the vertical centring work.
        const QRect target = parts.size() == 1 ? area : QRect(area.left(), area.top(), area.width(), needed);
        engine->drawText(part, fontSize(), fontFace(), device, rect(), target, textColor().rgba(), textAlignment(),
                         0, nullptr, true);
        area.setTop(area.top() + needed + kSectionGap);
        // With a first section 20 high, the next one starts at 8 + 20 + 13 = 41 and the divider
        // lies at 32, inside the gap.
        dividers.append(area.top() - 9);
    }
    engine->endRender(device, rect());
    // The loop notes a divider after the last section too, which has nothing below it to part. The
    // list is not empty here, because empty parts returned above.
    dividers.removeLast();
    if (dividers.isEmpty())
        return;
    QPixmap left, middle, right;
    HVPaintUtils::getPixmap("tt_divider_left", HVPixmapFactory::kGeneralImage, left);
    HVPaintUtils::getPixmap("tt_divider_middle", HVPixmapFactory::kGeneralImage, middle);
    HVPaintUtils::getPixmap("tt_divider_right", HVPixmapFactory::kGeneralImage, right);
    QPainter painter(device);
    for (const int y : dividers)
        HVPaintUtils::drawHorizontalBar(left, middle, right, painter,
                                        QRect(kDividerInset, y, width() - 2 * kDividerInset, left.height()));
}

#include "moc_hvtiplabel.cpp"
