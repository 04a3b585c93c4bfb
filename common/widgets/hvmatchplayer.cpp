/*
 * Draws one seat and swaps its row of controls as the match advances. buildSeat() must run first,
 * as it makes the layouts and the player widget that the other methods fill. setMatchState() then
 * moves the seat between the ready row, the bid row and the choice of a start seat. The local
 * player's controls end in buttonToggled() and valueSelected(), which emit signals with the
 * account ID, while setReady(), setBid(), showBidPlaced() and setSeatSelections() bring in what is
 * reported from outside. mActive selects the overlay rendered into mPixmap, which paintEvent()
 * copies.
 */
#include "common/widgets/hvmatchplayer.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/textcleaning.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtimer.h"
#include "common/widgets/hvwidgetutils.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kSeatWidth = 330;
constexpr int kSeatHeight = 69;
constexpr int kAvatarRoom = 65;
constexpr int kDividerY = 32;
constexpr int kDividerLeft = 74;
// 330 - 64 puts the right end of the divider at x = 266.
constexpr int kDividerRight = kSeatWidth - 64;
constexpr int kBidImageWidth = 109;
constexpr int kHighBidImageWidth = 18;
constexpr int kHighestBid = 16;
constexpr int kClockWidth = 40;

QString seatTr(const char* text)
{
    // A free function has no tr(), so the class's translation context is named here.
    return QCoreApplication::translate("HVMatchPlayer", text);
}

} // namespace

