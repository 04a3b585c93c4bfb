#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QTcpSocket;
class QTextStream;

// One file attached to a mail: its MIME type, the name shown in the message
// and the path of the file to read.
struct SmtpAttachment
{
    QString mimeType;
    QString name;
    QString path;
};

// Sends one mail with attachments straight to a mail server. The object
// builds the whole message when it is created, connects, walks the dialogue
// one reply at a time and deletes itself when it is done, on a socket error
// or on an unexpected reply. The caller creates it with new and never
// deletes it.
class Smtp : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 kDefaultPort = 25;
    // The code of error(int) when the server, an address or the subject
    // could break the dialogue's lines (a line break, or "<" or ">" in an
    // address); nothing is connected then.
    static constexpr int kRefusedInput = -2;
    // The code of error(int) when the server sends a reply line of more than
    // kMaxReplyLineBytes (its line end counted) or a reply of more than
    // kMaxReplyLines lines: the connection is closed at once.
    static constexpr int kOverlongReply = -3;
    static constexpr int kMaxReplyLineBytes = 512;
    static constexpr int kMaxReplyLines = 32;

    Smtp(const QString& server, const QString& from, const QString& to, const QString& subject,
         const QString& body, const QList<SmtpAttachment>& attachments, quint16 port = kDefaultPort);
    ~Smtp() override;

    // The complete message as it is sent after the DATA command, without the
    // closing dot line.
    const QString& message() const { return mMessage; }

    // The text of a file in base64, in lines of 76 characters joined by "\n"
    // and without a final line break.
    static QString encodeBase64(const QByteArray& bytes);

signals:
    void done();
    void status(const QString& text);
    void error(int code);

private slots:
    void readyRead();
    void connected();
    void handleError(int code);

private:
    static bool isSafeLine(const QString& text);
    static bool isSafeAddress(const QString& address);
    static QString buildMessage(const QString& from, const QString& to, const QString& subject,
                                const QString& body, const QList<SmtpAttachment>& attachments);
    bool collectReply();
    void giveUpOnReply();
    void send(const QString& text);
    void unexpectedReply();
    void refuse();

    QString mMessage;
    QString mFrom;
    QString mTo;
    QTcpSocket* mSocket = nullptr;
    QTextStream* mStream = nullptr;
    int mState = 0;
    QString mReply;
    int mReplyLines = 0;
    // The last line of the collected reply has arrived.
    bool mReplyComplete = false;
};
