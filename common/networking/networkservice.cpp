/*
 * Carries the connection forward in steps its caller drives: connect opens the socket,
 * waitForConnect sees a pending connect through, negotiateProxy exchanges the SOCKS messages and
 * poll moves bytes once connected. mState records how far this has got, and bytes queued before
 * kConnected wait in mPendingBuffer until setState releases them. Received bytes gather in
 * mReceiveBuffer, from which whole frames are cut, read as commands through the component factory
 * and executed. Connection errors reach the client application as display actions. The proxy
 * settings and the port preference are static, so they outlast a released instance.
 */
#include "common/networking/networkservice.h"

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/persistentio.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/client/clientapplication.h"
#include "common/game/game.h"
#include "common/networking/game_command/gamecommand.h"
#include "common/networking/networkcommand.h"

#include <QFile>

#include <cstdarg>
#include <cstring>
#include <memory>

const char* NetworkService::sDefaultHost = nullptr;
int32_t NetworkService::sDefaultPort = 0;
NetworkService* NetworkService::sInstance = nullptr;
int32_t NetworkService::sServerPortPreference = 0;
bool NetworkService::sUseSocks = false;
int32_t NetworkService::sSocksVersion = 5;
std::string NetworkService::sProxyHost;
uint16_t NetworkService::sProxyPort = 0;
std::string NetworkService::sProxyUser;
std::string NetworkService::sProxyPassword;

