// Feeds arbitrary bytes to the mail client as the server's replies, over a
// loopback connection, and then closes it. The client may give up at any
// point; it must never crash, read past what arrived or outlive the
// connection.

#include "common/kernel/smtp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QCoreApplication& application()
{
    static int argc = 1;
    static char name[] = "smtpreply_fuzzer";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* instance = new QCoreApplication(argc, argv);
    return *instance;
}

QTcpServer& server()
{
    static QTcpServer* instance = [] {
        auto* listening = new QTcpServer;
        if (!listening->listen(QHostAddress::LocalHost))
            std::abort();
        return listening;
    }();
    return *instance;
}

template <typename Condition>
bool pumpUntil(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > 2000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    application();
    QTcpServer& listening = server();
    QPointer<Smtp> smtp = new Smtp(QStringLiteral("127.0.0.1"), QStringLiteral("me@example.org"),
                                   QStringLiteral("you@example.org"), QStringLiteral("Deck"),
                                   QStringLiteral("<p>deck</p>\n.\n"), {}, listening.serverPort());
    if (!pumpUntil([&] { return listening.hasPendingConnections() || smtp.isNull(); }))
        std::abort();
    if (QTcpSocket* peer = listening.nextPendingConnection()) {
        peer->write(reinterpret_cast<const char*>(data), qint64(size));
        peer->flush();
        peer->disconnectFromHost();
        // Closing the connection ends every dialogue that has not ended
        // itself: the client must be gone afterwards.
        if (!pumpUntil([&] { return smtp.isNull(); }))
            std::abort();
        delete peer;
    }
    return 0;
}
