/*
 * Paints the platform's own widgets: drop-down buttons, panels with their title plates, check
 * boxes, timer bars, user rows and avatars. Panel painting and panel layout are separate but must
 * agree: the title is painted on a plate, not held by a child widget, and buildTitleBar() leaves
 * the space it needs. Avatars go from an account id to its portrait name, then to a picture
 * through portraitImage(), drawn over a seat. Pictures come either from the widget's skin or,
 * through stylePlainPicture(), from the general images, and the two sources are not
 * interchangeable.
 */
#include "client/kernel/vxstyle.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/valuedata.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvtextflags.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlistviewitem.h"
#include "common/widgets/hvuserlistview.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QBoxLayout>
#include <QPainter>

namespace {

// This key and the next are passed to Account::getSortValue(). The first must yield a string and
// the second an integer; another type is treated like a missing value.
constexpr int kPortraitNameKey = 4103;
constexpr int kSeatRatingKey = 4040;
// Both ratings are the lowest of their tier: 1750 is already silver and 1900 already gold.
constexpr int kSilverRating = 1750;
constexpr int kGoldRating = 1900;
// Where the portrait sits inside an unscaled seat picture. drawAvatarImage() multiplies both
// offsets by the scale.
constexpr int kPortraitX = 24;
constexpr int kPortraitY = 5;
constexpr int kUserRowHeight = 28;
constexpr int kUserPortraitSize = 24;
constexpr int kTitlePlateX = 25;
constexpr int kTitlePlateY = 22;
constexpr int kSmallPlateWidth = 145;
constexpr int kTitleFont = 2;
constexpr int kTitleFlags = kTextAlignHCenter | kTextAlignVCenter;
constexpr int kCheckableRoom = 21;
constexpr int kLeastHighlight = 20;

// Looks among the general images, so the result does not follow the widget's skin as skinPicture()
// does.
QPixmap stylePlainPicture(const QString& name)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kGeneralImage, pixmap);
    return pixmap;
}

// fillUserListItem() passes 0 for an unknown account, which falls to the default and gives white.
QColor statusTextColour(int status)
{
    switch (status) {
    case 3: return QColor(Qt::gray);
    case 4: return QColor("#98ff93");
    case 5:
    case 6:
    case 7: return QColor(Qt::red);
    case 8: return QColor(Qt::blue);
    case 9: return QColor(Qt::magenta);
    default: return QColor(Qt::white);
    }
}

// The panel's top widget's height, 0 without one.
int topWidgetHeight(const HVContainerBG* panel)
{
    const QWidget* top = panel->topWidget();
    return top ? top->height() : 0;
}

// Finds the child by object name at any depth and adds it to the layout. A panel without such a
// child is normal: nothing is added and no gap appears. Renaming a child elsewhere therefore drops
// it from the layout without a warning.
void addPanelChild(QBoxLayout* layout, HVContainerBG* panel, const char* name, int stretch, Qt::Alignment alignment)
{
    if (QWidget* child = panel->findChild<QWidget*>(name))
        layout->addWidget(child, stretch, alignment);
}

// A missing or non-integer rating counts as 0, which seatTier() places in bronze.
int accountRating(const Account& account)
{
    ValueData rating;
    if (!account.getSortValue(kSeatRatingKey, rating) || !rating.isIntegerValue())
        return 0;
    return rating.getValueAsInteger();
}

} // namespace