HVMatchPlayer::HVMatchPlayer(QWidget* parent, const char* name, int accountId)
    : QWidget(parent), mAccountID(accountId)
{
    if (name)
        setObjectName(name);
    // Qt then doesn't erase the widget before paintEvent(), which has to cover the whole seat
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool HVMatchPlayer::isLocal() const
{
    return mAccountID == HVSettings::getAccountID();
}

void HVMatchPlayer::applySize()
{
    setFixedSize(kSeatWidth, kSeatHeight);
}

void HVMatchPlayer::buildSeat()
{
    // The fixed size comes first because the pixmap is allocated from size().
    applySize();
    mPixmap = QPixmap(size());
    mSeatDropDown = nullptr;
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(8, 8, 8, 8);
    outer->setSpacing(0);
    outer->addSpacing(kAvatarRoom);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    outer->addLayout(column);
    mNameLayout = new QHBoxLayout();
    mNameLayout->setSpacing(5);
    column->addLayout(mNameLayout);
    // An account the registry doesn't find gives a seat without a name.
    if (const Account* account = AccountRegistry::instance()->find(mAccountID)) {
        auto* name = new HVLabel(this, "name");
        name->setUseTextEngine(true);
        // The engine reads markup: the name shows as it stands.
        name->setText(escapeEngineMarkup(QString::fromStdString(account->getDisplayName())));
        mNameLayout->addWidget(name, 1, Qt::AlignLeft | Qt::AlignVCenter);
    }
    mPlayerWidget = new QWidget(this);
    mPlayerWidget->setObjectName("playerWidget");
    column->addWidget(mPlayerWidget, 1);
    mButtonLayout = new QHBoxLayout(mPlayerWidget);
    mButtonLayout->setContentsMargins(0, 0, 0, 0);
    mButtonLayout->setSpacing(15);
    mButtonLayout->addSpacing(5);
    // Index 0 is the 5 pixel spacing just added, so the row starts at 1. Later rows are inserted
    // at 0, ahead of the spacing.
    addReadyRow(1);
    mButtonLayout->addStretch(1);
    renderPixmap();
    HVWidgetUtils::setBackgroundPixmap(this, mPixmap);
}

HVLabel* HVMatchPlayer::rowLabel(const char* name, const QString& text)
{
    auto* label = new HVLabel(mPlayerWidget, name);
    label->setUseTextEngine(true);
    label->setText(text);
    return label;
}

void HVMatchPlayer::addReadyRow(int first)
{
    const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Reset before the branch, so that another player's seat leaves no button pointer behind.
    mReadyButton = nullptr;
    if (isLocal()) {
        mReadyLabel = rowLabel("ready", seatTr("Ready yourself:"));
        mButtonLayout->insertWidget(first, mReadyLabel, 0, alignment);
        mReadyButton = new HVPushButton(mPlayerWidget, "readyButton");
        mReadyButton->setPixmapName("button_sm");
        mReadyButton->setText(seatTr("Ready"));
        mReadyButton->setCheckable(true);
        connect(mReadyButton, &QAbstractButton::toggled, this, &HVMatchPlayer::buttonToggled);
        mButtonLayout->insertWidget(first + 1, mReadyButton, 0, alignment);
        mReadyButton->show();
    } else {
        mReadyLabel = rowLabel("ready", seatTr("Unready"));
        mButtonLayout->insertWidget(first, mReadyLabel, 0, alignment);
    }
    mReadyLabel->show();
}

void HVMatchPlayer::renderPixmap()
{
    if (mPixmap.size() != size())
        mPixmap = QPixmap(size());
    // drawBackground() paints nothing when the parent has no pixmap; without this fill the
    // previous image would stay. The layers follow from back to front: background, overlay,
    // avatar.
    mPixmap.fill(Qt::transparent);
    QPainter painter(&mPixmap);
    painter.setFont(font());
    drawBackground(&painter);
    drawOverlay(&painter);
    drawAvatar(&painter);
}

void HVMatchPlayer::drawBackground(QPainter* painter)
{
    QWidget* parent = parentWidget();
    const QPixmap background = parent ? HVWidgetUtils::backgroundPixmap(parent) : QPixmap();
    if (background.isNull())
        return;
    // Continue the parent's tiling from the seat's own position in it.
    painter->drawTiledPixmap(rect(), background, pos());
}

void HVMatchPlayer::drawOverlay(QPainter* painter)
{
    HVPaintUtils::drawFrame(mActive ? "aoverlay" : "iaoverlay", HVPixmapFactory::kSkinImage, *painter, rect(), this);
    QPixmap left;
    QPixmap middle;
    QPixmap right;
    HVPaintUtils::getPixmap("tt_divider_left", HVPixmapFactory::kSkinImage, left, this);
    HVPaintUtils::getPixmap("tt_divider_middle", HVPixmapFactory::kSkinImage, middle, this);
    HVPaintUtils::getPixmap("tt_divider_right", HVPixmapFactory::kSkinImage, right, this);
    painter->drawPixmap(kDividerLeft, kDividerY, left);
    const int middleStart = kDividerLeft + left.width();
    const int middleEnd = kDividerRight - right.width();
    // The middle piece is tiled between the ends: with ends 10 pixels wide it runs from 84 to 256.
    // It is left out when its image is missing or the ends leave no gap.
    if (!middle.isNull() && middleEnd > middleStart)
        painter->drawTiledPixmap(QRect(middleStart, kDividerY, middleEnd - middleStart, middle.height()), middle);
    painter->drawPixmap(middleEnd, kDividerY, right);
}

void HVMatchPlayer::drawAvatar(QPainter* painter)
{
    if (HVStyle* style = HVStyle::instance())
        style->drawAvatarImage(mAccountID, this, *painter, 0, 0, 1.0);
}

void HVMatchPlayer::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, mPixmap);
}

void HVMatchPlayer::setActive(bool active)
{
    if (active == mActive)
        return;
    mActive = active;
    // The redraw runs from the event loop, after the current call is done. In setMatchState() the
    // new row is therefore built before its widgets are given the new pixmap.
    QTimer::singleShot(0, this, &HVMatchPlayer::toggleActiveStatusPartTwo);
}

void HVMatchPlayer::toggleActiveStatusPartTwo()
{
    renderPixmap();
    update();
    HVWidgetUtils::setBackgroundPixmap(this, mPixmap);
    // The direct children have the seat's pixmap as their own background and would keep the old
    // overlay otherwise.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        HVWidgetUtils::setBackgroundPixmap(child, mPixmap);
        child->update();
    }
}

