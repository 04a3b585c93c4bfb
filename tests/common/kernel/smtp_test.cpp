/*
 * Plays the server side of a mail dialogue on loopback and checks what the Smtp client sends,
 * which signals it emits and when it deletes itself. The fixture listens on a free port; start()
 * creates the client and takes its connection, after which a test alternates reply() with
 * nextLine(), both of which depend on the event loop being pumped in this one thread. The client
 * is held in a QPointer, so its self-deletion reads as null, while the signal record is a separate
 * object that can still be read afterwards. The message tests at the end need no server and look
 * at the composed text.
 */
#include "common/kernel/smtp.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"
#include "testsupport/qtapplication.h"
#include "testsupport/testmainwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Tests the condition before the clock, so a condition that already holds returns true without
// processing an event. Otherwise events run in slices of about 10 ms until it holds or the time is
// up. Socket traffic and deferred deletion both need this loop, since client and server share the
// thread.
bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the event loop for a while so that anything the client would send
// in answer has time to arrive.
void settle()
{
    // The wait lasts the full 150 ms even when nothing happens, because silence can only be
    // observed by letting time pass.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// An independent base64 encoder for comparison, without line breaks.
QString referenceBase64(const QByteArray& bytes)
{
    static const char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    QString text;
    // Each group of up to three bytes becomes 24 bits, with missing bytes as zero, and is cut into
    // four 6-bit indexes. With n bytes present the first n + 1 characters are real and the rest
    // are padding: the single byte 255 gives the indexes 63 and 48, so "/w==".
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const int remaining = int(std::min<qsizetype>(3, bytes.size() - i));
        uint32_t group = 0;
        for (int k = 0; k < 3; ++k)
            group = group << 8 | (k < remaining ? uint8_t(bytes[i + k]) : 0);
        for (int k = 0; k < 4; ++k)
            text += k <= remaining ? QChar(kAlphabet[(group >> (18 - 6 * k)) & 63]) : QChar('=');
    }
    return text;
}

// What the client reported through its signals.
struct SmtpSignals
{
    // The lambdas capture this and are not tied to its lifetime, so the record must outlive the
    // client or at least any signal it emits. Connecting happens after the client's constructor
    // has run, so a signal is recorded only if it is emitted later.
    explicit SmtpSignals(Smtp* smtp)
    {
        QObject::connect(smtp, &Smtp::done, [this] { ++done; });
        QObject::connect(smtp, &Smtp::error, [this](int code) { errors.append(code); });
        QObject::connect(smtp, &Smtp::status, [this](const QString& text) { statuses.append(text); });
    }

    int done = 0;
    QList<int> errors;
    QStringList statuses;
};

// A mail server on loopback that the test drives line by line.
class SmtpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testApplication();
        ASSERT_TRUE(mServer.listen(QHostAddress::LocalHost));
    }

    // A dialogue that the test left half-way is ended here.
    void TearDown() override { delete mSmtp.data(); }

    // Connects the signal record before the event loop gets a chance to run, then pumps until the
    // server has the connection. A test that calls this repeatedly must have seen the previous
    // client go first, because the old record is destroyed here.
    Smtp* start(const QString& body = QStringLiteral("<p>deck</p>"),
                const QList<SmtpAttachment>& attachments = {})
    {
        mSmtp = new Smtp(QStringLiteral("127.0.0.1"), QStringLiteral("me@example.org"),
                         QStringLiteral("you@example.org"), QStringLiteral("My deck"), body,
                         attachments, mServer.serverPort());
        mSignals = std::make_unique<SmtpSignals>(mSmtp.data());
        EXPECT_TRUE(pumpUntil([this] { return mServer.hasPendingConnections(); }));
        mPeer = mServer.nextPendingConnection();
        return mSmtp;
    }

    void reply(const QByteArray& bytes)
    {
        // The bytes go out exactly as given, so a test can send half a reply or several lines at
        // once.
        mPeer->write(bytes);
        mPeer->flush();
    }

    // The next line the client sent, without its line end; empty when none
    // arrives.
    QByteArray nextLine()
    {
        // A timeout yields a null array, whereas a blank line yields an empty one that is not
        // null. Reading the message relies on that difference, as the message contains blank
        // lines.
        if (!pumpUntil([this] { return mPeer->canReadLine(); }))
            return QByteArray();
        QByteArray line = mPeer->readLine();
        EXPECT_TRUE(line.endsWith("\r\n")) << line.constData();
        line.chop(2);
        return line;
    }

    // Gives the first state replies and reads one line after each, so 1 leaves the client waiting
    // after HELO and 3 after RCPT TO. The table has five replies, which bounds the argument. A
    // failed assertion leaves this helper but not the calling test.
    void walkTo(int state)
    {
        const QByteArray replies[] = {"220 ready\r\n", "250 hello\r\n", "250 ok\r\n",
                                      "250 ok\r\n", "354 go ahead\r\n"};
        for (int i = 0; i < state; ++i) {
            reply(replies[i]);
            ASSERT_FALSE(nextLine().isEmpty());
        }
    }

    bool nothingMoreSent()
    {
        settle();
        // Counts bytes rather than lines, so an unfinished line would also be noticed.
        return mPeer->bytesAvailable() == 0;
    }

    QTcpServer mServer;
    QPointer<Smtp> mSmtp;
    // Owned by the server, which is the parent of the sockets it hands out; it stays valid after
    // the client has gone.
    QTcpSocket* mPeer = nullptr;
    std::unique_ptr<SmtpSignals> mSignals;
};