void VXStyle::drawDropDownButton(QPainter& painter, const QSize& size, bool withCheckBox, int checkState,
                                 const QWidget* widget)
{
    HVPaintUtils::drawHorizontalBar("dd_button_left", "dd_button_middle", "dd_button_right",
                                    HVPixmapFactory::kSkinImage, painter, QRect(QPoint(0, 0), size), widget);
    // The check state is the index: 0 off, 1 on, 2 inactive. The range test below keeps another
    // value from reading past the table; the button is then drawn without a check box.
    static const char* const kCheckPieces[] = {"checkbox_off", "checkbox_on", "checkbox_inactive"};
    if (withCheckBox && checkState >= 0 && checkState <= 2) {
        const QPixmap check = skinPicture(kCheckPieces[checkState], widget);
        // Placed from the right edge and centred in height. On a button 149 wide the check box
        // starts at x 113 and the arrow at 131.
        painter.drawPixmap(size.width() - 36, (size.height() - check.height()) / 2, check);
    }
    const QPixmap arrow = skinPicture("dd_arrow_down", widget);
    painter.drawPixmap(size.width() - 18, (size.height() - arrow.height()) / 2, arrow);
}

void VXStyle::drawContainerHeader(QPainter& painter, const HVContainerBG* panel)
{
    const QPixmap top = skinPicture(panel->isSlim() ? "stretch_panel_T_slim" : "stretch_panel_T", panel);
    const QPixmap bottom = skinPicture("stretch_panel_B", panel);
    // The top piece starts below the panel's top widget, if there is one.
    const int offset = topWidgetHeight(panel);
    const int width = panel->width();
    // Both fills leave 5 pixels free at either side. For a panel 300 wide the corners 5 and 294
    // span 290 pixels, the same as width - 10 in the call for the bottom piece.
    HVPaintUtils::fillWithPixmap(painter, QRect(QPoint(5, offset), QPoint(width - 6, offset + top.height() - 1)),
                                 top);
    HVPaintUtils::fillWithPixmap(painter, 5, panel->height() - bottom.height(), width - 10, bottom.height(), bottom);
    const TitleLine title = panelTitleLine(panel);
    if (title.room.isEmpty())
        return;
    // Writing on the plate changes only this pixmap: Qt detaches a shared pixmap when painting on
    // it begins, so the skin's picture stays blank for the next title.
    QPixmap plate = titlePlate(panel);
    QPainter platePainter(&plate);
    drawEngineText(platePainter, plate.size(), panel->panelTitle(), title.pointSize, title.fontId, plate.rect(),
                   Qt::black, kTitleFlags);
    // Painting on the plate has to end before the plate itself is drawn onto the panel.
    platePainter.end();
    painter.drawPixmap(title.room.topLeft(), plate);
}

// A panel with a small title gets the small plate from a width of 146 up and the tiny one at 145
// or less. The width does not matter for a big title.
QPixmap VXStyle::titlePlate(const HVContainerBG* panel)
{
    const char* name = "title_big_base";
    if (panel->isSmallTitle())
        name = panel->width() > kSmallPlateWidth ? "title_small_base" : "title_tiny_base";
    return skinPicture(name, panel);
}

// An empty room means that no title is to be painted: the panel has tabs, has no title text, or
// the skin has no plate picture. drawContainerHeader() tests for this before it touches the plate.
HVStyle::TitleLine VXStyle::panelTitleLine(const HVContainerBG* panel) const
{
    if (panel->hasTabs() || panel->panelTitle().isEmpty())
        return {};
    const QPixmap plate = titlePlate(panel);
    if (plate.isNull())
        return {};
    return {QRect(QPoint(kTitlePlateX, kTitlePlateY), plate.size()), panel->panelTitleSize(), kTitleFont};
}

void VXStyle::containerHook(QPainter& painter, const HVContainerBG* panel)
{
    const int offset = topWidgetHeight(panel);
    // Frames the page area under the tabs. For a panel of 300 by 200 without a top widget the
    // frame starts at (11, 45) and is 278 wide and 134 high.
    if (panel->tabsRequested())
        HVPaintUtils::drawFrame("atab", HVPixmapFactory::kSkinImage, painter,
                                panel->rect().adjusted(11, offset + 45, -11, -21), panel, true);
    // Drawn after the tab frame, so the panel's outer trim lies on top where they meet.
    HVPaintUtils::drawFrame("trim", HVPixmapFactory::kSkinImage, painter, panel->rect(), panel, false);
    if (!panel->topWidget())
        return;
    // A top widget splits the panel, so a trim line runs across below it. The junction pieces come
    // last and cover the places where that line meets the side trim.
    const QPixmap trimTop = skinPicture("trim_top", panel);
    HVPaintUtils::fillWithPixmap(painter, 8, offset + 5, panel->width() - 16, trimTop.height(), trimTop);
    const QPixmap left = skinPicture("trim_tjunction_left", panel);
    const QPixmap right = skinPicture("trim_tjunction_right", panel);
    painter.drawPixmap(0, offset - 3, left);
    painter.drawPixmap(panel->width() - right.width(), offset - 3, right);
}

