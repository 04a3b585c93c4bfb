/*
 * Gives a match seat its fixed size, paints its frame and divider from skin pictures and leaves
 * the avatar to the style. The divider is placed by fixed pixel positions while the frame follows
 * the widget's rectangle, so a change of the seat size has to be matched in the divider constants.
 */
#include "client/widgets/vxmatchplayer.h"

#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvstyle.h"

#include <QPainter>

namespace {

constexpr int kSeatWidth = 330;
constexpr int kSeatHeight = 72;
constexpr int kFrameLeftInset = 28;
constexpr int kFrameBottomInset = 5;
constexpr int kDividerY = 32;
constexpr int kDividerLeft = 74;
constexpr int kDividerRight = kSeatWidth - 64;
constexpr int kAvatarX = -2;

QPixmap skinPiece(const char* name, const QWidget* widget)
{
    QPixmap piece;
    HVPaintUtils::getPixmap(name, HVPixmapFactory::kSkinImage, piece, widget);
    return piece;
}

} // namespace

VXMatchPlayer::VXMatchPlayer(QWidget* parent, const char* name, int accountId) : HVMatchPlayer(parent, name, accountId)
{
}

void VXMatchPlayer::applySize()
{
    setFixedSize(kSeatWidth, kSeatHeight);
}

void VXMatchPlayer::drawOverlay(QPainter* painter)
{
    // On a seat of 330 by 72 the frame is 302 wide and 67 high and starts at x 28.
    HVPaintUtils::drawFrame(isActive() ? "aoverlay" : "iaoverlay", HVPixmapFactory::kSkinImage, *painter,
                            rect().adjusted(kFrameLeftInset, 0, 0, -kFrameBottomInset), this);
    drawDivider(painter);
}

void VXMatchPlayer::drawDivider(QPainter* painter)
{
    const QPixmap left = skinPiece("tt_divider_left", this);
    const QPixmap middle = skinPiece("tt_divider_middle", this);
    const QPixmap right = skinPiece("tt_divider_right", this);
    // With end pieces 10 pixels wide the middle runs from x 84 to 256, so 172 pixels are filled.
    // It takes its height from the left piece and is left out when the ends meet or overlap.
    const int middleLeft = kDividerLeft + left.width();
    const int rightLeft = kDividerRight - right.width();
    painter->drawPixmap(kDividerLeft, kDividerY, left);
    if (!middle.isNull() && rightLeft > middleLeft)
        painter->drawPixmap(QRect(middleLeft, kDividerY, rightLeft - middleLeft, left.height()), middle);
    painter->drawPixmap(rightLeft, kDividerY, right);
}

void VXMatchPlayer::drawAvatar(QPainter* painter)
{
    // Without a style instance the seat is drawn without an avatar.
    if (HVStyle* style = HVStyle::instance())
        style->drawAvatarImage(accountID(), this, *painter, kAvatarX, 0, 1.0);
}

#include "moc_vxmatchplayer.cpp"