TEST_F(SmtpTest, WalksTheDialogueOneReplyAtATimeAndDeletesItselfAtTheEnd)
{
    start();
    const struct {
        QByteArray reply;
        QByteArray sent;
    } steps[] = {
        {"220 mail.example.org ready\r\n", "HELO there"},
        {"250 hello\r\n", "MAIL FROM: <me@example.org>"},
        {"250 sender ok\r\n", "RCPT TO: <you@example.org>"},
        {"250 recipient ok\r\n", "DATA"},
    };
    for (const auto& step : steps) {
        reply(step.reply);
        EXPECT_EQ(nextLine(), step.sent) << step.reply.constData();
    }
    reply("354 end with a dot\r\n");
    QByteArray message;
    // The lone dot ends the loop and is not part of the collected text. The null check stops the
    // loop when the client falls silent, which would otherwise never produce the dot.
    for (QByteArray line = nextLine(); line != "."; line = nextLine()) {
        ASSERT_FALSE(line.isNull());
        message += line + "\r\n";
    }
    // message() already holds the text in its transmitted form, with line ends and stuffed dots,
    // so it can be compared with the received bytes directly.
    EXPECT_EQ(QString::fromLatin1(message), mSmtp->message());
    EXPECT_TRUE(message.startsWith("From: me@example.org\r\nTo: you@example.org\r\n"
                                   "Subject: My deck\r\n"
                                   "Content-type:multipart/mixed; boundary=\"------------0909020708"));
    reply("250 queued\r\n");
    EXPECT_EQ(nextLine(), "QUIT");
    ASSERT_TRUE(pumpUntil([this] { return mSignals->statuses.size() == 2; }));
    EXPECT_EQ(mSignals->statuses.value(0), "Connected to 127.0.0.1");
    EXPECT_EQ(mSignals->statuses.value(1), "Message sent");
    // The message is accepted and QUIT is out, yet done must wait until the server has answered
    // and closed the connection.
    EXPECT_EQ(mSignals->done, 0);
    reply("221 bye\r\n");
    mPeer->disconnectFromHost();
    ASSERT_TRUE(pumpUntil([this] { return mSmtp.isNull(); }));
    EXPECT_EQ(mSignals->done, 1);
    EXPECT_EQ(mSignals->errors.size(), 0);
}

TEST_F(SmtpTest, TakesAStepOnlyOnceTheLastLineOfAReplyHasArrived)
{
    start();
    walkTo(1);
    // Both lines in one packet: one step.
    reply("250-mail.example.org\r\n250 SIZE 1000\r\n");
    EXPECT_EQ(nextLine(), "MAIL FROM: <me@example.org>");
    EXPECT_TRUE(nothingMoreSent());
    // Only the first line of a reply: the client waits for the rest.
    reply("250-sender\r\n");
    EXPECT_TRUE(nothingMoreSent());
    reply("250 ok\r\n");
    EXPECT_EQ(nextLine(), "RCPT TO: <you@example.org>");
    EXPECT_TRUE(nothingMoreSent());
}

