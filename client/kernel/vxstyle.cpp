/*
 * Paints Qt's standard controls from the skin's pictures and gives the platform's widgets their
 * fonts, colours and sizes. Polish hooks that need a particular widget class cast first and do
 * nothing when the cast fails. For painting, the metric and rectangle functions settle the
 * geometry, then drawControl() sends scroll bar, progress bar and header elements to a helper each
 * and hands the elements it does not name to HVStyle. Progress bars share drawTimerTrough() and
 * drawTimerFill() with the timer bars, so a change there shows in both. The class holds no state
 * between calls.
 */
#include "client/kernel/vxstyle.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtabbar.h"
#include "common/widgets/hvuserlistview.h"
#include "common/widgets/hvwidgetutils.h"

#include <QPainter>
#include <QStyleOption>
#include <QTransform>

#include <algorithm>

namespace {

const QColor kChatText("#f7f9db");
constexpr int kEngineTextFont = 2;
constexpr int kProgressTextSize = 10;
constexpr int kDropDownMaximumWidth = 149;
// Equal to what tabBarMetric() returns, so a change to one calls for the same change to the other.
constexpr int kTabBarHeight = 28;
constexpr int kTabBarFontSize = 11;
constexpr int kMenuItemFontSize = 11;
constexpr int kLabelFontSize = 12;
constexpr int kSortMarkRoom = 10;

// Text pale on black.
void setDarkPalette(QWidget* widget)
{
    // Edits a copy and sets it back, as a widget hands out its palette read-only. Without a group
    // argument setColor() changes the active, inactive and disabled groups alike, so a disabled
    // widget has the same pale text on black.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::black);
    palette.setColor(QPalette::Base, Qt::black);
    palette.setColor(QPalette::WindowText, kChatText);
    palette.setColor(QPalette::Text, kChatText);
    widget->setPalette(palette);
}

// The piece as a horizontal bar shows it: turned a quarter.
QPixmap turnedPiece(const QPixmap& piece)
{
    // transformed() returns a pixmap that just holds the turned picture: a piece 14 wide and 30
    // high comes back 30 wide and 14 high, with no offset to correct.
    return piece.transformed(QTransform().rotate(90));
}

// The vertical arrow piece for a horizontal bar: turned a quarter, then
// mirrored, so that the down arrow points right and the up arrow left. One
// transform of the two steps: applying the mirror first and the turn after it
// would point both arrows the wrong way.
QPixmap mirroredAndTurned(const QPixmap& piece)
{
    return piece.transformed(QTransform().scale(-1, 1).rotate(90));
}

} // namespace

// Changes five roles in the given group and leaves the rest of the palette as it came. The colours
// do not depend on the skin name, and a palette that needs them in several groups takes one call
// for each.
void VXStyle::adjustColorGroup(const QString& skinName, QPalette& palette, QPalette::ColorGroup group)
{
    palette.setColor(group, QPalette::Button, QColor("#7D99C9"));
    palette.setColor(group, QPalette::Dark, QColor("#9AA9B8"));
    palette.setColor(group, QPalette::Light, QColor("#E1F0FF"));
    palette.setColor(group, QPalette::Highlight, QColor("#B0C8E1"));
    palette.setColor(group, QPalette::HighlightedText, Qt::black);
}

void VXStyle::polishPushButton(QWidget* widget)
{
    auto* button = qobject_cast<HVPushButton*>(widget);
    if (!button)
        return;
    button->setUseTextEngine(true);
    button->setFontFace(kEngineTextFont);
    button->setFontSize(kLabelFontSize);
    button->setTextAlignment(kTextAlignHCenter | kTextAlignVCenter);
    button->setTextColor(Qt::black);
}

void VXStyle::polishLabel(QWidget* widget)
{
    auto* label = qobject_cast<HVLabel*>(widget);
    if (!label)
        return;
    label->setUseTextEngine(true);
    // Labels take font 1, while push buttons and menu rows take kEngineTextFont, which is 2.
    label->setFontFace(1);
    label->setFontSize(kLabelFontSize);
}

void VXStyle::polishContainerBG(QWidget* widget)
{
    if (auto* panel = qobject_cast<HVContainerBG*>(widget))
        panel->setTabsEnabled(false);
}

