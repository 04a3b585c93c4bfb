#include "common/kernel/smtp.h"

#include "common/ui/hvmainwindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QTcpSocket>
#include <QTextStream>

#include <cstdlib>

namespace {

constexpr int kBase64LineLength = 76;
// Past the last step, an unexpected reply or an error: nothing more is done.
constexpr int kFinished = -1;

QString smtpText(const char* text)
{
    return QCoreApplication::translate("Smtp", text);
}

QByteArray readAttachment(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Turns the line ends into "\r\n" and doubles the dot that starts a line, so
// that no line of the message reads as the end of the data.
QString toWireForm(const QString& text)
{
    QStringList lines = QString(text).replace(QLatin1String("\n"), QLatin1String("\r\n"))
                            .split(QLatin1String("\r\n"));
    for (QString& line : lines) {
        if (line.startsWith(QLatin1Char('.')))
            line.prepend(QLatin1Char('.'));
    }
    return lines.join(QLatin1String("\r\n"));
}

// A value fit for a quoted header parameter (name="...", filename="..."):
// line breaks, other control characters, quotes and backslashes, which
// would end the value or the header line, become "_".
QString quotedParameterValue(const QString& value)
{
    QString safe = value;
    for (QChar& c : safe) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            c = QLatin1Char('_');
    }
    return safe;
}

} // namespace

Smtp::Smtp(const QString& server, const QString& from, const QString& to, const QString& subject,
           const QString& body, const QList<SmtpAttachment>& attachments, quint16 port)
    : mMessage(buildMessage(from, to, subject, body, attachments)), mFrom(from), mTo(to)
{
    if (!isSafeLine(server) || !isSafeLine(subject) || !isSafeAddress(from) || !isSafeAddress(to)) {
        refuse();
        return;
    }
    mSocket = new QTcpSocket(this);
    connect(mSocket, &QTcpSocket::readyRead, this, &Smtp::readyRead);
    connect(mSocket, &QTcpSocket::connected, this, &Smtp::connected);
    connect(mSocket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError code) { handleError(int(code)); });
    mSocket->connectToHost(server, port);
    mStream = new QTextStream(mSocket);
}

Smtp::~Smtp()
{
    delete mStream;
}

bool Smtp::isSafeLine(const QString& text)
{
    return !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
}

bool Smtp::isSafeAddress(const QString& address)
{
    return isSafeLine(address) && !address.contains(QLatin1Char('<'))
           && !address.contains(QLatin1Char('>'));
}

void Smtp::refuse()
{
    mState = kFinished;
    QMetaObject::invokeMethod(
        this, [this] { handleError(kRefusedInput); }, Qt::QueuedConnection);
}

QString Smtp::encodeBase64(const QByteArray& bytes)
{
    const QString encoded = QString::fromLatin1(bytes.toBase64());
    QString text;
    for (qsizetype at = 0; at < encoded.size(); at += kBase64LineLength) {
        if (at > 0)
            text += QLatin1Char('\n');
        text += encoded.mid(at, kBase64LineLength);
    }
    return text;
}

QString Smtp::buildMessage(const QString& from, const QString& to, const QString& subject,
                           const QString& body, const QList<SmtpAttachment>& attachments)
{
    const QString boundary = QStringLiteral("------------0909020708%1").arg(std::rand());
    const QString contentType = QStringLiteral("multipart/mixed; boundary=\"%1\"").arg(boundary);
    const QString delimiter = QStringLiteral("--") + boundary;

    QString parts = QStringLiteral("This is a multi-part message in MIME format.\n") + delimiter
                    + QStringLiteral("\nContent-Type: text/html; charset=us-ascii\n"
                                     "Content-Transfer-Encoding: 7bit\n\n")
                    + body + QStringLiteral("\n\n");
    for (qsizetype i = 0; i < attachments.size(); ++i) {
        const SmtpAttachment& attachment = attachments[i];
        const QString name = quotedParameterValue(attachment.name);
        if (i > 0)
            parts += QLatin1Char('\n');
        parts += delimiter + QStringLiteral("\nContent-Type: ") + attachment.mimeType
                 + QStringLiteral("; name=\"") + name
                 + QStringLiteral("\"\nContent-Transfer-Encoding: base64\n"
                                  "Content-Disposition: inline; filename=\"")
                 + name + QStringLiteral("\"\n\n")
                 + encodeBase64(readAttachment(attachment.path));
    }
    parts += QLatin1Char('\n') + delimiter + QStringLiteral("--\n");

    const QString message = QStringLiteral("From: ") + from + QStringLiteral("\nTo: ") + to
                            + QStringLiteral("\nSubject: ") + subject
                            + QStringLiteral("\nContent-type:") + contentType
                            + QStringLiteral("\n\n") + parts + QLatin1Char('\n');
    return toWireForm(message);
}