void HVMatchPlayer::setMatchState(int state)
{
    // Stored because valueSelected() reads it later to tell a bid from a start seat.
    mMatchState = state;
    switch (state) {
    case 1:
        setActive(true);
        showReadyRow();
        break;
    case 2:
        startBidding();
        setActive(true);
        break;
    case 3:
        startSeatSelection();
        setActive(true);
        break;
    case 4:
        // Only the active look ends here; the row stays as it was.
        setActive(false);
        break;
    default:
        qWarning("setMatchState: unknown! %d", state);
        break;
    }
}

void HVMatchPlayer::clearPlayerWidget()
{
    for (QWidget* child : mPlayerWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Unparenting takes the child out at once, so a lookup by name can't find an old label.
        // The deletion has to wait, because the child may be the sender: a choice in the bid
        // drop-down reaches showBid() through bidSet, and showBid() clears this row.
        child->setParent(nullptr);
        child->deleteLater();
    }
    // setReady() tests these pointers, which would otherwise refer to widgets about to be deleted.
    mReadyLabel = nullptr;
    mReadyButton = nullptr;
}

void HVMatchPlayer::showReadyRow()
{
    mReady = false;
    clearPlayerWidget();
    // The drop-down is a child of the seat, not of mPlayerWidget, so clearPlayerWidget() doesn't
    // reach it. A null pointer lets setSeatSelections() build a new one.
    if (mSeatDropDown) {
        mSeatDropDown->hide();
        mSeatDropDown->deleteLater();
        mSeatDropDown = nullptr;
    }
    addReadyRow(0);
}

void HVMatchPlayer::setReady(int accountId, bool ready)
{
    setActive(!ready);
    // The two texts are opposites: the local button names what the next click does, the label of
    // another seat names the state its player is in.
    if (isLocal()) {
        mReady = ready;
        if (!mReadyButton) {
            qWarning("couldn't get readyLabel");
            return;
        }
        mReadyButton->setText(ready ? seatTr("Unready") : seatTr("Ready"));
        mReadyButton->update();
    } else if (mReadyLabel) {
        mReadyLabel->setText(ready ? seatTr("Ready") : seatTr("Unready"));
    }
}

void HVMatchPlayer::buttonToggled(bool on)
{
    emit buttonToggledSignal(mAccountID, on);
}

void HVMatchPlayer::addClock(int position)
{
    // The clock starts at 0 and is driven by the seat's own setMaxTime and setCurTime signals,
    // which the box feeds. Clearing the row deletes the clock and with it these connections.
    auto* clock = new HVTimer(mPlayerWidget, "timer");
    clock->setPlainClockPixmaps(true);
    clock->setMaxTime(0);
    clock->setCurTime(0);
    clock->setFixedWidth(kClockWidth);
    connect(this, &HVMatchPlayer::setMaxTime, clock, &HVTimer::setMaxTime);
    connect(this, &HVMatchPlayer::setCurTime, clock, &HVTimer::setCurTime);
    mButtonLayout->insertWidget(position, clock);
    clock->show();
}

