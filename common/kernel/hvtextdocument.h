#pragma once

#include <QTextDocument>

// The text document of every widget that shows rich text, which may hold text
// from outside (stores, saved games, decks, the service): its images are only
// the client's registered pictures (HVMimeSourceFactory), found by name. Any
// other name, a file's path or address among them, shows an empty image and
// reads nothing; other resources (style sheets) are empty.
class HVTextDocument : public QTextDocument
{
public:
    explicit HVTextDocument(QObject* parent = nullptr);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
};