void Smtp::connected()
{
    emit status(smtpText("Connected to %1").arg(mSocket->peerName()));
}

void Smtp::handleError(int code)
{
    if (mState == kFinished && code != kRefusedInput)
        return;
    mState = kFinished;
    emit error(code);
    deleteLater();
}

// Whether a whole reply has arrived: a step waits for the reply's last line,
// the one whose code is followed by a space, and may take more than one
// batch of bytes to come. Stepping on the first line of a reply of several
// ("250-") would send the next command early and take the rest of this
// reply as the answer to it, and the dialogue would run out of step.
// A line longer than the cap, or more lines than the cap, ends the
// dialogue: no server of mail sends them, and collecting them would grow
// without end.
bool Smtp::collectReply()
{
    while (!mReplyComplete) {
        if (!mSocket->canReadLine()) {
            if (mSocket->bytesAvailable() >= kMaxReplyLineBytes)
                giveUpOnReply();
            return false;
        }
        const QByteArray bytes = mSocket->readLine(kMaxReplyLineBytes + 1);
        if (!bytes.endsWith('\n') || ++mReplyLines > kMaxReplyLines) {
            giveUpOnReply();
            return false;
        }
        QString line = QString::fromLatin1(bytes);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        mReply += line + QLatin1Char('\n');
        mReplyComplete = line.size() <= 3 || line.at(3) == QLatin1Char(' ');
    }
    return true;
}

void Smtp::giveUpOnReply()
{
    handleError(kOverlongReply);
    mSocket->abort();
}

void Smtp::send(const QString& text)
{
    *mStream << text;
    mStream->flush();
}

void Smtp::unexpectedReply()
{
    mState = kFinished;
    if (sMainWindow)
        sMainWindow->showError(smtpText("Unexpected reply from SMTP server:\n\n") + mReply);
    deleteLater();
}

// Every whole reply that has arrived is a step of its own.
void Smtp::readyRead()
{
    while (mState != kFinished && collectReply()) {
        const QString lastLine = mReply.section(QLatin1Char('\n'), -2, -2);
        const QChar digit = lastLine.isEmpty() ? QChar() : lastLine.at(0);
        mReplyComplete = false;
        if (mState == 6) {
            mState = kFinished;
            emit done();
            deleteLater();
            return;
        }
        const QChar expected = mState == 4 ? QLatin1Char('3') : QLatin1Char('2');
        if (digit != expected) {
            unexpectedReply();
            return;
        }
        switch (mState) {
        case 0:
            send(QStringLiteral("HELO there\r\n"));
            break;
        case 1:
            send(QStringLiteral("MAIL FROM: <") + mFrom + QStringLiteral(">\r\n"));
            break;
        case 2:
            send(QStringLiteral("RCPT TO: <") + mTo + QStringLiteral(">\r\n"));
            break;
        case 3:
            send(QStringLiteral("DATA\r\n"));
            break;
        case 4:
            send(mMessage + QStringLiteral(".\r\n"));
            break;
        case 5:
            send(QStringLiteral("QUIT\r\n"));
            emit status(smtpText("Message sent"));
            break;
        }
        ++mState;
        mReply.clear();
        mReplyLines = 0;
    }
}

#include "moc_smtp.cpp"
