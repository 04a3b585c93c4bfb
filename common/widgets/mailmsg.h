#pragma once

#include "platform/systemmail.h"

#include <QMap>
#include <QString>

// A mail with attachments for the user's own mail program, handed over
// through the system's mail interface. Every adder first makes sure the
// interface is there (loading it when it is not) and changes nothing while
// it is missing. An address or a path given twice keeps one entry, with the
// last name.
class MailMsg
{
public:
    MailMsg() = default;
    virtual ~MailMsg() = default;
    MailMsg(const MailMsg&) = delete;
    MailMsg& operator=(const MailMsg&) = delete;

    void setFrom(const QString& address, const QString& name);
    void addTo(const QString& address, const QString& name);
    void addCc(const QString& address, const QString& name);
    void addBcc(const QString& address, const QString& name);
    // The file at the path, shown to the receiver under the name.
    void addAttachment(const QString& path, const QString& name);
    void setSubject(const QString& subject) { mSubject = subject; }
    void setBody(const QString& body) { mBody = body; }

    const QMap<QString, QString>& to() const { return mTo; }
    const QMap<QString, QString>& attachments() const { return mAttachments; }

    // True when the mail program's compose window took the mail, otherwise
    // whether the program sent it; false without the interface.
    bool send();
    // Looks for the interface; the answer is remembered until it is found.
    bool load();
    bool isAvailable() const { return mAvailable; }

private:
    // Loads the interface when it is not there yet.
    bool ensureAvailable();
    void addEntry(QMap<QString, QString>& entries, const QString& key, const QString& name);

    QMap<QString, QString> mFrom;
    QMap<QString, QString> mTo;
    QMap<QString, QString> mCc;
    QMap<QString, QString> mBcc;
    QMap<QString, QString> mAttachments;
    QString mSubject;
    QString mBody;
    SystemMail mSystemMail;
    bool mAvailable = false;
};
