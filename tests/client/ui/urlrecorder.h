#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's handler of the schemes it is registered for and
// records the addresses it is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};