void HVMatchPlayer::startBidding()
{
    clearPlayerWidget();
    if (isLocal()) {
        mButtonLayout->insertWidget(0, rowLabel("bid", seatTr("Place Your Bid:")));
        auto* bids = new HVDropDownButton(mPlayerWidget, "bidDropDown");
        bids->setShowSelection(true);
        for (int bid = 0; bid <= kHighestBid; ++bid)
            bids->insertItem(QString::number(bid), bid);
        // The first bid is preselected before valueChanged is connected, so no bid goes out until
        // the player picks one.
        bids->itemSelectedNoEmission(bids->items().front().mMenuId);
        connect(bids, qOverload<int>(&HVDropDownButton::valueChanged), this, &HVMatchPlayer::valueSelected);
        mButtonLayout->insertWidget(1, bids);
        addClock(2);
    } else {
        mButtonLayout->insertWidget(0, rowLabel("bid", seatTr("Waiting For Bid")));
    }
    for (QWidget* child : mPlayerWidget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        child->show();
    update();
}

void HVMatchPlayer::valueSelected(int value)
{
    // Both drop-downs end here, and the match state says which one was used.
    if (mMatchState == 2) {
        // Set before the signal, because the box answers bidSet with showBid(), which reads mBid.
        mBid = value;
        emit bidSet(mAccountID, value);
    } else if (mMatchState == 3) {
        mSeat = value;
        emit seatSelected(mAccountID, value);
    } else {
        qWarning("valueSeleted recieved with match state of %d", mMatchState);
        return;
    }
    ClientApplication::instance()->setMatchTimer(0);
}

void HVMatchPlayer::setBid(int accountId, int bid)
{
    // The local seat has its bid from valueSelected().
    if (isLocal())
        return;
    mBid = bid;
    showBid();
}

void HVMatchPlayer::showBid()
{
    clearPlayerWidget();
    HVLabel* label = rowLabel("bid", seatTr("Bid: %1").arg(mBid));
    mButtonLayout->insertWidget(0, label);
    label->show();
    auto* image = new QLabel(mPlayerWidget);
    image->setObjectName("bidImg");
    QPixmap burden;
    // Bids from 1 to 12 have a picture each, and 0 or less keeps the picture's room empty. From 13
    // on one picture and a count stand for the bid: 14 shows burdens_1 and " x 14".
    if (mBid >= 1 && mBid <= 12) {
        HVPaintUtils::getPixmap(QString("burdens_%1").arg(mBid), HVPixmapFactory::kSkinImage, burden, this);
        image->setPixmap(burden);
        image->setMinimumWidth(kBidImageWidth);
        mButtonLayout->insertWidget(1, image);
    } else if (mBid <= 0) {
        image->setMinimumWidth(kBidImageWidth);
        mButtonLayout->insertWidget(1, image);
    } else {
        HVPaintUtils::getPixmap("burdens_1", HVPixmapFactory::kSkinImage, burden, this);
        image->setPixmap(burden);
        image->setFixedWidth(kHighBidImageWidth);
        mButtonLayout->insertWidget(1, image);
        auto* times = new HVLabel(mPlayerWidget, "bidLabel");
        times->setUseTextEngine(true);
        times->setText(QString(" x %1").arg(mBid));
        mButtonLayout->insertWidget(2, times);
        times->show();
    }
    image->show();
    update();
}

void HVMatchPlayer::startSeatSelection()
{
    // Other seats now reveal the bid; the local one waits for setSeatSelections() to add its
    // controls.
    if (!isLocal())
        showBid();
}

void HVMatchPlayer::setSeatSelections(int accountId, IntegerList seats)
{
    // The box hands the list to each seat, and those it isn't meant for stop being active.
    if (accountId != mAccountID) {
        setActive(false);
        return;
    }
    // A repeated list would add a second clock and a second drop-down.
    if (!isLocal() || mSeatDropDown)
        return;
    // showBid() leaves a label and a picture at 0 and 1, and from 13 on a count at 2, so the clock
    // goes behind them at 2 or 3.
    addClock(mBid >= 13 ? 3 : 2);
    mSeatDropDown = new HVDropDownButton(this, "seatSelections");
    mSeatDropDown->setShowSelection(true);
    for (int32_t seat : seats)
        mSeatDropDown->insertItem(QString::number(seat), seat);
    // front() needs at least one item, so an empty list leaves the drop-down without a selection.
    if (!seats.empty())
        mSeatDropDown->itemSelectedNoEmission(mSeatDropDown->items().front().mMenuId);
    mNameLayout->addWidget(mSeatDropDown, 0, Qt::AlignRight | Qt::AlignVCenter);
    mNameLayout->addSpacing(10);
    mSeatDropDown->show();
    connect(mSeatDropDown, qOverload<int>(&HVDropDownButton::valueChanged), this, &HVMatchPlayer::valueSelected);
}

void HVMatchPlayer::showBidPlaced(int accountId)
{
    setActive(false);
    if (isLocal())
        return;
    // The name is the one startBidding() gives its label; before the bid row is built the lookup
    // finds nothing.
    auto* label = mPlayerWidget->findChild<HVLabel*>("bid", Qt::FindDirectChildrenOnly);
    if (!label) {
        qWarning("couldn't get bidLabel");
        return;
    }
    label->setText(seatTr("Bid placed"));
}

#include "moc_hvmatchplayer.cpp"
