/*
 * Draws a round draft table with the players' avatars on a circle around its centre, and a name
 * tip over each avatar. Setters store the new state and call requestPaint, which defers the work
 * to the event loop; paint then composes one picture from table, direction arrow and avatars and
 * gives it to the label. setupTable sizes the label, and paint relies on that size to place the
 * tips, since the picture is smaller than the label by the padding.
 */
#include "common/widgets/hvdraftorder.h"

#include "common/account/accountregistry.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvstyle.h"
#include "common/widgets/hvtooltip.h"

#include <QPainter>
#include <QTimer>

#include <cmath>

namespace {

constexpr float kPi = 3.1415926535f;
constexpr int kSeatRadius = 80;
constexpr int kTableCentre = 92;

QPixmap skinPixmap(const QString& name, const QWidget* widget)
{
    QPixmap pixmap;
    HVPaintUtils::getPixmap(name, 1, pixmap, widget);
    return pixmap;
}

} // namespace

HVDraftOrder::HVDraftOrder(QWidget* parent, const char* name) : HVLabel(parent, name) {}

QPoint HVDraftOrder::seatPosition(int seat) const
{
    if (seat < 0 || seat >= kMaxSeats || seat >= mPlayers.size())
        return QPoint(0, 0);
    // Seats are 45 degrees apart, starting on the left. As y grows downwards they run clockwise on
    // screen: seat 0 is at (12, 92), seat 1 at (36, 36) and seat 2, at the top, at (92, 12).
    const float angle = kPi + seat * kPi / 4;
    return QPoint(static_cast<int>(kSeatRadius * std::cos(angle)) + kTableCentre,
                  static_cast<int>(kSeatRadius * std::sin(angle)) + kTableCentre);
}

QRect HVDraftOrder::avatarRect(int seat) const
{
    // The default size gives 50 * 0.3968 = 19.84, cut to 19, so seat 0 covers 19 by 19 pixels from
    // (3, 83).
    const QSize size(static_cast<int>(avatarSize().width() * avatarScale()),
                     static_cast<int>(avatarSize().height() * avatarScale()));
    const QPoint centre = seatPosition(seat);
    return QRect(centre - QPoint(size.width() / 2, size.height() / 2), size);
}

void HVDraftOrder::setupTable()
{
    // The label draws its picture centred; the tips are placed to match.
    setAlignment(Qt::AlignCenter);
    const QPixmap table = skinPixmap("drafttable", this);
    setPixmap(table);
    setFixedSize(table.size() + tablePadding());
}

void HVDraftOrder::setPassingOrder(const QList<int>& accountIds)
{
    // A list of 10, 20, 30 is stored as 30, 20, 10, which puts 30 on seat 0.
    for (auto id = accountIds.rbegin(); id != accountIds.rend(); ++id)
        mPlayers.append(*id);
    requestPaint();
}

void HVDraftOrder::setDirection(int direction)
{
    if (direction == mDirection)
        return;
    mDirection = direction;
    requestPaint();
}

// Setting players and direction in a row queues two calls of paint; the first draws both changes
// and clears the flag, and the second returns at once.
void HVDraftOrder::requestPaint()
{
    mRepaintPending = true;
    QTimer::singleShot(0, this, &HVDraftOrder::paint);
}

void HVDraftOrder::paint()
{
    if (!mRepaintPending)
        return;
    qDebug("paint");
    const QPixmap table = skinPixmap("drafttable", this);
    QPixmap picture(table.size());
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.drawPixmap(0, 0, table);
    if (mDirection == kClockwise || mDirection == kCounterClockwise)
        painter.drawPixmap(0, 0,
                           skinPixmap(mDirection == kClockwise ? "draftorder_clockwise" : "draftorder_counterclockwise",
                                      this));
    // The old tips go first, or names from the previous drawing would still answer.
    HVToolTip::remove(this);
    // The picture stands centred in the label.
    const QPoint origin((width() - picture.width()) / 2, (height() - picture.height()) / 2);
    for (int seat = 0; seat < kMaxSeats && seat < mPlayers.size(); ++seat) {
        const int id = mPlayers[seat];
        const QRect avatar = avatarRect(seat);
        if (HVStyle* style = HVStyle::instance())
            style->drawAvatar(id, QString(), this, painter, avatar.x(), avatar.y(), avatarScale(), false, 0);
        const QString name = QString::fromStdString(AccountRegistry::instance()->getDisplayName(id));
        // The tip answers where the avatar is drawn.
        HVToolTip::add(this, avatar.translated(origin), name);
    }
    // The painter must let go of the picture before the label shares it.
    painter.end();
    setPixmap(picture);
    mRepaintPending = false;
    update();
}

#include "moc_hvdraftorder.cpp"