void VXStyle::polishPopupMenuItem(QWidget* widget)
{
    auto* row = qobject_cast<HVLabel*>(widget);
    if (!row)
        return;
    row->setUseTextEngine(true);
    row->setFontSize(kMenuItemFontSize);
    row->setFontFace(kEngineTextFont);
    // A lower bound of 50 pixels from spareMetric(): a row with a short text is still that wide,
    // and a longer one may grow.
    row->setMinimumWidth(spareMetric());
}

void VXStyle::polishTabBar(QWidget* widget)
{
    auto* tabs = qobject_cast<HVTabBar*>(widget);
    if (!tabs)
        return;
    tabs->setFontSize(kTabBarFontSize);
    // A fixed height sets both the minimum and the maximum, so a layout can neither stretch nor
    // squeeze the bar.
    tabs->setFixedHeight(kTabBarHeight);
}

void VXStyle::polishDropDownButton(QWidget* widget)
{
    auto* button = qobject_cast<HVDropDownButton*>(widget);
    if (!button)
        return;
    button->setTextColor(Qt::black);
    button->setMaximumWidth(kDropDownMaximumWidth);
}

// Takes a widget of any class, hence no cast. The pointer must not be null, because
// setDarkPalette() reads the palette through it at once.
void VXStyle::polishWidget(QWidget* widget)
{
    setDarkPalette(widget);
}

void VXStyle::polishTableContainer(QWidget* widget)
{
    setDarkPalette(widget);
}

void VXStyle::polishUserListView(QWidget* widget)
{
    if (auto* list = qobject_cast<HVUserListView*>(widget))
        list->setShowPortrait(true);
}

void VXStyle::drawScreenBackground(QWidget* screen)
{
    // Made for the screen's present size, so the background has to be drawn again after a resize.
    QPixmap background(screen->size());
    background.fill(Qt::black);
    QPainter painter(&background);
    // A QRect built from two points includes both corners, hence the minus one: a screen of 800 by
    // 600 gives a frame from (0, 0) to (799, 599).
    HVPaintUtils::drawFrame("border", HVPixmapFactory::kSkinImage, painter,
                            QRect(QPoint(0, 0), QPoint(screen->width() - 1, screen->height() - 1)), screen, false);
    // The painter must let go of the pixmap before it is handed on, as a pixmap should not be
    // copied or shared while it is being painted.
    painter.end();
    HVWidgetUtils::setBackgroundPixmap(screen, background);
    screen->setAutoFillBackground(true);
}

void VXStyle::placeInCorner(QWidget* widget, QWidget* child)
{
    // Uses the child's height at this moment, so size the child first and call again when either
    // height changes. With a widget 600 high and a child 40 high the child lands at y 560. The
    // position counts from the child's parent.
    child->move(0, widget->height() - child->height());
}

// Takes "black" from the general images, whereas parchmentPixmap() looks in the skin.
void VXStyle::setCanvasParchment(HVCanvasContainer* container)
{
    container->setBackground("black", HVPixmapFactory::kGeneralImage);
}

void VXStyle::setMozPanelParchment(HVCanvasContainer* container)
{
    container->setBackground("black", HVPixmapFactory::kGeneralImage);
}

QPixmap VXStyle::parchmentPixmap(const QWidget* widget)
{
    return skinPicture("dialog_bg", widget);
}

int VXStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
    case PM_ScrollBarSliderMin: return kScrollButton;
    case PM_IndicatorWidth: return 26;
    case PM_IndicatorHeight: return 22;
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight: return 16;
    case PM_MenuHMargin:
    case PM_MenuVMargin: return 16;
    default: return HVStyle::pixelMetric(metric, option, widget);
    }
}

QSize VXStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                const QWidget* widget) const
{
    QSize result = HVStyle::sizeFromContents(type, option, size, widget);
    // Raises the height to at least timerBarHeight(), 29, so that the trough pieces shared with
    // the timer bars have their room. The width stays as the base class worked it out.
    if (type == CT_ProgressBar)
        result.setHeight(std::max(result.height(), timerBarHeight(widget)));
    return result;
}

