/*
 * Supplies the client's skinned look on top of Qt's "Windows" style: it paints boxes, buttons,
 * drop-downs and scroll bar parts, and builds the button bar and the panel layout. Pictures are
 * looked up by name at each call, from the skin or from the general images, and set at fixed pixel
 * offsets, with a middle piece filling what the end pieces leave. Titles of rounded boxes go
 * through the shared text engine by way of a temporary image. Panel layout relies on object names,
 * so the panel's children must exist, correctly named, before it is built.
 */
#include "common/kernel/hvstyle.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvroundedframebox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistviewitem.h"
#include "common/widgets/hvwidgetutils.h"
#include "common/widgets/hvuserlistview.h"
#include "common/ui/hvmainwindow.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTransform>

#include <cstdlib>

namespace {

// The maximal gap between two stacked widgets that still gets a divider.
constexpr int kJunctionReach = 200;
// The check box button is painted this wide whatever the width of its widget.
constexpr int kCheckBoxWidth = 22;

constexpr int kHeaderTitleFont = 2;

// Sets the picture for both the Window and the Button role, so it shows whichever of the two the
// bar uses as its background role. Without the automatic fill Qt would not paint that background
// by itself. A null bar is ignored.
void setTrack(QScrollBar* bar, const QPixmap& pixmap)
{
    if (!bar)
        return;
    QPalette palette = bar->palette();
    palette.setBrush(QPalette::Window, QBrush(pixmap));
    palette.setBrush(QPalette::Button, QBrush(pixmap));
    bar->setPalette(palette);
    bar->setAutoFillBackground(true);
}

} // namespace

// Points to the style constructed last, or is null once that one is destroyed.
HVStyle* HVStyle::sInstance = nullptr;

// Engine text drawn into a transparent picture of the area's size, then over
// it: the painter keeps its device to itself.
void HVStyle::drawEngineText(QPainter& painter, const QSize& size, const QString& text, int pointSize, int fontId,
                             const QRect& layoutRect, const QColor& colour, int flags)
{
    // A QImage starts with undefined pixels, so it must be cleared before the engine draws;
    // otherwise stray pixels would be painted over the widget. At 32 bits a pixel the rows have no
    // padding, which lets the bits be handed over as one run of uint32_t.
    QImage picture(size, QImage::Format_ARGB32);
    picture.fill(0);
    HVTextEngine* engine = HVTextEngine::instance();
    // The engine gets a raw pointer into the local picture, valid only until this method returns.
    // It therefore has to be set before the drawText call below, on each call.
    engine->setBitmapBits(reinterpret_cast<uint32_t*>(picture.bits()));
    engine->drawText(text, pointSize, fontId, nullptr, picture.rect(), layoutRect, colour.rgba(), flags, 0);
    painter.drawImage(0, 0, picture);
}

QPixmap HVStyle::skinPicture(const QString& name, const QWidget* widget)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kSkinImage, pixmap, widget);
    return pixmap;
}

// Takes no widget, unlike skinPicture: these pictures come from the general images, not from the
// skin.
QPixmap HVStyle::generalPicture(const QString& name)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kGeneralImage, pixmap);
    return pixmap;
}

// QProxyStyle takes ownership of the base style, and what this class does not override falls
// through to it.
HVStyle::HVStyle() : QProxyStyle(QStyleFactory::create("Windows"))
{
    sInstance = this;
}

HVStyle::~HVStyle()
{
    // A style that has been replaced by a newer one must not clear the newer one's registration.
    if (sInstance == this)
        sInstance = nullptr;
}

// Gives tool tips a palette of their own. It is registered under a class name, which Qt compares
// with the widget's meta-object, so renaming the HVTipLabel class without this string would lose
// the colours. The base style polishes first.
void HVStyle::polish(QApplication* application)
{
    QProxyStyle::polish(application);
    QPalette tips;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        tips.setColor(group, QPalette::WindowText, Qt::black);
        tips.setColor(group, QPalette::Button, Qt::white);
        tips.setColor(group, QPalette::Light, QColor(96, 96, 96));
        tips.setColor(group, QPalette::Dark, Qt::black);
        tips.setColor(group, QPalette::Mid, Qt::black);
        tips.setColor(group, QPalette::Text, Qt::black);
        tips.setColor(group, QPalette::Base, Qt::white);
    }
    QApplication::setPalette(tips, "HVTipLabel");
}

void HVStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                          const QWidget* widget) const
{
    // Control elements painted without a widget are left out altogether, not handed to the base
    // style.
    if (widget)
        QProxyStyle::drawControl(element, option, painter, widget);
}

void HVStyle::drawScrollBarTrack(QAbstractScrollArea* view)
{
    const QPixmap track = skinPicture("scrollbar_middle", view);
    setTrack(view->verticalScrollBar(), track);
    // One upright picture serves both bars; the horizontal track is the same picture turned by 270
    // degrees.
    setTrack(view->horizontalScrollBar(), track.transformed(QTransform().rotate(270)));
}

// The label is looked up by object name, so a repeated call puts the current skin's picture on the
// same label instead of stacking up new ones.
void HVStyle::drawScrollViewCorner(QAbstractScrollArea* view)
{
    // A new label stays hidden until the view places it; one in place stays
    // as it is shown.
    auto* corner = view->findChild<HVLabel*>("scrollViewCorner");
    if (!corner) {
        corner = new HVLabel(view, "scrollViewCorner");
        corner->hide();
    }
    corner->setPixmap(skinPicture("scrollbar_corner", view));
    // Setting the label that is already the corner widget only makes the view lay out its children
    // again.
    view->setCornerWidget(corner);
}

namespace {

// A filler label of the button bar showing the picture.
HVLabel* buttonBarFiller(QWidget* bar, const char* name, const QPixmap& picture)
{
    auto* filler = new HVLabel(bar, name);
    filler->setPixmap(picture);
    filler->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return filler;
}

} // namespace

// The bar belongs to the parent. Its layout holds the three fillers and a 5 pixel end gap, with
// the middle filler taking the spare width.
QWidget* HVStyle::buildButtonBar(QWidget* parent)
{
    const QPixmap left = skinPicture("filler_left", parent);
    const QPixmap middle = skinPicture("filler_middle", parent);
    const QPixmap right = skinPicture("filler_right", parent);
    QPixmap background;
    const QPixmap bar = skinPicture("buttonbar", parent);
    // The strip is repeated to a width of 64 at its own height, and the resulting picture's height
    // then fixes the height of the bar.
    HVPaintUtils::tilePixmap(bar, background, 64, bar.height());
    auto* buttonBar = new QWidget(parent);
    buttonBar->setObjectName("buttonBar");
    HVWidgetUtils::setBackgroundPixmap(buttonBar, background);
    buttonBar->setAutoFillBackground(true);
    buttonBar->setFixedHeight(background.height());
    auto* layout = new QHBoxLayout(buttonBar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buttonBarFiller(buttonBar, "bbfillerleft", left), 0, Qt::AlignVCenter);
    HVLabel* stretched = buttonBarFiller(buttonBar, "bbfillermiddle", middle);
    // This filler alone must grow, so the fixed policy from buttonBarFiller is replaced: the width
    // expands and scales the picture, while the height stays that of the picture.
    stretched->setScaledPixmap(true);
    stretched->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    stretched->setFixedHeight(middle.height());
    layout->addWidget(stretched, 1, Qt::AlignVCenter);
    layout->addWidget(buttonBarFiller(buttonBar, "bbfillerright", right), 0, Qt::AlignVCenter);
    layout->addSpacing(5);
    return buttonBar;
}

// Starts from the widget's present palette, so roles that adjustColorGroup does not set keep their
// colours.
void HVStyle::applyPalette(QWidget* widget)
{
    QPalette palette = widget->palette();
    const QString skin = skinNameFor(widget);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        adjustColorGroup(skin, palette, group);
    widget->setPalette(palette);
}