// Builds the panel's whole layout and returns the main column, to which a caller can add more. The
// named children must exist before the call, as they are looked up here. Call it once for a panel:
// Qt refuses a second layout on a widget that already has one.
QVBoxLayout* VXStyle::buildTitleBar(HVContainerBG* panel, QBoxLayout** extraLayout)
{
    const bool tabs = panel->hasTabs();
    const bool slim = panel->isSlim();
    auto* outer = new QHBoxLayout(panel);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(0);
    outer->addSpacing(2);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    outer->addLayout(column);
    outer->addSpacing(2);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(0);
    // A strut gives the row a least height even when it holds no widgets: 46 for a plain panel, 43
    // with tabs, slim or not, and 15 for a slim panel without tabs.
    titleRow->addStrut(!tabs && !slim ? 46 : (tabs ? 43 : 15));
    if (tabs) {
        addPanelChild(titleRow, panel, "containerBGTabBar", 1, Qt::AlignLeft | Qt::AlignBottom);
        titleRow->addSpacing(5);
    } else if (!panel->panelTitle().isEmpty()) {
        // Keeps later items clear of the title plate, which is painted and so takes no room in the
        // layout by itself.
        titleRow->addSpacing(panel->isSmallTitle() ? 167 : 251);
    }
    auto* titleColumn = new QVBoxLayout;
    titleColumn->setSpacing(0);
    titleColumn->addSpacing(8);
    if (!slim)
        addPanelChild(titleColumn, panel, "titleLabel", 0, Qt::AlignLeft);
    addPanelChild(titleColumn, panel, "subTitleLabel", 0, Qt::AlignLeft);
    titleColumn->addSpacing(4);
    titleRow->addLayout(titleColumn);
    // A caller that passes a pointer receives an empty layout between title and buttons; it
    // belongs to the title row and must not be deleted separately. Otherwise a stretch pushes the
    // buttons to the right. With tabs no stretch is needed, since the tab bar is added with
    // stretch 1.
    if (extraLayout) {
        *extraLayout = new QHBoxLayout;
        titleRow->addLayout(*extraLayout);
    } else if (!tabs) {
        titleRow->addStretch();
    }
    auto* buttonColumn = new QVBoxLayout;
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(0);
    // A slim panel has no help or close button, but it can still have the view toggle below.
    if (!slim) {
        buttonColumn->addSpacing(3);
        auto* buttons = new QHBoxLayout;
        addPanelChild(buttons, panel, "helpbutton", 0, Qt::AlignRight);
        buttons->addSpacing(3);
        addPanelChild(buttons, panel, "closebutton", 0, Qt::AlignRight);
        buttons->addSpacing(10);
        buttonColumn->addLayout(buttons);
    }
    if (panel->hasViewToggle()) {
        auto* toggle = new QHBoxLayout;
        addPanelChild(toggle, panel, "toggleButton", 0, Qt::AlignRight | Qt::AlignVCenter);
        addPanelChild(toggle, panel, "toggleTextLabel", 0, Qt::AlignRight | Qt::AlignVCenter);
        buttonColumn->addLayout(toggle);
    }
    titleRow->addLayout(buttonColumn);
    titleRow->addSpacing(1);
    column->addLayout(titleRow);

    auto* contentRow = new QHBoxLayout;
    // Adding a number to QMargins adds it to each side, so a panel with requested tabs gets 5
    // pixels all round and others none.
    contentRow->setContentsMargins(QMargins() + (panel->tabsRequested() ? 5 : 0));
    if (QWidget* content = panel->findChild<QWidget*>("containerBGFrameContent")) {
        contentRow->addWidget(content, 1);
        // The content frame gets its own layout, so it must not have one already. The page stack
        // is then moved into it and takes up all its space.
        auto* pages = new QVBoxLayout(content);
        pages->setContentsMargins(0, 0, 0, 0);
        addPanelChild(pages, panel, "containerBGWidgetStack", 1, {});
    }
    // The stretch of 1 gives spare height to the content, while the title row keeps its own
    // height.
    column->addLayout(contentRow, 1);
    column->addSpacing(15);
    return column;
}

