#include "client/widgets/vxentitysprite.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/ui/vxgamescreen.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextengine.h"

#include <QPainter>

namespace {

struct SizeMode {
    QSize sprite;
    int portrait;
    int portraitY;
    int shipX;
    int personaX;
    int barHeight;
    int barTop;
    int badge;
    int badgeX;
    int badgeY;
    int badgeGap;
    int markerOffset;
    int markerY;
    int targetY;
    QRect stats;
    int statsFontSize;
    QSize influence;
    int influenceFontSize;
    int influenceY;
};

const SizeMode kSizeModes[] = {
    {{68, 64}, 48, 3, 9, 6, 46, 3, 10, 56, 3, 2, 32, 4, 3, {7, 52, 61, 10}, 9, {17, 12}, 8, 3},
    {{47, 45}, 32, 0, 7, 3, 30, 1, 6, 41, 0, 2, 16, 0, 0, {1, 35, 46, 9}, 8, {17, 12}, 8, 0},
    {{39, 26}, 24, 0, 7, 3, 22, 1, 6, 33, 0, 1, 16, 0, 0, {}, 0, {14, 10}, 7, 0},
};

constexpr int kMostBadges = 4;
constexpr int kLongestFullSizeStats = 11;
constexpr int kSmallStationaryMarker = 8;
const QColor kShieldColour("#6ecff6");
const QColor kHullColour("#f68e55");
// Our flag numbers: left and vertically centred; centred both ways.
constexpr int kStatsAlignment = 0x41;
constexpr int kCentredAlignment = 0x44;

const SizeMode& sizeModeOf(int mode)
{
    return kSizeModes[mode >= 0 && mode <= 2 ? mode : 0];
}

// A bar of the height's share that is left, rising from the bottom.
void drawBar(QPainter& painter, int x, const SizeMode& size, float loss, const QColor& colour)
{
    const int length = static_cast<int>(size.barHeight * (1.0f - loss));
    painter.fillRect(x, size.barTop + size.barHeight - length, 2, length, colour);
}

} // namespace

VXEntitySprite::VXEntitySprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementIndex)
    : HVCanvasItem(container, dataSource, elementIndex)
{
    setItemSize(baseSize().width(), baseSize().height());
}

QSize VXEntitySprite::baseSize() const
{
    return sizeModeOf(mSizeMode).sprite;
}

void VXEntitySprite::setSizeMode(int mode)
{
    if (mode == mSizeMode)
        return;
    mSizeMode = mode;
    setItemSize(baseSize().width(), baseSize().height());
    setRendered(false);
}

void VXEntitySprite::rescale()
{
    HVCanvasItem::rescale();
    mEntity = mGameDataSource ? mGameDataSource->getEntity(getElementIndex()) : nullptr;
    const SizeMode& size = sizeModeOf(mSizeMode);
    mPortraitX = mEntity && mEntity->isPersona() ? size.personaX : size.shipX;
}

void VXEntitySprite::setSelected(bool selected)
{
    if (selected == isSelected())
        return;
    setRendered(false);
    HVCanvasItem::setSelected(selected);
    repaint();
}

void VXEntitySprite::render()
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    QPixmap picture(size.sprite);
    picture.fill(isSelected() ? Qt::yellow : Qt::black);
    if (mEntity && mGameDataSource) {
        {
            QPainter painter(&picture);
            drawPortrait(painter);
            drawBars(painter);
            drawBadges(painter);
            drawMarkers(painter);
        }
        drawStats(picture);
        drawInfluence(picture);
    }
    setCache(picture);
    setRendered(true);
}

void VXEntitySprite::drawPortrait(QPainter& painter)
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    const QSize portraitSize(size.portrait, size.portrait);
    if (mPortrait.isNull()) {
        QImage image = mGameDataSource->loadSmallImage(mEntity->getIconName());
        if (!image.isNull() && image.size() != portraitSize)
            image = image.scaled(portraitSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        mPortrait = QPixmap::fromImage(image);
    }
    if (!mPortrait.isNull())
        painter.drawPixmap(mPortraitX, size.portraitY, mPortrait);
    painter.setPen(Qt::blue);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(mPortraitX, size.portraitY, size.portrait - 1, size.portrait - 1);
}