namespace {

constexpr int32_t kPort80 = 80;
constexpr int32_t kLoginResultAction = 14;
constexpr int32_t kConnectionLostAction = 19;
constexpr int32_t kLogLineLength = 4999;
constexpr size_t kLoggedDescription = 4000;
constexpr qint64 kHostFileLine = 1023;
constexpr size_t kFrameHeader = 4;
// The longest name or password a SOCKS 5 message can carry (one length byte).
constexpr size_t kMaxSocks5Field = 255;

// Connection error codes (display action 14).
constexpr int32_t kServiceConnectFailed = 2;
constexpr int32_t kUnknownServiceHost = 5;
constexpr int32_t kServiceRefused = 6;
constexpr int32_t kProxyFailed = 7;
constexpr int32_t kNoAcceptableMethod = 8;
constexpr int32_t kProxyLoginRejected = 9;
constexpr int32_t kProxyForbids = 10;
constexpr int32_t kUnknownProxyHost = 11;
constexpr int32_t kProxyConnectFailed = 12;
constexpr int32_t kProxyRefused = 13;
constexpr int32_t kConnectCallFailed = 43;

// SOCKS negotiation steps.
constexpr int32_t kSendRequest = 1;
constexpr int32_t kSendConnect = 2;
constexpr int32_t kAwaitConnectReply = 3;
// connectionUp starts both SOCKS versions at kSendRequest, which version 5 treats the same as this
// step. The numbers are not the running order.
constexpr int32_t kSendGreeting = 4;
constexpr int32_t kAwaitMethod = 5;
constexpr int32_t kSendLogin = 6;
constexpr int32_t kAwaitLoginReply = 7;

constexpr uint8_t kSocks4Granted = 90;
constexpr size_t kSocks4ReplyLength = 8;

// Keeps only the low 16 bits of the value, high byte first: 1080, which is 0x0438, becomes 04 38.
// Callers may pass a wider value and rely on the cut.
void appendBigEndian16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void appendText(std::vector<uint8_t>& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Needs four readable bytes; 00 00 01 02 gives 258. Each shifted byte is widened to unsigned
// first, so a top byte of 128 or more can't shift into a sign bit.
uint32_t readBigEndian32(const uint8_t* bytes)
{
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

// The length is held to the buffer's size, so asking for too much empties the buffer instead of
// erasing past its end.
void eraseFront(std::vector<uint8_t>& bytes, size_t length)
{
    bytes.erase(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(length, bytes.size())));
}

} // namespace

NetworkService* NetworkService::instance()
{
    if (!sInstance)
        sInstance = new NetworkService;
    return sInstance;
}

// The destructor resets sInstance, which is what lets instance() build a new service afterwards.
// Without a service the delete of null does nothing and the result is still true.
bool NetworkService::release()
{
    delete sInstance;
    return true;
}

NetworkService::NetworkService()
{
    hv_assert(0 != NetworkService::sDefaultHost);
    hv_assert(0 != NetworkService::sDefaultPort);
    mServerHost = mConnectHost = sDefaultHost;
    mServerPort = mConnectPort = sDefaultPort;
    if (sServerPortPreference != 0)
        (sUseSocks ? mServerPort : mConnectPort) = sServerPortPreference;
    // The service host and port keep naming the game service even with a proxy, because the
    // negotiation has to tell the proxy where to connect. Only the address the socket dials
    // becomes the proxy's.
    if (sUseSocks) {
        mConnectHost = sProxyHost;
        mConnectPort = sProxyPort;
    }
}

// The socket closes with its member.
NetworkService::~NetworkService()
{
    if (sInstance == this)
        sInstance = nullptr;
}

void NetworkService::setServerPort(int32_t port)
{
    if (port == kPort80)
        mServerPort = kPort80;
    if (!sUseSocks)
        mConnectPort = mServerPort;
    // Stored on every call, also when the argument was not taken: with a service port of 5000, a
    // call with 443 keeps 5000 and records 5000 as the preference.
    sServerPortPreference = mServerPort;
}

void NetworkService::forgetServerPortPreference()
{
    sServerPortPreference = 0;
}

void NetworkService::setProxy(bool useSocks, int32_t socksVersion, const std::string& proxyHost,
                              int32_t proxyPort, const std::string& proxyUser,
                              const std::string& proxyPassword)
{
    const bool useChanged = useSocks != sUseSocks;
    sUseSocks = useSocks;
    sSocksVersion = socksVersion;
    sProxyHost = proxyHost;
    sProxyPort = static_cast<uint16_t>(proxyPort);
    sProxyUser = proxyUser;
    sProxyPassword = proxyPassword;
    useConnectAddress();
    if (sUseSocks || useChanged) {
        // The cached address belongs to the host dialled before, so the next connect has to
        // resolve again.
        mHostResolved = false;
        closeConnection();
        // Set after closeConnection, which returns early in kNotConnected and would then leave the
        // socket open. It is needed as well, since closeConnection itself resets only kConnected
        // and not a connecting, negotiating or failed state.
        mState = kNotConnected;
    }
}

void NetworkService::prepareLogin()
{
    if (sUseSocks)
        closeConnection();
    // closeConnection leaves kFailed as it is, so the state is reset here, with or without a
    // proxy.
    if (mState == kFailed)
        mState = kNotConnected;
}

bool NetworkService::sendCommand(const NetworkCommand* command)
{
    // A null command is accepted and not shown to the observer.
    if (mCommandObserver && command)
        mCommandObserver(*command);
    return false;
}

bool NetworkService::update()
{
    return false;
}

void NetworkService::resetConnectionState()
{
    mState = kNotConnected;
    mPendingBuffer.clear();
    mPendingBuffer.shrink_to_fit();
}

void NetworkService::useConnectAddress()
{
    if (sUseSocks) {
        mConnectHost = sProxyHost;
        mConnectPort = sProxyPort;
    } else {
        mConnectHost = mServerHost;
        mConnectPort = mServerPort;
    }
}

// Lets a local file override the service address. Each line is a keyword and a value split at
// spaces, commas, colons or tabs, so "Port: 80" sets port 80. Keywords match in either letter
// case, lines without a value or with another keyword are skipped, and the last of repeated
// keywords wins. Without the file the current address stands.
void NetworkService::readHostFile()
{
    QFile file("host.svr");
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine(kHostFileLine + 1);
        std::string text = line.toStdString();
        // strtok writes terminators into the text and returns pointers into it, so it works on a
        // copy that belongs to this turn of the loop, and the value is copied out before the turn
        // ends.
        char* cursor = text.data();
        const char* keyword = std::strtok(cursor, " ,:\t\n");
        const char* value = keyword ? std::strtok(nullptr, " ,:\t\n") : nullptr;
        if (!value)
            continue;
        if (QByteArray(keyword).compare("host", Qt::CaseInsensitive) == 0) {
            mServerHost = value;
            if (!sUseSocks)
                mConnectHost = mServerHost;
            log("Changed HOST from default %s, to %s", sDefaultHost, mConnectHost.c_str());
        } else if (QByteArray(keyword).compare("port", Qt::CaseInsensitive) == 0) {
            mServerPort = static_cast<int32_t>(std::strtol(value, nullptr, 10));
            if (!sUseSocks)
                mConnectPort = mServerPort;
            log("Changed PORT from default %d, to %d", sDefaultPort, mConnectPort);
        }
    }
}

