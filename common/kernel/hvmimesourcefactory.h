#pragma once

#include <QPixmap>
#include <QString>

// The process-wide images that rich text can show by name (an <img> whose
// source is the name), for every text document of the client.
class HVMimeSourceFactory
{
public:
    HVMimeSourceFactory() = delete;

    static void setPixmap(const QString& name, const QPixmap& pixmap);
    // The registered image, or a null pixmap.
    static QPixmap pixmap(const QString& name);
    // Whether the name is registered, with a picture or with a null one (a
    // picture that did not load), which pixmap() does not tell apart.
    static bool contains(const QString& name);
};