void VXStyle::drawCheckBox(QPainter& painter, const QAbstractButton* box)
{
    painter.drawPixmap(0, 0, skinPicture("checkbox_base", box));
    const auto* tristate = qobject_cast<const QCheckBox*>(box);
    // A QCheckBox in the partly checked state is shown as on; there is no third picture here.
    // Other buttons go by isChecked().
    const bool on = tristate ? tristate->checkState() != Qt::Unchecked : box->isChecked();
    // The on mark belongs to the skin, but the off mark is a general image. Both sit at the same
    // offset inside the base.
    painter.drawPixmap(5, 4, on ? skinPicture("checkbox_on", box) : stylePlainPicture("checkbox_off"));
}

void VXStyle::drawDropDownFill(QPainter& painter, const QWidget* widget, bool highlighted, bool checkable)
{
    const int width = widget->width();
    HVPaintUtils::fillWithPixmap(painter, widget->rect(), skinPicture("dd_fill", widget));
    const QPixmap left = skinPicture("dd_overlay_left", widget);
    const QPixmap middle = skinPicture("dd_overlay_middle", widget);
    const QPixmap right = skinPicture("dd_overlay_right", widget);
    painter.drawPixmap(0, 0, left);
    // The middle is stretched from x 1 up to the first column of the right piece. The right piece
    // is drawn afterwards and covers that shared column, so the order matters.
    if (!middle.isNull())
        painter.drawPixmap(QRect(QPoint(1, 0), QPoint(width - right.width(), middle.height() - 1)), middle);
    painter.drawPixmap(width - right.width(), 0, right);
    if (!highlighted)
        return;
    const QPixmap highlight = skinPicture("dd_highlight", widget);
    const QPixmap end = skinPicture("dd_highlight_end", widget);
    // Leaves 21 pixels for a check box when there can be one, but never goes below 20. With a
    // width of 149, a check box and an end piece 6 wide, reach is 149 - 21 - 6 = 122. The fill
    // covers x 1 to 122 and the end piece begins at 122, over the fill's last column.
    const int reach = std::max(width - (checkable ? kCheckableRoom : 0) - end.width(), kLeastHighlight);
    HVPaintUtils::fillWithPixmap(painter, 1, 1, reach, highlight.height(), highlight);
    painter.drawPixmap(reach, 1, end);
}

// For an unknown account the name and icons are left as they were, and the row still gets its
// colours and height.
void VXStyle::fillUserListItem(HVListViewItem* item, int accountId, const HVUserListView* list)
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    const bool icons = list->showsStatusIcon();
    if (account) {
        if (icons && sMainWindow)
            item->setIcon(0, sMainWindow->playerListIcon(accountId));
        item->setText(list->nameColumn(), QString::fromStdString(account->getDisplayName()));
    }
    if (list->showsPortrait()) {
        const QImage portrait = accountPortrait(accountId);
        // The portrait goes to column 1 when column 0 is kept for the status icon, even if that
        // icon could not be set. It is forced to 24 by 24, which fits the row height of 28.
        if (!portrait.isNull())
            item->setIcon(icons ? 1 : 0, QPixmap::fromImage(portrait.scaled(kUserPortraitSize, kUserPortraitSize,
                                                                            Qt::IgnoreAspectRatio,
                                                                            Qt::SmoothTransformation)));
    }
    QColor colour = Qt::white;
    if (list->showsStatusColours())
        colour = statusTextColour(account ? account->getStatus() : 0);
    item->setTextColor(colour);
    item->setBackgroundColor(Qt::black);
    item->setFixedHeight(kUserRowHeight);
}