bool NetworkService::connect()
{
    // With nothing queued there is nothing to connect for: the result is true but the state is
    // unchanged. Bytes must go through queueOutgoing first for a connect to begin.
    if (mConnectOnDemand && mSendBuffer.empty() && mPendingBuffer.empty())
        return true;
    useConnectAddress();
    // One successful resolve serves later connects until setProxy clears the flag. A failed one
    // leaves it false, so the next connect reads the host file and tries the name again.
    if (!mHostResolved) {
        readHostFile();
        useConnectAddress();
        const std::optional<uint32_t> address = PlatformSocket::resolve(mConnectHost);
        if (!address) {
            log("FAILURE unknown host:  %s:%d", mConnectHost.c_str(), mConnectPort);
            mState = kFailed;
            postConnectionError(sUseSocks ? kUnknownProxyHost : kUnknownServiceHost);
            return false;
        }
        mHostAddress = *address;
        mHostResolved = true;
    }
    // A socket that fails here still ends in a true result, so callers must look at getState for
    // kFailed. An immediate connection goes to connectionUp at once, as no waitForConnect is
    // needed for it.
    switch (openSocket()) {
    case -1:
        mState = kFailed;
        break;
    case 0:
        mState = kConnecting;
        break;
    default:
        connectionUp();
    }
    return true;
}

// Gives 1 when connected at once, 0 while the connect is pending and -1 on failure, the cases
// connect switches on.
int32_t NetworkService::openSocket()
{
    if (!mSocket.open()) {
        log("FAILURE could not set socket to non-blocking, result code = %ld",
            static_cast<long>(PlatformSocket::lastError()));
        return -1;
    }
    int error = 0;
    const int result = mSocket.connect(mHostAddress, static_cast<uint16_t>(mConnectPort), error);
    if (result == PlatformSocket::kConnectFailed) {
        log("CALLED CONNECT on %d, result=%d, %d", mSocket.handle(), result, error);
        logError("FAILURE connect returned error #%d #%d", result, error);
        log("FAILURE connect returned error #%d #%d", result, error);
        postConnectionError(kConnectCallFailed);
        mSocket.close();
        return -1;
    }
    if (result == PlatformSocket::kConnectPending) {
        log("CALLED CONNECT on %d, result=%d, %d", mSocket.handle(), result, error);
        log("SUCCESS connecting non-blocking, waiting for socket to be writeable...");
        return 0;
    }
    log("SUCCESS connected immediately");
    return 1;
}

