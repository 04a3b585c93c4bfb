#include "common/kernel/hvpaintutils.h"

#include "common/kernel/hvpixmapfactory.h"

#include <QPixmapCache>

QString HVPaintUtils::cacheKey(const QString& name, int kind, const QString& skinName)
{
    QString key = name.toLower();
    if (kind == HVPixmapFactory::kSkinImage)
        key += skinName;
    else if (kind == HVPixmapFactory::kCardImage)
        key += "_cardImage";
    return key;
}

bool HVPaintUtils::getPixmap(const QString& name, int kind, QPixmap& pixmap, const QWidget* widget)
{
    const QString skinName = skinNameForWidget(widget);
    const QString key = cacheKey(name, kind, skinName);
    if (QPixmapCache::find(key, &pixmap))
        return true;
    QImage image;
    if (!HVPixmapFactory::instance()->loadImage(name.toLower(), kind, image, skinName)) {
        pixmap = QPixmap();
        return false;
    }
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return true;
}