// Always uses the skin's trough pieces; plainPixmaps makes no difference. spareHook() does the
// same for the fill.
void VXStyle::timerBarHook(QPainter& painter, const QRect& rect, const QWidget* bar, bool plainPixmaps)
{
    drawTimerTrough(painter, rect, bar);
}

void VXStyle::spareHook(QPainter& painter, const QRect& rect, const QWidget* bar, bool plainPixmaps, double fraction)
{
    drawTimerFill(painter, rect, bar, fraction);
}

void VXStyle::drawTimerTrough(QPainter& painter, const QRect& rect, const QWidget* widget) const
{
    HVPaintUtils::drawHorizontalBar("timerbase_left", "timerbase_middle", "timerbase_right",
                                    HVPixmapFactory::kSkinImage, painter, rect, widget);
}

// Draws the filled part as left piece, repeated middle and right piece. The fraction covers the
// trough less its right cap and 7 more pixels.
void VXStyle::drawTimerFill(QPainter& painter, const QRect& rect, const QWidget* widget, double fraction) const
{
    const QPixmap left = skinPicture("timerbar_left", widget);
    const QPixmap middle = skinPicture("timerbar_middle", widget);
    const QPixmap right = skinPicture("timerbar_right", widget);
    const QPixmap cap = skinPicture("timerbase_right", widget);
    // For a rectangle from 0 to 199 and a cap 10 wide, 182 pixels are available and a fraction of
    // 0.5 fills 91. With end pieces 4 wide the middle is 83 long: left piece at x 5, middle from
    // 9, right piece at 92.
    const int filled = int((rect.right() - rect.left() - cap.width() - 7) * fraction);
    int length = filled - left.width() - right.width();
    if (length < 1)
        length = 0;
    const int y = (cap.height() - right.height()) / 2;
    int x = rect.left() + 5;
    // When the filled part has no room for a middle, the left piece is dropped too. The right
    // piece is drawn in any case, so an empty bar still shows it at the left end.
    if (length > 0) {
        painter.drawPixmap(x, y, left);
        HVPaintUtils::fillWithPixmap(painter, x + left.width(), y, length, right.height(), middle);
        x += left.width() + length;
    }
    painter.drawPixmap(x, y, right);
}

// Tries the registered rich text picture first and falls back to the card picture when it is
// missing or cannot be decoded. Both failures are logged, so a name that exists only as a card
// picture logs a warning on each call.
QImage VXStyle::portraitImage(const QString& avatarName)
{
    const QString name = "small_" + (avatarName.isEmpty() ? QString("human") : avatarName);
    if (HVMimeSourceFactory::contains(name)) {
        const QImage registered = HVMimeSourceFactory::pixmap(name).toImage();
        if (!registered.isNull())
            return registered;
        qWarning("QTextImage: cannot decode %s", qPrintable(name));
    } else {
        qWarning("QTextImage: no mimesource for %s", qPrintable(name));
    }
    QImage image;
    HVPaintUtils::getImage(name, HVPixmapFactory::kCardImage, image);
    return image;
}

QImage VXStyle::accountPortrait(int accountId)
{
    const Account* account = AccountRegistry::instance()->find(accountId);
    if (!account)
        return QImage();
    ValueData avatar;
    // An account without a portrait name gets "human". An empty name ends up there too, since
    // portraitImage() replaces it.
    const bool named = account->getSortValue(kPortraitNameKey, avatar) && avatar.isStringValue();
    return portraitImage(named ? QString::fromStdString(avatar.getValueAsString()) : QString("human"));
}