// True means connected or still pending, and getState tells the two apart: a socket neither
// readable nor writable leaves kConnecting, to be waited for again. A failed select call gives
// false without changing the state.
bool NetworkService::waitForConnect(uint32_t milliseconds)
{
    bool readable = false;
    bool writable = false;
    bool failed = false;
    const int ready = mSocket.select(static_cast<int>(milliseconds), readable, writable, failed);
    if (ready < 0) {
        log("FAILED select call, return %d, got socket error #%d", ready, PlatformSocket::lastError());
        return false;
    }
    int error = 0;
    const auto readPendingError = [&] {
        if (mSocket.pendingError(error))
            return true;
        log("FAILURE getsockopt call, got socket error %d back", error);
        return false;
    };
    if (failed) {
        log("FAILURE select call, got socket in the exception set");
        // The exception set without a pending error gives no cause to report, so the state stays
        // as it was.
        if (readPendingError() && error == 0)
            return false;
    } else {
        mReadable = readable;
        mWritable = writable;
        if (!readable && !writable)
            return true;
        // A connect that failed shows as a writable socket with its error
        // pending.
        if (readPendingError() && error == 0) {
            log("SUCCESS select returned Read=%d, Write=%d, setting ourselves as connected", mReadable, mWritable);
            connectionUp();
            return true;
        }
    }
    // The error read above picks the code. A refused connection posts 13 through a proxy and 6
    // without one; other errors post 12 and 2.
    const bool refused = PlatformSocket::isConnectionRefused(error);
    if (sUseSocks)
        postConnectionError(refused ? kProxyRefused : kProxyConnectFailed);
    else
        postConnectionError(refused ? kServiceRefused : kServiceConnectFailed);
    // Must come before kFailed is set, because closeConnection returns early in that state and the
    // socket would stay open.
    closeConnection();
    mState = kFailed;
    return false;
}

// Each call runs one step and the caller repeats it until getState leaves kNegotiatingProxy. True
// means only that the step did not fail; it may still be waiting for the proxy's answer.
bool NetworkService::negotiateProxy()
{
    if (!sUseSocks) {
        setState(kConnected);
        return true;
    }
    if (sSocksVersion == 4)
        return negotiateSocks4();
    if (sSocksVersion == 5)
        return negotiateSocks5();
    return false;
}

// The result is false by way of postConnectionError, so a step can return this call directly. The
// steps write "awaited == 0 || failNegotiation(...)" to give true while a reply is still due and
// fail otherwise.
bool NetworkService::failNegotiation(int32_t code)
{
    closeConnection();
    mState = kFailed;
    return postConnectionError(code);
}

bool NetworkService::sendNegotiation(const std::vector<uint8_t>& message, int32_t nextStep)
{
    // Negotiation messages go straight into the send buffer, while queueOutgoing puts command
    // bytes into the pending one in this state. That keeps commands from reaching the proxy in the
    // middle of the handshake. What the socket doesn't take now is sent by awaitReply.
    mSendBuffer.insert(mSendBuffer.end(), message.begin(), message.end());
    if (flushSendBuffer() < 0)
        return failNegotiation(kProxyFailed);
    mSocksStep = nextStep;
    return true;
}

int32_t NetworkService::awaitReply(size_t length)
{
    // Only a failed select ends the wait; a result of 3, nothing ready, goes on. The flush pushes
    // out any rest of the request, without which the proxy would not answer.
    if (selectNow() == 2 || flushSendBuffer() < 0)
        return -1;
    int32_t received = 0;
    const bool receivedAll = receiveChunk(received);
    // Checked before the receive result, so a proxy that sends its answer and closes at once still
    // has the answer read. Bytes of a partial reply stay in the buffer for the next call.
    if (mReceiveBuffer.size() >= length)
        return 1;
    return receivedAll ? 0 : -1;
}

// Takes only the reply's own bytes, never the whole receive buffer: the
// service's first frame may follow a proxy's reply in the same chunk, and
// emptying the buffer would lose it.
std::vector<uint8_t> NetworkService::takeReply(size_t length)
{
    // The buffer must hold at least this many bytes; the callers make sure of it before taking a
    // reply.
    std::vector<uint8_t> reply(mReceiveBuffer.begin(), mReceiveBuffer.begin() + static_cast<std::ptrdiff_t>(length));
    eraseFront(mReceiveBuffer, length);
    return reply;
}

