#pragma once

#include <QPixmap>
#include <QString>

class QWidget;

// The drawing toolbox of the skinned user interface: named pictures through
// the pixmap factory and Qt's process-wide pixmap cache.
class HVPaintUtils
{
public:
    HVPaintUtils() = delete;

    // The named picture of the kind (skin pictures for the widget's skin),
    // from the cache or else loaded and cached; false, leaving the output
    // empty, when no store has it.
    static bool getPixmap(const QString& name, int kind, QPixmap& pixmap, const QWidget* widget = nullptr);

    // The cache key of a named picture.
    static QString cacheKey(const QString& name, int kind, const QString& skinName);
};