// A server that sends one endless line, or nothing but continuation lines:
// the client gives up at the caps with its error, closes the connection and
// goes, rather than collecting what it is sent. A reply at the caps passes.
TEST_F(SmtpTest, AnOverlongReplyLineOrReplyEndsTheDialogueWithItsError)
{
    // The cap counts the line end: four bytes of "250-", the cap minus six of filler and two of
    // CRLF make exactly the cap.
    const QByteArray longest = "250-" + QByteArray(Smtp::kMaxReplyLineBytes - 6, 'x') + "\r\n";
    // The first case has no line end at all, so the client must judge by the bytes it has
    // buffered. The last has one line fewer than the cap plus the closing "250 ok", which is
    // exactly the permitted number of lines.
    const struct {
        const char* name;
        QByteArray sent;
        bool givesUp;
    } servers[] = {
        {"a line past the cap", "250-" + QByteArray(Smtp::kMaxReplyLineBytes, 'x'), true},
        {"continuation lines past the cap", QByteArray("250-more\r\n").repeated(Smtp::kMaxReplyLines + 1), true},
        {"the longest lines up to the cap", longest.repeated(Smtp::kMaxReplyLines - 1) + "250 ok\r\n", false},
    };
    for (const auto& server : servers) {
        SCOPED_TRACE(server.name);
        start();
        walkTo(1);
        reply(server.sent);
        if (!server.givesUp) {
            EXPECT_EQ(nextLine(), "MAIL FROM: <me@example.org>");
            // A client within the caps would go on waiting for its next reply. It has to go before
            // the next start() replaces the signal record its connections write to.
            delete mSmtp.data();
            continue;
        }
        ASSERT_TRUE(pumpUntil([this] { return mSmtp.isNull(); }));
        EXPECT_EQ(mSignals->errors, QList<int>{Smtp::kOverlongReply});
        EXPECT_TRUE(pumpUntil([this] { return mPeer->state() == QAbstractSocket::UnconnectedState; }));
    }
}

TEST_F(SmtpTest, ARefusedRecipientShowsTheReplyInAnErrorBoxAndEndsTheDialogue)
{
    TestMainWindow window(nullptr, "main", false);
    // The error box is looked up among this window's descendants, so the window has to be in place
    // before the refusal arrives.
    sMainWindow = &window;
    start();
    walkTo(3);
    reply("550-no such user\r\n550 <you@example.org> refused\r\n");
    ASSERT_TRUE(pumpUntil([this] { return mSmtp.isNull(); }));
    EXPECT_TRUE(nothingMoreSent());
    // A refusal is told through the box alone: neither done nor error is emitted.
    EXPECT_EQ(mSignals->done, 0);
    EXPECT_EQ(mSignals->errors.size(), 0);
    const QList<HVGenericDialog*> boxes = window.findChildren<HVGenericDialog*>();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0]->dialogTitle(), "Error");
    EXPECT_TRUE(boxes[0]->isVisible());
    const HVLabel* label = boxes[0]->findChild<HVLabel*>("messageLabel");
    ASSERT_NE(label, nullptr);
    // The reply's angle brackets are the engine's entities: no tag of it is
    // read.
    EXPECT_TRUE(label->useTextEngine());
    EXPECT_EQ(label->text(), "Unexpected reply from SMTP server:\n\n550-no such user\n"
                             "550 &lt;you@example.org&gt; refused\n");
    // The window is local to the test, so the global pointer must not keep its address.
    sMainWindow = nullptr;
}

TEST_F(SmtpTest, AnUnexpectedGreetingEndsTheDialogueWithoutAWindowToo)
{
    start();
    reply("554 go away\r\n");
    ASSERT_TRUE(pumpUntil([this] { return mSmtp.isNull(); }));
    EXPECT_TRUE(nothingMoreSent());
    // Both counts are non-negative, so a sum of zero means neither signal came.
    EXPECT_EQ(mSignals->done + mSignals->errors.size(), 0);
}