bool NetworkService::negotiateSocks4()
{
    hv_assert_quoted(mSocksStep >= kSendRequest && mSocksStep <= kAwaitConnectReply, "false");
    if (mSocksStep != kAwaitConnectReply) {
        // A SOCKS 4 request carries an IPv4 address and not a name, so the service host is
        // resolved here, on the client.
        const std::optional<uint32_t> address = PlatformSocket::resolve(mServerHost);
        if (!address)
            return failNegotiation(kUnknownServiceHost);
        // Version 4 and the connect command, then port, address and the user name ended by a zero
        // byte. The address goes in two halves: 0x01020304 is written as 01 02, then 03 04, the
        // second call relying on appendBigEndian16 to drop the high half.
        std::vector<uint8_t> request{4, 1};
        appendBigEndian16(request, static_cast<uint32_t>(mServerPort));
        appendBigEndian16(request, *address >> 16);
        appendBigEndian16(request, *address);
        appendText(request, sProxyUser);
        request.push_back(0);
        return sendNegotiation(request, kAwaitConnectReply);
    }
    const int32_t awaited = awaitReply(kSocks4ReplyLength);
    if (awaited <= 0)
        return awaited == 0 || failNegotiation(kProxyFailed);
    const std::vector<uint8_t> reply = takeReply(kSocks4ReplyLength);
    if (reply[1] != kSocks4Granted)
        return failNegotiation(kProxyFailed);
    setState(kConnected);
    return true;
}

// The connect reply's length by its address type, not a fixed 8 bytes: with
// 8, the last two bytes of an IPv4 reply (and more of the longer ones) that
// arrive late would be read as the head of the service's first frame.
int32_t NetworkService::socks5ConnectReplyLength() const
{
    // Version, reply code, reserved, address type, the address, the port.
    constexpr size_t kFixed = 4 + 2;
    if (mReceiveBuffer.size() < 4)
        return 0;
    // The fourth byte is the address type. IPv4 gives 6 + 4 = 10 bytes and IPv6 6 + 16 = 22. A
    // name is preceded by its length in the fifth byte, so a name of 9 gives 6 + 1 + 9 = 16,
    // unknown until that byte has arrived.
    switch (mReceiveBuffer[3]) {
    case 1:
        return kFixed + 4;
    case 4:
        return kFixed + 16;
    case 3:
        return mReceiveBuffer.size() < 5 ? 0 : static_cast<int32_t>(kFixed + 1 + mReceiveBuffer[4]);
    default:
        return -1;
    }
}

