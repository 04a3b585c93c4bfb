#include "common/kernel/hvtextdocument.h"

#include "common/kernel/hvmimesourcefactory.h"

#include <QUrl>

HVTextDocument::HVTextDocument(QObject* parent) : QTextDocument(parent) {}

QVariant HVTextDocument::loadResource(int type, const QUrl& name)
{
    if (type != ImageResource)
        return QString();
    const QPixmap registered = HVMimeSourceFactory::pixmap(name.toString());
    if (!registered.isNull())
        return registered;
    // A null image would send the document to the file system by the name.
    QPixmap blank(1, 1);
    blank.fill(Qt::transparent);
    return blank;
}