// The three groups end up with equal values for these roles, so a disabled or inactive widget does
// not differ in them from an active one.
void HVStyle::adjustColorGroup(const QString& skinName, QPalette& palette, QPalette::ColorGroup group)
{
    palette.setColor(group, QPalette::Button, QColor("#949C7B"));
    palette.setColor(group, QPalette::Light, QColor("#C0C5B2"));
    palette.setColor(group, QPalette::Dark, QColor("#707955"));
    palette.setColor(group, QPalette::Highlight, QColor("#BBA47A"));
    palette.setColor(group, QPalette::HighlightedText, Qt::black);
}

void HVStyle::menuItemColors(const QWidget* widget, QColor& text, QColor& disabledText)
{
    text = Qt::black;
    disabledText = QColor(128, 128, 128);
}

// The two ends keep their size and the middle fills the rest: at a width of 100 with ends of 5 and
// 20, it starts at 5 and is 75 wide. The arrow then sits at 82 and the check box at 64, both
// counted from the right edge.
void HVStyle::drawDropDownButton(QPainter& painter, const QSize& size, bool withCheckBox, int checkState,
                                 const QWidget* widget)
{
    const QPixmap left = skinPicture("dd_button_left", widget);
    const QPixmap middle = skinPicture("dd_button_middle", widget);
    const QPixmap right = skinPicture("dd_button_right", widget);
    const int width = size.width();
    painter.drawPixmap(0, 0, left);
    HVPaintUtils::fillWithPixmap(painter, left.width(), 0, width - left.width() - right.width(), size.height(),
                                 middle);
    painter.drawPixmap(width - right.width(), 0, right);
    if (withCheckBox) {
        static const char* const kStates[] = {"checkbox_off", "checkbox_on", "checkbox_inactive"};
        // The state indexes the table: 0 off, 1 on, 2 inactive. For another value no box is drawn,
        // which also keeps the index within the table.
        if (checkState >= 0 && checkState <= 2)
            painter.drawPixmap(width - 36, 4, skinPicture(kStates[checkState], widget));
    }
    painter.drawPixmap(width - 18, 4, skinPicture("dd_arrow_down", widget));
}

namespace {

// Adds the panel's child of that name, when it has one.
void addNamed(QBoxLayout* layout, HVContainerBG* panel, const char* name, int stretch, Qt::Alignment alignment)
{
    // The search covers nested children too. A missing child is skipped without a gap, so the same
    // code serves panels with different sets of parts.
    if (QWidget* child = panel->findChild<QWidget*>(name))
        layout->addWidget(child, stretch, alignment);
}

} // namespace

// Installs a layout on the panel, so it may run only once for each panel: Qt refuses a second
// layout on the same widget. The column returned ends with a 7 pixel gap, and what a caller
// appends comes below that gap.
QVBoxLayout* HVStyle::buildTitleBar(HVContainerBG* panel, QBoxLayout** extraLayout)
{
    auto* outer = new QHBoxLayout(panel);
    outer->setContentsMargins(13, 13, 13, 13);
    outer->setSpacing(0);
    // Together with the margin of 13, the contents start 16 pixels from the left edge, the same
    // inset that panelTitleLine uses.
    outer->addSpacing(3);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addLayout(column);
    // A slim panel has no title row, so its title label, help and close buttons are not placed,
    // and one pixel stands in for the row.
    if (panel->isSlim()) {
        column->addSpacing(1);
    } else {
        auto* titleRow = new QHBoxLayout;
        addNamed(titleRow, panel, "titleLabel", 0, Qt::AlignLeft);
        titleRow->addStretch(2);
        addNamed(titleRow, panel, "helpbutton", 0, Qt::AlignRight);
        titleRow->addSpacing(3);
        addNamed(titleRow, panel, "closebutton", 0, Qt::AlignRight);
        column->addLayout(titleRow);
    }
    auto* subRow = new QHBoxLayout;
    if (panel->hasViewToggle()) {
        addNamed(subRow, panel, "toggleButton", 0, Qt::AlignLeft | Qt::AlignVCenter);
        addNamed(subRow, panel, "toggleTextLabel", 0, Qt::AlignLeft | Qt::AlignVCenter);
    }
    addNamed(subRow, panel, "subTitleLabel", 0, Qt::AlignLeft);
    // The tab bar takes the spare width of the row at its right. Without tabs a stretch does so,
    // which keeps the other parts at the left.
    if (panel->hasTabs())
        addNamed(subRow, panel, "containerBGTabBar", 1, Qt::AlignRight | Qt::AlignBottom);
    else
        subRow->addStretch();
    column->addLayout(subRow);
    column->addSpacing(4);
    if (QWidget* content = panel->findChild<QWidget*>("containerBGFrameContent")) {
        column->addWidget(content, 1);
        auto* pages = new QVBoxLayout(content);
        pages->setContentsMargins(0, 0, 0, 0);
        // The stack is looked up from the panel, but adding it to this layout makes it a child of
        // the content frame.
        addNamed(pages, panel, "containerBGWidgetStack", 1, {});
    }
    column->addSpacing(7);
    outer->addSpacing(7);
    return column;
}