QString VXStyle::seatTier(int rating)
{
    // 1749 sits with the ratings below it, as in the player lists.
    if (rating < kSilverRating)
        return "bronze";
    return rating < kGoldRating ? "silver" : "gold";
}

// Measured from the bronze seat whatever the account's tier, and cut down to whole pixels: a seat
// 95 wide at scale 0.5 gives 47.
QSize VXStyle::avatarSize(double scale, const QWidget* widget) const
{
    const QPixmap seat = stylePlainPicture("avatar_seat_bronze");
    return QSize(int(seat.width() * scale), int(seat.height() * scale));
}

void VXStyle::drawAvatarByName(const QString& avatarName, QWidget* widget, QPainter& painter, int x, int y,
                               double scale, bool flashPhase, int styleParameter)
{
    painter.drawPixmap(x, y, stylePlainPicture("avatar_seat_bronze"));
    painter.drawImage(x + kPortraitX, y + kPortraitY, portraitImage(avatarName));
}

// A given name wins over the account's own portrait. The seat is bronze for every rating, and both
// pictures are drawn at full size whatever the scale; drawAvatarImage() is the one that follows
// tier and scale.
void VXStyle::drawAvatar(int accountId, const QString& avatarName, QWidget* widget, QPainter& painter, int x, int y,
                         double scale, bool flashPhase, int styleParameter)
{
    if (!avatarName.isEmpty()) {
        drawAvatarByName(avatarName, widget, painter, x, y, scale, flashPhase, styleParameter);
        return;
    }
    painter.drawPixmap(x, y, stylePlainPicture("avatar_seat_bronze"));
    painter.drawImage(x + kPortraitX, y + kPortraitY, accountPortrait(accountId));
}

void VXStyle::drawAvatarImage(int accountId, QWidget* widget, QPainter& painter, int x, int y, double scale)
{
    // Id 0 is skipped silently, while another id that cannot be found is logged.
    if (accountId == 0)
        return;
    const Account* account = AccountRegistry::instance()->find(accountId);
    if (!account) {
        qWarning("VXStyle::drawAvatarImage(): Couldn't get accountID: %d", accountId);
        return;
    }
    const QString seatName = "avatar_seat_" + seatTier(accountRating(*account));
    // The unscaled seat is loaded just for its size, from which the pixel size of the scaled one
    // is worked out.
    const QPixmap seat = stylePlainPicture(seatName);
    QPixmap scaledSeat;
    HVPaintUtils::getScaledPixmap(seatName, int(seat.width() * scale), int(seat.height() * scale), scale,
                                  HVPixmapFactory::kGeneralImage, scaledSeat, widget);
    const QImage portrait = accountPortrait(accountId);
    // Corrects the position before either picture is drawn, so seat and portrait move together.
    if (x < 0) {
        qWarning("got -x %d", x);
        x = 0;
    }
    if (y < 0) {
        qWarning("got -y %d", y);
        y = 0;
    }
    // The seat is drawn before the portrait is tested, so an account without a usable picture
    // still shows an empty seat.
    painter.drawPixmap(x, y, scaledSeat);
    if (portrait.isNull())
        return;
    // The offsets shrink with the seat: at x 10, y 10 and scale 0.5 the portrait starts at 10 + 12
    // = 22 and at 12.5, cut to 12.
    painter.drawImage(int(x + kPortraitX * scale), int(y + kPortraitY * scale),
                      portrait.scaled(int(portrait.width() * scale), int(portrait.height() * scale),
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

// Uses the account alone: the avatar name, flash phase and style parameter have no effect here.
void VXStyle::drawMatchPlayer(int accountId, const QString& avatarName, QWidget* widget, QPainter& painter, int x,
                              int y, double scale, bool flashPhase, int styleParameter)
{
    drawAvatarImage(accountId, widget, painter, x, y, scale);
}