// Runs greeting, method choice, login if the proxy chose it, connect request and connect reply,
// one per call. A step that receives sets mSocksStep for the next call, and a step that sends
// names its successor to sendNegotiation.
bool NetworkService::negotiateSocks5()
{
    hv_assert_quoted(mSocksStep >= kSendRequest && mSocksStep <= kAwaitLoginReply, "false");
    switch (mSocksStep) {
    case kSendRequest:
    case kSendGreeting:
        // Version 5 offering two methods: 0, no authentication, and 2, user name and password.
        return sendNegotiation({5, 2, 0, 2}, kAwaitMethod);
    case kAwaitMethod: {
        const int32_t awaited = awaitReply(2);
        if (awaited <= 0)
            return awaited == 0 || failNegotiation(kProxyFailed);
        const uint8_t method = takeReply(2)[1];
        if (method == 0)
            mSocksStep = kSendConnect;
        else if (method == 2)
            mSocksStep = kSendLogin;
        else
            return failNegotiation(kNoAcceptableMethod);
        return true;
    }
    case kSendLogin: {
        // Each length travels in one byte. A name of 256 would be announced as 0 and its bytes
        // read as the fields that follow.
        if (sProxyUser.size() > kMaxSocks5Field || sProxyPassword.size() > kMaxSocks5Field)
            return failNegotiation(kProxyFailed);
        std::vector<uint8_t> login{1, static_cast<uint8_t>(sProxyUser.size())};
        appendText(login, sProxyUser);
        login.push_back(static_cast<uint8_t>(sProxyPassword.size()));
        appendText(login, sProxyPassword);
        return sendNegotiation(login, kAwaitLoginReply);
    }
    case kAwaitLoginReply: {
        const int32_t awaited = awaitReply(2);
        if (awaited <= 0)
            return awaited == 0 || failNegotiation(kProxyFailed);
        if (takeReply(2)[1] != 0)
            return failNegotiation(kProxyLoginRejected);
        mSocksStep = kSendConnect;
        return true;
    }
    case kSendConnect: {
        // The service is named to the proxy as text, address type 3, so the proxy resolves it and
        // not this client. The name's length also has to fit one byte.
        if (mServerHost.size() > kMaxSocks5Field)
            return failNegotiation(kProxyFailed);
        std::vector<uint8_t> request{5, 1, 0, 3, static_cast<uint8_t>(mServerHost.size())};
        appendText(request, mServerHost);
        appendBigEndian16(request, static_cast<uint32_t>(mServerPort));
        return sendNegotiation(request, kAwaitConnectReply);
    }
    // Only kAwaitConnectReply gets here, as the other six steps have their own cases.
    default: {
        const int32_t awaited = awaitReply(4);
        if (awaited <= 0)
            return awaited == 0 || failNegotiation(kProxyFailed);
        const int32_t length = socks5ConnectReplyLength();
        if (length < 0)
            return failNegotiation(kProxyFailed);
        // Nothing is taken until the whole reply is there; the step stays the same and the next
        // call measures the same bytes again.
        if (length == 0 || mReceiveBuffer.size() < static_cast<size_t>(length))
            return true;
        const uint8_t code = takeReply(static_cast<size_t>(length))[1];
        if (code == 0) {
            setState(kConnected);
            return true;
        }
        if (code == 2)
            return failNegotiation(kProxyForbids);
        // Codes 3 to 6 say that the proxy worked but could not reach the service, so they are
        // reported as the service's failure. Code 2 is the proxy's own rules refusing the
        // connection.
        return failNegotiation(code >= 3 && code <= 6 ? kServiceRefused : kProxyFailed);
    }
    }
}

int32_t NetworkService::queueOutgoing(const uint8_t* bytes, int32_t length)
{
    std::vector<uint8_t>& buffer = mState == kConnected ? mSendBuffer : mPendingBuffer;
    buffer.insert(buffer.end(), bytes, bytes + length);
    return 0;
}

// An empty buffer gives 0 without touching the socket. When 300 of 1000 bytes are taken, the other
// 700 move to the front and go first next time.
int32_t NetworkService::flushSendBuffer()
{
    if (mSendBuffer.empty())
        return 0;
    int sent = mSocket.send(mSendBuffer.data(), static_cast<int>(mSendBuffer.size()));
    if (sent == PlatformSocket::kWouldBlock) {
        sent = 0;
        // Noted so that a later send of 0 bytes counts as a full socket; 0 from a socket believed
        // writable is taken as a lost connection.
        mWritable = false;
    } else if (sent < 0 || (sent == 0 && mWritable)) {
        return -1;
    }
    eraseFront(mSendBuffer, static_cast<size_t>(sent));
    return sent;
}

bool NetworkService::receiveChunk(int32_t& received)
{
    const size_t held = mReceiveBuffer.size();
    // The buffer grows by a whole chunk to receive into and is then cut to what came: 100 bytes
    // held and 50 received make 4196, then 150. An error counts as 0 received, so the bytes held
    // before survive it.
    mReceiveBuffer.resize(held + kReceiveChunk);
    const int count = mSocket.receive(mReceiveBuffer.data() + held, kReceiveChunk);
    received = std::max(count, 0);
    mReceiveBuffer.resize(held + static_cast<size_t>(received));
    if (count == PlatformSocket::kWouldBlock)
        return true;
    // Nothing from a readable socket: the peer has closed.
    return count > 0 || (count == 0 && !mReadable);
}