void HVStyle::drawContainerHeader(QPainter& painter, const HVContainerBG* panel)
{
    const QWidget* top = panel->topWidget();
    const int y = top ? top->height() : 0;
    // A QRect made from two points includes both: a panel 300 wide gets columns 5 to 294, and the
    // band is 50 rows high, starting below the top widget if there is one.
    painter.fillRect(QRect(QPoint(5, y), QPoint(panel->width() - 6, y + 49)), Qt::red);
}

HVStyle::TitleLine HVStyle::panelTitleLine(const HVContainerBG* panel) const
{
    // A tabbed panel shows its title as its first tab. Centred, the title
    // leaves the title row's label at the left and its buttons at the right.
    if (panel->panelTitle().isEmpty() || panel->tabsShown())
        return {};
    const QWidget* top = panel->topWidget();
    const int inset = 16;
    // The room follows the margins of buildTitleBar: 13 pixels below the top widget and 16 in from
    // each side, so a panel 300 wide leaves 268 for the title. Change both places together.
    const QRect room(inset, (top ? top->height() : 0) + 13, panel->width() - 2 * inset, 36);
    return {room, panel->panelTitleSize(), kHeaderTitleFont};
}

// In a mask, color1 marks the visible pixels, so the full rectangle shows. The mask has the
// widget's size at the time of the call and has to be made again after a resize.
QBitmap HVStyle::containerMask(const QWidget* widget)
{
    QBitmap mask(widget->size());
    mask.fill(Qt::color1);
    return mask;
}

namespace {

// The box's fill picture over the area: tiled from the picture's column
// (its width - the box's) with flag 2, else by the fill rule.
void fillBoxArea(QPainter& painter, const HVFrameBox* box, const QRect& area)
{
    const QPixmap& fill = box->fillPixmap();
    if (fill.isNull())
        return;
    // With flag 2 the offset ties the picture to the box's width: a picture 400 wide in a box 300
    // wide starts at its column 100. For a box wider than the picture the offset is negative, and
    // Qt wraps it round.
    if (box->fillFlags() & 2)
        painter.drawTiledPixmap(area, fill, QPoint(fill.width() - box->width(), 0));
    else
        HVPaintUtils::fillWithPixmap(painter, area, fill);
}

} // namespace

void HVStyle::drawFrameBoxBackground(QPainter& painter, const HVFrameBox* box)
{
    // Only the left and top margins count. With margins of 8, a box of 200 by 100 is filled from
    // (13, 13), 182 wide and 87 high, so the fill stops 5 pixels before the right edge and runs
    // down to the bottom.
    const QMargins& margins = box->contentMargins();
    fillBoxArea(painter, box,
                QRect(margins.left() + 5, margins.top() + 5, box->width() - margins.left() - 10,
                      box->height() - margins.top() - 5));
}

void HVStyle::drawRoundedFrameBoxBackground(QPainter& painter, const HVRoundedFrameBox* box)
{
    const QMargins& margins = box->contentMargins();
    // The band is the height that drawRoundedFrameBoxTitle gives the title, and the fill starts 5
    // pixels below it. With a header of 24 and margins of 8 the band is 32, the title covers rows
    // 8 to 39 and the fill starts at 45.
    const int band = box->headerHeight() + margins.top();
    const QRect area(margins.left() + 5, margins.top() + band + 5, box->width() - margins.left() - 10,
                     box->height() - margins.top() - band - 5);
    // Parchment goes down first, so it shows through wherever the box's own fill picture is
    // transparent or absent.
    if (box->parchmentFill()) {
        const QPixmap parchment = parchmentPixmap(box);
        if (!parchment.isNull())
            painter.drawTiledPixmap(area, parchment);
    }
    fillBoxArea(painter, box, area);
}