TEST_F(SmtpTest, ASocketErrorReachesTheErrorSignal)
{
    // The port was just in use by this server, so after closing it a connection there is refused.
    // start() cannot serve here, as it waits for a connection.
    const quint16 closedPort = mServer.serverPort();
    mServer.close();
    QPointer<Smtp> smtp = new Smtp("127.0.0.1", "me@example.org", "you@example.org", "Deck",
                                   "body", {}, closedPort);
    SmtpSignals reported(smtp.data());
    ASSERT_TRUE(pumpUntil([&] { return smtp.isNull(); }));
    ASSERT_EQ(reported.errors.size(), 1);
    EXPECT_EQ(reported.errors[0], int(QAbstractSocket::ConnectionRefusedError));
}

TEST_F(SmtpTest, HeaderValuesThatCouldBreakTheDialogueAreRefusedBeforeConnecting)
{
    // Each case spoils one field with a line break or an angle bracket, either of which could end
    // a command or header early.
    const struct {
        const char* server;
        const char* from;
        const char* to;
        const char* subject;
    } cases[] = {
        {"127.0.0.1\r\nHELO", "me@example.org", "you@example.org", "Deck"},
        {"127.0.0.1", "me@example.org>\r\nRCPT TO: <x@y", "you@example.org", "Deck"},
        {"127.0.0.1", "me@example.org", "you@example.org\n", "Deck"},
        {"127.0.0.1", "me@example.org", "you>@example.org", "Deck"},
        {"127.0.0.1", "<me@example.org", "you@example.org", "Deck"},
        {"127.0.0.1", "me@example.org", "you@example.org", "Deck\r\nBcc: all@example.org"},
    };
    for (const auto& each : cases) {
        QPointer<Smtp> smtp =
            new Smtp(each.server, each.from, each.to, each.subject, "body", {}, mServer.serverPort());
        SmtpSignals reported(smtp.data());
        // The record was connected after construction, so the refusal must be reported from the
        // event loop and not from the constructor.
        ASSERT_TRUE(pumpUntil([&] { return smtp.isNull(); }));
        ASSERT_EQ(reported.errors.size(), 1) << each.from << each.to;
        EXPECT_EQ(reported.errors[0], Smtp::kRefusedInput);
        EXPECT_FALSE(mServer.hasPendingConnections()) << each.from << each.to;
    }
}

// The message alone, without a server to talk to.
QString messageOf(const QString& body, const QList<SmtpAttachment>& attachments)
{
    testApplication();
    // The line break in the server name makes the client refuse to connect, but the message is
    // composed all the same. It is read before events run, because the client deletes itself once
    // they do.
    QPointer<Smtp> smtp =
        new Smtp("127.0.0.1\n", "me@example.org", "you@example.org", "Deck", body, attachments);
    const QString message = smtp->message();
    pumpUntil([&] { return smtp.isNull(); });
    return message;
}

QString boundaryOf(const QString& message)
{
    // The 10 characters skipped are the length of boundary=" including its quote.
    const qsizetype at = message.indexOf("boundary=\"") + 10;
    return message.mid(at, message.indexOf('"', at) - at);
}

TEST(SmtpMessageTest, LinesStartingWithADotAreStuffed)
{
    // A dot is doubled only at the start of a line: "." becomes "..", "..y" becomes "...y", and
    // "last." keeps its single dot. Bare line feeds become CRLF throughout.
    const QString message = messageOf("first\n.\n.x\n..y\nlast.", {});
    EXPECT_TRUE(message.contains("\r\nfirst\r\n..\r\n..x\r\n...y\r\nlast.\r\n")) << message.toStdString();
    EXPECT_FALSE(message.contains(QRegularExpression("[^\r]\n")));
}