// Lays out the two buttons and the groove of a scroll bar; the slider and the page areas stay with
// the base class, as does an option that is not a slider option.
QRect VXStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                              const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (control != CC_ScrollBar || !bar)
        return HVStyle::subControlRect(control, option, subControl, widget);
    const bool horizontal = bar->orientation == Qt::Horizontal;
    const int length = horizontal ? bar->rect.width() : bar->rect.height();
    const QPoint origin = bar->rect.topLeft();
    // Turns a start and an extent along the bar into a rectangle for either orientation. The
    // thickness across the bar is fixed at kScrollButton, whatever the option's rectangle says.
    auto along = [&](int start, int extent) {
        return horizontal ? QRect(origin + QPoint(start, 0), QSize(extent, kScrollButton))
                          : QRect(origin + QPoint(0, start), QSize(kScrollButton, extent));
    };
    switch (subControl) {
    case SC_ScrollBarAddLine: return along(length - kScrollButton, kScrollButton);
    case SC_ScrollBarSubLine: return along(0, kScrollButton);
    // The groove is what remains between the buttons. For a bar 200 long the first button covers 0
    // to 13, the groove starts at 14 and is 172 long, and the last button starts at 186.
    case SC_ScrollBarGroove: return along(kScrollButton, length - 2 * kScrollButton);
    default: return HVStyle::subControlRect(control, option, subControl, widget);
    }
}

// Reserves a strip at the bar's right end for the percentage. It measures the fixed text "100%"
// and not the current one, so the strip keeps its width while the progress changes.
QRect VXStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    if (element != SE_ProgressBarLabel || !bar)
        return HVStyle::subElementRect(element, option, widget);
    const QRect& area = bar->rect;
    int width = 0;
    if (bar->textVisible)
        width = HVTextEngine::instance()
                    ->boundingRect("100%", kProgressTextSize, kEngineTextFont, kTextAlignHCenter | kTextAlignVCenter,
                                   area)
                    .width();
    // right() is the last pixel inside the area, so the edge is right() + 1: an area from 0 to 199
    // with text 30 wide gives a strip from 170 to 199. With the text hidden the width is 0 and the
    // rectangle is empty.
    return QRect(area.right() + 1 - width, area.top(), width, area.height());
}

void VXStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const
{
    // The helpers look up skin pictures for the widget and the progress label reads its size, so
    // nothing is drawn without one, not even by the base class.
    if (!widget)
        return;
    switch (element) {
    case CE_ScrollBarAddLine:
    case CE_ScrollBarSubLine:
    case CE_ScrollBarAddPage:
    case CE_ScrollBarSubPage:
    case CE_ScrollBarSlider: drawScrollBarPart(element, option, painter, widget); return;
    case CE_TabBarTabShape: {
        const bool active = option->state.testFlag(State_Selected);
        const QString prefix = active ? "active_atab_" : "tab_";
        HVPaintUtils::drawHorizontalBar(prefix + "left", prefix + "middle", prefix + "right",
                                        HVPixmapFactory::kSkinImage, *painter, option->rect, widget);
        return;
    }
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
    case CE_ProgressBarLabel: drawProgressBarPart(element, option, painter, widget); return;
    case CE_HeaderLabel: drawHeaderLabel(option, painter, widget); return;
    default: HVStyle::drawControl(element, option, painter, widget);
    }
}

void VXStyle::drawScrollBarPart(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const bool horizontal = option->state.testFlag(State_Horizontal);
    const QRect& rect = option->rect;
    if (element == CE_ScrollBarAddLine || element == CE_ScrollBarSubLine) {
        QString name = element == CE_ScrollBarAddLine ? "scrollbar_down" : "scrollbar_up";
        // A pressed button has its own picture: "_down" is added to the name, which makes
        // "scrollbar_down_down" for the pressed down arrow.
        if (option->state.testFlag(State_Sunken))
            name += "_down";
        const QPixmap arrow = skinPicture(name, widget);
        painter->drawPixmap(rect.topLeft(), horizontal ? mirroredAndTurned(arrow) : arrow);
        return;
    }
    // Both page areas are filled with the same track piece, so the track looks continuous on
    // either side of the slider.
    if (element == CE_ScrollBarAddPage || element == CE_ScrollBarSubPage) {
        const QPixmap track = skinPicture("scrollbar_middle", widget);
        HVPaintUtils::fillWithPixmap(*painter, rect, horizontal ? turnedPiece(track) : track);
        return;
    }
    // What is left is the slider: two end pieces with the middle filling the space between. The
    // skin has vertical pieces, so a horizontal bar turns all three.
    const QPixmap top = skinPicture("scrollbar_slider_top", widget);
    const QPixmap middle = skinPicture("scrollbar_slider_middle", widget);
    const QPixmap bottom = skinPicture("scrollbar_slider_bottom", widget);
    if (horizontal)
        HVPaintUtils::drawHorizontalBar(turnedPiece(top), turnedPiece(middle), turnedPiece(bottom), *painter, rect);
    else
        HVPaintUtils::drawVerticalBar(top, middle, bottom, *painter, rect);
}