void HVStyle::drawRoundedFrameBoxTitle(QPainter& painter, const HVRoundedFrameBox* box)
{
    // The frame is drawn even for a box without a title, and before the text, so the title lies on
    // top of it.
    drawTJunction(painter, box);
    if (box->title().isEmpty() || box->width() <= 0 || box->height() <= 0)
        return;
    const QMargins& margins = box->contentMargins();
    const int band = box->headerHeight() + margins.top();
    drawEngineText(painter, box->size(), box->title(), box->titleSize(), box->titleFace(),
                   QRect(margins.left() + 5, margins.top(), box->width() - margins.left() - margins.right() - 10, band),
                   box->titleColor(), box->titleAlignment());
}

// Draws the frame from the box's picture name, then a divider between each pair of stacked
// widgets, with a T piece at either end where it meets the frame.
void HVStyle::drawTJunction(QPainter& painter, const HVFrameBox* box)
{
    const QString& base = box->pixmapName();
    HVPaintUtils::drawFrame(base, HVPixmapFactory::kSkinImage, painter, box->rect(), box, true);
    if (!box->drawJunctions())
        return;
    const QPixmap top = skinPicture(base + "_top", box);
    const QPixmap left = skinPicture(base + "_tjunction_left", box);
    const QPixmap right = skinPicture(base + "_tjunction_right", box);
    for (const HVFrameBox::Junction& junction : box->junctions()) {
        if (!junction.first || !junction.second) {
            qWarning("Got Null widget");
            continue;
        }
        // Geometry is relative to a widget's parent, so these values fit the box's painter when
        // both widgets are direct children of the box.
        const int upperBottom = junction.first->geometry().bottom();
        const int lowerTop = junction.second->geometry().top();
        if (upperBottom == 0 || lowerTop == 0 || std::abs(lowerTop - upperBottom) > kJunctionReach)
            continue;
        // The divider is centred in the gap: with an upper bottom of 100 and a lower top of 120, y
        // is 105, the line is drawn at 110 and the T pieces start at 102.
        const int y = (upperBottom + lowerTop) / 2 - 5;
        HVPaintUtils::fillWithPixmap(painter, 10, y + 5, box->width() - box->contentMargins().right(), top.height(),
                                     top);
        painter.drawPixmap(0, y - 3, left);
        painter.drawPixmap(box->width() - right.width(), y - 3, right);
    }
}

void HVStyle::drawCheckBox(QPainter& painter, const QAbstractButton* box)
{
    const QPixmap left = skinPicture("dd_button_left", box);
    const QPixmap middle = skinPicture("dd_button_middle", box);
    const QPixmap right = skinPicture("dd_button_right", box);
    painter.drawPixmap(0, 0, left);
    // With end pieces of 4 pixels each, 14 remain for the middle. If the ends already fill the
    // width, or the skin has no middle picture, that step is left out.
    const int middleWidth = kCheckBoxWidth - right.width() - left.width();
    if (!middle.isNull() && middleWidth > 0)
        painter.drawTiledPixmap(left.width(), 0, middleWidth, box->height(), middle);
    painter.drawPixmap(kCheckBoxWidth - right.width(), 0, right);
    // The ticked picture comes from the skin, the empty one from the general images.
    painter.drawPixmap(3, 4, box->isChecked() ? skinPicture("checkbox_on", box) : generalPicture("checkbox_off"));
}

