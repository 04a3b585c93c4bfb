#pragma once

#include <QMap>
#include <QString>

// A mail as the system's mail interface takes it: addresses (and attached
// file paths) mapped to the names shown for them, the subject and the plain
// text of the note.
struct SystemMailMessage
{
    QMap<QString, QString> from;
    QMap<QString, QString> to;
    QMap<QString, QString> cc;
    QMap<QString, QString> bcc;
    QMap<QString, QString> attachments;
    QString subject;
    QString body;
};