void VXStyle::drawProgressBarPart(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
    if (!bar)
        return;
    switch (element) {
    case CE_ProgressBarGroove: drawTimerTrough(*painter, bar->rect, widget); return;
    case CE_ProgressBarContents: {
        // A range below 2 counts as 1, which avoids a division by zero when minimum and maximum
        // are equal. Range 0 to 200 at 50 gives 0.25. A reset QProgressBar stands one below its
        // minimum; the slightly negative fraction that follows is caught in drawTimerFill(), where
        // the length stops at 0.
        const int total = bar->maximum - bar->minimum;
        const double fraction = double(bar->progress - bar->minimum) / (total < 2 ? 1 : total);
        drawTimerFill(*painter, bar->rect, widget, fraction);
        return;
    }
    default: {
        // The clip is widened to the whole widget for the text, then restored so that later
        // drawing with this painter is not affected.
        painter->save();
        painter->setClipRect(widget->rect());
        drawEngineText(*painter, widget->size(), bar->text, kProgressTextSize, kEngineTextFont, bar->rect, Qt::black,
                       kTextAlignHCenter | kTextAlignVCenter);
        painter->restore();
    }
    }
}

// Draws icon, text and sort mark from left to right. The sort order comes from the end of the
// header's text, not from the option's own sortIndicator.
void VXStyle::drawHeaderLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header)
        return;
    QRect textRect = header->rect;
    if (!header->icon.isNull()) {
        const int extent = pixelMetric(PM_SmallIconSize, option, widget);
        const QPixmap icon = header->icon.pixmap(
            QSize(extent, extent), header->state.testFlag(State_Enabled) ? QIcon::Normal : QIcon::Disabled,
            QIcon::Off);
        // Centres the icon on the row: in a rectangle from y 0 to 19 the centre is 9, and an icon
        // 16 high starts at 9 - 7 = 2.
        painter->drawPixmap(textRect.left(), textRect.center().y() - (icon.height() - 1) / 2, icon);
        textRect.setLeft(textRect.left() + icon.width() + 2);
    }
    QString label = header->text;
    // The ascending mark is the arrow whose tip points down, the descending
    // one points up. Qt's styles draw the tip-down arrow for SortUp.
    QStyleOptionHeader::SortIndicator mark = QStyleOptionHeader::None;
    if (label.endsWith(" ^"))
        mark = QStyleOptionHeader::SortUp;
    else if (label.endsWith(" V"))
        mark = QStyleOptionHeader::SortDown;
    // Both marks are two characters, a space and a sign, so "Rating ^" is drawn as "Rating" with
    // an arrow. The text also gives up 10 pixels on the right.
    if (mark != QStyleOptionHeader::None) {
        label.chop(2);
        textRect.setRight(textRect.right() - kSortMarkRoom);
    }
    painter->save();
    painter->setPen(header->palette.color(QPalette::ButtonText));
    painter->drawText(textRect, Qt::AlignCenter, label);
    painter->restore();
    if (mark == QStyleOptionHeader::None)
        return;
    // The option is const, so the arrow gets a copy with its own rectangle and direction. With the
    // header's right edge at 99 the arrow covers x 84 to 93, ten pixels.
    QStyleOptionHeader arrow = *header;
    const int right = header->rect.right();
    arrow.rect = QRect(QPoint(right - 15, 6), QPoint(right - 6, header->rect.height() - 1));
    arrow.sortIndicator = mark;
    // Goes through proxy() so that a proxy style wrapped around this one can still replace the
    // arrow.
    proxy()->drawPrimitive(PE_IndicatorHeaderArrow, &arrow, painter, widget);
}

#include "moc_vxstyle.cpp"
