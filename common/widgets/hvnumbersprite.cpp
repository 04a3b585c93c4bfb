/*
 * Shows a number by one of two paths. setNumber sizes the item and, for a value below ten,
 * prepares one digit picture in the item's cache, which paint then only copies to the centre.
 * Larger numbers are drawn afresh from the digit pictures at each paint.
 */
#include "common/widgets/hvnumbersprite.h"

#include "common/kernel/hvpaintutils.h"

#include <QPainter>

namespace {

constexpr int kDigitWidth = 9;
constexpr int kDigitHeight = 17;

int digitCount(int value)
{
    // Counts the characters of the decimal text: 0 gives 1 and 407 gives 3.
    return static_cast<int>(QString::number(value).size());
}

} // namespace

HVNumberSprite::HVNumberSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex,
                               const QString& prefix)
    : HVCanvasItem(container, dataSource, elementIndex), mPrefix(prefix)
{
}

void HVNumberSprite::setNumber(int value, const QString& suffix, bool render)
{
    if (value == mValue && suffix == mSuffix)
        return;
    mValue = value;
    mSuffix = suffix;
    // For example, 42 makes the item 18 by 17 pixels.
    setItemSize(digitCount(value) * kDigitWidth, kDigitHeight);
    // From ten up the cache is left as it was, so paint must test the value before using it.
    if (value < 10) {
        QPixmap digit;
        HVPaintUtils::numberPixmap(value, digit, mPrefix, mSuffix);
        setCache(digit);
    }
    setRendered(false);
    if (render)
        repaint();
}

void HVNumberSprite::setNumber(int value, bool green, bool render)
{
    setNumber(value, green ? QString("green") : QString(), render);
}

void HVNumberSprite::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRect local(QPoint(0, 0), QSize(getWidth(), getHeight()));
    if (mValue >= 10 || !hasCache()) {
        HVPaintUtils::drawNumber(mValue, mPrefix, mSuffix, *painter, local.center());
        return;
    }
    const QPixmap& digit = cache();
    // Centres the picture: a 7 pixel wide digit in a 9 pixel item starts at x = 1.
    painter->drawPixmap(local.left() + (local.width() - digit.width()) / 2,
                        local.top() + (local.height() - digit.height()) / 2, digit);
}