void VXEntitySprite::drawBars(QPainter& painter) const
{
    if (mEntity->isPersona())
        return;
    const SizeMode& size = sizeModeOf(mSizeMode);
    painter.fillRect(1, size.barTop, 7, size.barHeight + 1, Qt::black);
    drawBar(painter, 2, size, mEntity->getShieldLossFraction(), kShieldColour);
    drawBar(painter, 5, size, mEntity->getHullLossFraction(), kHullColour);
}

void VXEntitySprite::drawBadges(QPainter& painter) const
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    const QStringList names = mEntity->getStatusImageNames();
    int y = size.badgeY;
    for (int i = 0; i < names.size() && i < kMostBadges; ++i) {
        const QImage badge = mGameDataSource->loadSmallImage(names[i]);
        if (!badge.isNull())
            painter.drawImage(QRect(size.badgeX, y, size.badge, size.badge), badge);
        y += size.badge + size.badgeGap;
    }
}

void VXEntitySprite::drawMarkers(QPainter& painter) const
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    QPixmap marker;
    if (mEntity->listPropertyContains(VXPlaymatEntity::kStationaryKeyword) &&
        HVPaintUtils::getPixmap(QStringLiteral("nomove"), 0, marker)) {
        if (mSizeMode == 2)
            marker = marker.scaled(kSmallStationaryMarker, kSmallStationaryMarker, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
        painter.drawPixmap(mPortraitX + size.markerOffset, size.markerY, marker);
    }
    if (isTarget() && HVPaintUtils::getPixmap(QStringLiteral("target"), 0, marker))
        painter.drawPixmap(mPortraitX, size.targetY, marker);
}

bool VXEntitySprite::isTarget() const
{
    const VXGameScreen* screen = mGameDataSource->getGameScreen();
    return (screen && screen->isCardTarget(getElementIndex())) || mEntity->isTargetMarkerElement();
}

int VXEntitySprite::statsFontSize(int mode, const QString& stats)
{
    return sizeModeOf(mode).statsFontSize - (stats.size() > kLongestFullSizeStats ? 1 : 0);
}

void VXEntitySprite::drawStats(QPixmap& picture) const
{
    const SizeMode& size = sizeModeOf(mSizeMode);
    const QString stats = mEntity->getExtraText();
    if (size.stats.isNull() || stats.isEmpty())
        return;
    const int fontSize = statsFontSize(mSizeMode, stats);
    const QColor colour = isSelected() ? QColor(Qt::black) : QColor(Qt::white);
    HVTextEngine::instance()->drawText(stats, fontSize, 1, &picture, picture.rect(), size.stats, colour.rgba(),
                                       kStatsAlignment);
}

void VXEntitySprite::drawInfluence(QPixmap& picture) const
{
    const int influence = mEntity->getIntProperty(VXPlaymatBase::kInfluenceKey);
    if (influence == 0)
        return;
    const SizeMode& size = sizeModeOf(mSizeMode);
    const QRect box(QPoint(mPortraitX, size.influenceY), size.influence);
    const QColor colour = mEntity->getPlayerColor();
    {
        QPainter painter(&picture);
        painter.fillRect(box, Qt::black);
        painter.setPen(colour);
        painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    HVTextEngine::instance()->drawText(QString::number(influence), size.influenceFontSize, 1, &picture,
                                       picture.rect(), box.translated(0, 1), colour.rgba(), kCentredAlignment);
}

QString VXEntitySprite::toolTipText() const
{
    if (!mEntity)
        return QString();
    const QString extra = mEntity->getExtraText();
    return mEntity->getDisplayName() + (extra.isEmpty() ? QString() : QStringLiteral("<br>") + extra);
}