// Looks at the socket without waiting. 1 means the readable and writable flags are fresh, 2 a
// failure, and 3 that nothing is ready, in which case the flags keep their earlier values.
int32_t NetworkService::selectNow()
{
    bool readable = false;
    bool writable = false;
    bool failed = false;
    const int ready = mSocket.select(0, readable, writable, failed);
    if (ready < 0) {
        log("FAILED select call, return %d, got socket error #%d", ready, PlatformSocket::lastError());
        return 2;
    }
    if (failed) {
        log("FAILURE select call, got socket in the exception set");
        return 2;
    }
    if (ready == 0) {
        log("FAILED doing select, command timed out though it should return immediately: %d %d %d", readable,
            writable, failed);
        return 3;
    }
    mReadable = readable;
    mWritable = writable;
    return 1;
}

// False only when the service was not connected at the call. A connection lost during the step
// gives true, since connectionLost does, and shows as kFailed in getState.
bool NetworkService::poll()
{
    if (mState != kConnected)
        return false;
    const int32_t selected = selectNow();
    if (selected == 2)
        return connectionLost(false);
    if (selected == 3)
        return true;
    if (flushSendBuffer() < 0)
        return connectionLost(false);
    int32_t received = 0;
    bool receivedAll = true;
    // A full chunk suggests that more is waiting, so reading goes on until a shorter one, a full
    // stop or an error.
    do
        receivedAll = receiveChunk(received);
    while (receivedAll && received == kReceiveChunk);
    // The frames that came before the peer closed are run first: a server
    // that says why and then hangs up is heard.
    processReceivedFrames();
    // An overlong frame may already have ended the connection while the frames ran; kFailed then
    // keeps the loss from being posted twice.
    if (!receivedAll)
        return mState == kFailed || connectionLost(false);
    // The commands just executed may have queued replies, which leave in this same step. They may
    // also have closed the connection, hence the state check.
    if (mState == kConnected && flushSendBuffer() < 0)
        return connectionLost(false);
    return true;
}

void NetworkService::receiveBytes(const uint8_t* bytes, int32_t length)
{
    mReceiveBuffer.insert(mReceiveBuffer.end(), bytes, bytes + length);
    processReceivedFrames();
}

void NetworkService::processReceivedFrames()
{
    // A skipped frame also counts as 0, so one unreadable frame doesn't hold up those behind it.
    // The buffer is looked at afresh each turn because a command may have closed the connection
    // and emptied it.
    while (!mReceiveBuffer.empty() && processReceivedData() == 0) {
    }
}

int32_t NetworkService::processReceivedData()
{
    log("Have Data!");
    // At least one byte beyond the header is needed, so a header alone waits whatever length it
    // announces.
    if (mReceiveBuffer.size() <= kFrameHeader) {
        log("Not enough data for length\n");
        return -1;
    }
    const uint32_t length = readBigEndian32(mReceiveBuffer.data());
    log("Have Length: %u", length);
    // Compared unsigned, so a length with its top bit set is too long and not negative. The
    // connection is given up because the start of the next frame can't be found after a wrong
    // length.
    if (length > static_cast<uint32_t>(kMaxFrameLength)) {
        logError("A frame of %u bytes is longer than any message", length);
        connectionLost(false);
        return -1;
    }
    // A length of 10 makes a frame of 14 bytes: with 12 held it waits, with 20 it is consumed and
    // 6 stay for the next turn.
    const size_t frameLength = kFrameHeader + length;
    if (mReceiveBuffer.size() < frameLength) {
        log("don't yet have the whole game command");
        log("usedDataLength: %zu, ReadBufferLength: %zu\n", frameLength, mReceiveBuffer.size());
        return -1;
    }
    // The frame leaves the buffer before its command runs, which may queue
    // replies or close the connection.
    const std::vector<uint8_t> payload(mReceiveBuffer.begin() + kFrameHeader,
                                       mReceiveBuffer.begin() + static_cast<std::ptrdiff_t>(frameLength));
    eraseFront(mReceiveBuffer, frameLength);
    executeFrame(payload.data(), static_cast<int32_t>(payload.size()));
    return 0;
}