TEST(SmtpMessageTest, WithoutAttachmentsTheHtmlPartIsFollowedByTheClosingDelimiter)
{
    const QString message = messageOf("<p>deck</p>", {});
    // A delimiter is the boundary with two dashes in front; the closing one has two more behind
    // it.
    const QString delimiter = "--" + boundaryOf(message);
    ASSERT_TRUE(boundaryOf(message).startsWith("------------0909020708"));
    EXPECT_TRUE(message.endsWith("\r\n\r\nThis is a multi-part message in MIME format.\r\n" + delimiter
                                 + "\r\nContent-Type: text/html; charset=us-ascii\r\n"
                                   "Content-Transfer-Encoding: 7bit\r\n\r\n<p>deck</p>\r\n\r\n\r\n"
                                 + delimiter + "--\r\n\r\n"))
        << message.toStdString();
}

TEST(SmtpMessageTest, AttachmentsAreEncodedInLinesOf76AndEachDelimiterStartsALine)
{
    QTemporaryDir dir;
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes += char(i * 37 + 11);
    const QString path = dir.filePath("deck.vxd");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // The contents must be on disk before the client opens the same path.
    file.close();

    const QString message = messageOf("body", {{"application/octet-stream", "Deck.vxd", path},
                                               {"text/plain", "missing.txt", dir.filePath("none")}});
    const QString delimiter = "--" + boundaryOf(message);
    const QString encoded = referenceBase64(bytes);
    // 100 bytes make 34 groups of three, the last one padded, and so 136 characters: one line of
    // 76 and one of 60.
    ASSERT_EQ(encoded.size(), 136);
    EXPECT_TRUE(message.contains(
        delimiter + "\r\nContent-Type: application/octet-stream; name=\"Deck.vxd\"\r\n"
                    "Content-Transfer-Encoding: base64\r\n"
                    "Content-Disposition: inline; filename=\"Deck.vxd\"\r\n\r\n"
        + encoded.left(76) + "\r\n" + encoded.mid(76) + "\r\n" + delimiter
        + "\r\nContent-Type: text/plain; name=\"missing.txt\"\r\n"))
        << message.toStdString();
    // The unreadable file is attached empty.
    EXPECT_TRUE(message.endsWith("filename=\"missing.txt\"\r\n\r\n\r\n" + delimiter + "--\r\n\r\n"));
}

TEST(SmtpMessageTest, AttachmentNamesFromOutsideStayInsideTheirQuotedValues)
{
    // CR and LF become two underscores, and the quote, backslash, tab and two control characters
    // become five. The accented letter is kept.
    const QString message = messageOf("body", {{"application/octet-stream",
                                                "a\r\nBcc: x@y\"\\\t\x01\x7f\u00e9.vxk", "/nonexistent"}});
    EXPECT_TRUE(message.contains("\r\nContent-Type: application/octet-stream; name=\"a__Bcc: x@y_____\u00e9.vxk\"\r\n"
                                 "Content-Transfer-Encoding: base64\r\n"
                                 "Content-Disposition: inline; filename=\"a__Bcc: x@y_____\u00e9.vxk\"\r\n\r\n\r\n"))
        << message.toStdString();
    EXPECT_FALSE(message.contains("\r\nBcc:"));
}

TEST(SmtpMessageTest, Base64MatchesAnIndependentEncoderWithTheLineRule)
{
    // 57 bytes fill one line of 76 characters exactly, so the sizes lie on both sides of one and
    // two full lines: 58 bytes give 80 characters, split into 76 and 4.
    for (int size : {0, 1, 2, 3, 56, 57, 58, 114, 115, 200}) {
        QByteArray bytes;
        for (int i = 0; i < size; ++i)
            bytes += char(255 - i * 7);
        const QString expected = referenceBase64(bytes);
        const QStringList lines = Smtp::encodeBase64(bytes).split('\n');
        EXPECT_EQ(lines.join(QString()), expected) << size;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i + 1 < lines.size())
                EXPECT_EQ(lines[i].size(), 76) << size;
            else
                EXPECT_LE(lines[i].size(), 76) << size;
        }
        // An exact multiple of 57 must not leave a line break at the end. Only empty input may
        // give an empty last line.
        EXPECT_FALSE(lines.last().isEmpty() && size > 0) << size;
    }
}

} // namespace