// Paints in layers: the skin's fill, the general overlay on it, and last the highlight. At a width
// of 120 the overlay's middle is scaled over columns 1 to 95 and its right piece starts at 96.
void HVStyle::drawDropDownFill(QPainter& painter, const QWidget* widget, bool highlighted, bool leaveArrowSpace)
{
    const int width = widget->width();
    HVPaintUtils::fillWithPixmap(painter, widget->rect(), skinPicture("dd_fill", widget));
    painter.drawPixmap(0, 0, generalPicture("dd_overlay_left"));
    const QPixmap middle = generalPicture("dd_overlay_middle");
    if (!middle.isNull())
        painter.drawPixmap(QRect(QPoint(1, 0), QPoint(width - 25, 15)), middle);
    painter.drawPixmap(width - 24, 0, generalPicture("dd_overlay_right"));
    if (!highlighted)
        return;
    // Stopping 21 pixels short keeps the arrow free of the highlight. At a width of 120 the
    // highlight, including its end piece, finishes at 99.
    const int highlightWidth = leaveArrowSpace ? width - 21 : width;
    const QPixmap highlight = skinPicture("dd_highlight", widget);
    const QPixmap end = skinPicture("dd_highlight_end", widget);
    HVPaintUtils::fillWithPixmap(painter, 0, 0, highlightWidth - end.width(), highlight.height(), highlight);
    painter.drawPixmap(highlightWidth - end.width(), 0, end);
}

void HVStyle::setCanvasParchment(HVCanvasContainer* container)
{
    container->setBackground("parchment", HVPixmapFactory::kSkinImage);
}

void HVStyle::setMozPanelParchment(HVCanvasContainer* container)
{
    container->setBackground("parchment", HVPixmapFactory::kSkinImage);
}

// The same picture name is written out in the two container methods above, so a change of name has
// to be made in all three.
QPixmap HVStyle::parchmentPixmap(const QWidget* widget)
{
    return skinPicture("parchment", widget);
}

namespace {

// Status numbers not listed, including the 0 that fillUserListItem passes for an unknown account,
// come out black.
QColor statusColour(int status)
{
    switch (status) {
    case 3: return QColor(Qt::gray);
    case 4: return QColor("#3D7526");
    case 5:
    case 6:
    case 7: return QColor(Qt::red);
    case 8: return QColor(Qt::blue);
    case 9: return QColor(Qt::magenta);
    default: return QColor(Qt::black);
    }
}

} // namespace

// For an id the registry does not know, the item keeps its icon and text as they were, and only
// its colours are set. The icon also needs the main window to exist; the text does not.
void HVStyle::fillUserListItem(HVListViewItem* item, int accountId, const HVUserListView* list)
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    const bool icons = list->showsStatusIcon();
    const int textColumn = list->nameColumn();
    if (account) {
        if (icons && sMainWindow)
            item->setIcon(0, sMainWindow->playerListIcon(accountId));
        item->setText(textColumn, QString::fromStdString(account->getDisplayName()));
    }
    QColor colour = Qt::black;
    if (list->showsStatusColours())
        colour = statusColour(account ? account->getStatus() : 0);
    item->setTextColor(colour);
    item->setBackgroundColor(Qt::white);
}

// Aligns the child with the bottom right corner at its present size: a 16 by 16 child in a 200 by
// 100 widget goes to (184, 84). Nothing follows later size changes, so the call has to be repeated
// after a resize.
void HVStyle::placeInCorner(QWidget* widget, QWidget* child)
{
    child->setGeometry(widget->width() - child->width(), widget->height() - child->height(), child->width(),
                       child->height());
}

void HVStyle::drawScrollBarArrow(QPainter& painter, const QPoint& position, int direction, bool pressed)
{
    // The range test depends on the order of the enumerators, with kArrowUp first and kArrowRight
    // last. A value outside it draws nothing.
    if (direction < kArrowUp || direction > kArrowRight)
        return;
    // Two pictures serve four directions. The suffix "_down" added below means pressed, so a
    // pressed down arrow uses "scrollbar_down_down".
    QString name = direction == kArrowUp || direction == kArrowLeft ? "scrollbar_up" : "scrollbar_down";
    if (pressed)
        name += "_down";
    QPixmap arrow = skinPicture(name, nullptr);
    if (direction == kArrowLeft || direction == kArrowRight)
        arrow = arrow.transformed(QTransform().scale(-1, 1)).transformed(QTransform().rotate(90));
    painter.drawPixmap(position, arrow);
}

#include "moc_hvstyle.cpp"
