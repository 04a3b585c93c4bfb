/*
 * Keeps one process-wide map from image names to pixmaps and hooks it into Qt's rich text as the
 * default resource provider, which looks up the URL's text as the name.
 */
#include "common/kernel/hvmimesourcefactory.h"

#include <QHash>
#include <QTextDocument>
#include <QUrl>

namespace {

QHash<QString, QPixmap>& registeredPixmaps()
{
    static QHash<QString, QPixmap> pixmaps;
    return pixmaps;
}

QVariant resourceFor(const QUrl& url)
{
    const auto found = registeredPixmaps().constFind(url.toString());
    return found != registeredPixmaps().constEnd() ? QVariant(*found) : QVariant();
}

} // namespace

void HVMimeSourceFactory::setPixmap(const QString& name, const QPixmap& pixmap)
{
    // The map never shrinks, so the provider is installed just once, with the first image.
    if (registeredPixmaps().isEmpty())
        QTextDocument::setDefaultResourceProvider(resourceFor);
    registeredPixmaps().insert(name, pixmap);
}

QPixmap HVMimeSourceFactory::pixmap(const QString& name)
{
    return registeredPixmaps().value(name);
}

bool HVMimeSourceFactory::contains(const QString& name)
{
    return registeredPixmaps().contains(name);
}
