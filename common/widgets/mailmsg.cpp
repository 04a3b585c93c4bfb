/*
 * Collects the parts of a mail and hands them to the system's mail interface in one message. The
 * adders and send pass through ensureAvailable, which tries the load again on each call until one
 * succeeds; subject and body are stored either way.
 */
#include "common/widgets/mailmsg.h"

#include "platform/systemmailmessage.h"

bool MailMsg::load()
{
    mAvailable = mSystemMail.load();
    return mAvailable;
}

bool MailMsg::ensureAvailable()
{
    return mAvailable || load();
}

void MailMsg::addEntry(QMap<QString, QString>& entries, const QString& key, const QString& name)
{
    if (ensureAvailable())
        entries.insert(key, name);
}

void MailMsg::setFrom(const QString& address, const QString& name)
{
    addEntry(mFrom, address, name);
}

void MailMsg::addTo(const QString& address, const QString& name)
{
    addEntry(mTo, address, name);
}

void MailMsg::addCc(const QString& address, const QString& name)
{
    addEntry(mCc, address, name);
}

void MailMsg::addBcc(const QString& address, const QString& name)
{
    addEntry(mBcc, address, name);
}

void MailMsg::addAttachment(const QString& path, const QString& name)
{
    addEntry(mAttachments, path, name);
}

bool MailMsg::send()
{
    if (!ensureAvailable())
        return false;
    const SystemMailMessage message{mFrom, mTo, mCc, mBcc, mAttachments, mSubject, mBody};
    // The direct send is the fallback, run only when compose returns false.
    return mSystemMail.compose(message) || mSystemMail.send(message);
}