void NetworkService::executeFrame(const uint8_t* payload, int32_t length)
{
    log("getting new Dbbuffer");
    BinaryStream stream;
    stream.setData(payload, length);
    log("getting classid");
    int32_t classID = 0;
    // Peeked and not read, so the stream still starts at the class id when readComponent gets it.
    if (!stream.peekInt(classID)) {
        log("couldn't get ClassId\n");
        return;
    }
    if (!ComponentFactory::instance().isRegistered(classID)) {
        log("couldn't get newObject\n");
        logError("Skipped a received frame of class %d that could not be read", classID);
        return;
    }
    std::unique_ptr<NetworkCommand> command;
    bool read = false;
    try {
        read = readComponent(stream, command);
    } catch (Exception* thrown) {
        // Exceptions are thrown as pointers here, so the catcher deletes them. read stays false,
        // and the frame is skipped below like one that failed to read.
        delete thrown;
    }
    if (!read) {
        log("coulnd't get networkcommand\n");
        logError("Skipped a received frame of class %d that could not be read", classID);
        return;
    }
    if (isLogging()) {
        std::string description;
        command->describe(description);
        // Cut well below the log line's 4999 characters, which leaves room for the text in front
        // of it.
        description.resize(std::min(description.size(), kLoggedDescription));
        log("RECEIVED AND EXECUTING:\n%s", description.c_str());
    }
    // A command for a game is dropped when game 1 can't be found; other commands run without one.
    if (dynamic_cast<GameCommand*>(command.get()) && !Game::findGame(1))
        return;
    command->executeSafely();
}

bool NetworkService::connectionLost(bool silent)
{
    log("FAILURE lost connection, readable=%d writeable=%d", mReadable, mWritable);
    closeConnection();
    mState = kFailed;
    // Emptied again because closeConnection returns before its own clearing when no connection is
    // open, and receiveBytes can fill this buffer without one.
    mReceiveBuffer = {};
    if (!silent)
        ClientApplication::instance()->postDisplayAction(new DisplayAction(kConnectionLostAction));
    return true;
}

// The current account is cleared even when there is no connection to close. In kNotConnected and
// kFailed nothing else happens, so callers that mean to set one of these states do so afterwards.
// Connecting and negotiating states are left for the caller to replace.
void NetworkService::closeConnection()
{
    ClientApplication::instance()->clearCurrentAccount();
    if (mState == kNotConnected || mState == kFailed)
        return;
    if (mState == kConnected)
        mState = kNotConnected;
    mReceiveBuffer = {};
    mSendBuffer = {};
    mPendingBuffer = {};
    mSocket.close();
}

void NetworkService::connectionUp()
{
    if (sUseSocks) {
        mState = kNegotiatingProxy;
        mSocksStep = kSendRequest;
    } else {
        setState(kConnected);
    }
}

void NetworkService::setState(int32_t state)
{
    mState = state;
    if (state != kConnected)
        return;
    // Bytes queued before the connection go behind whatever is still unsent, in their own order.
    // Only this path releases them, so kConnected has to be entered through setState and not by
    // assigning mState.
    mSendBuffer.insert(mSendBuffer.end(), mPendingBuffer.begin(), mPendingBuffer.end());
    mPendingBuffer = {};
}

// Reports the failure as a display action with false, the code and 0. The result is false so that
// callers can return it as their own.
bool NetworkService::postConnectionError(int32_t code)
{
    auto* error = new DisplayAction(kLoginResultAction);
    error->addArg(false);
    error->addArg(code);
    error->addArg(0);
    ClientApplication::instance()->postDisplayAction(error);
    return false;
}

bool NetworkService::isLogging() const
{
    return ClientApplication::instance()->isDebugLogging();
}

void NetworkService::log(const char* format, ...) const
{
    // Leaves before any formatting, so a log call costs little while logging is off.
    if (!isLogging())
        return;
    va_list arguments;
    va_start(arguments, format);
    const std::string line = formatTextV(kLogLineLength + 1, format, arguments);
    va_end(arguments);
    // The finished line is passed as an argument and not as the format, because percent signs in a
    // logged description would otherwise be read as conversions.
    appendLog("hv_network.log", "%s", line.c_str());
}
