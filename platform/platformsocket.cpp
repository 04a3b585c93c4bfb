/*
 * Runs one non-blocking IPv4 TCP socket, taking addresses and ports in host byte order. The handle
 * comes from open, which must succeed before connect. A pending connect is waited for with select,
 * after which pendingError tells how it ended. Sending and receiving return a byte count,
 * kWouldBlock when the call would have to wait, or -1.
 */
#include "platform/platformsocket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

PlatformSocket::~PlatformSocket()
{
    close();
}

std::optional<uint32_t> PlatformSocket::resolve(const std::string& host)
{
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host.empty() || getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0 || !found)
        return std::nullopt;
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    const uint32_t result = ntohl(address->sin_addr.s_addr);
    freeaddrinfo(found);
    return result;
}

int PlatformSocket::lastError()
{
    return errno;
}

bool PlatformSocket::isConnectionRefused(int error)
{
    return error == ECONNREFUSED;
}

bool PlatformSocket::open()
{
    close();
    mHandle = ::socket(AF_INET, SOCK_STREAM, 0);
    if (mHandle < 0)
        return false;
    const int flags = fcntl(mHandle, F_GETFL, 0);
    const int noDelay = 1;
    if (flags < 0 || fcntl(mHandle, F_SETFL, flags | O_NONBLOCK) != 0 ||
        setsockopt(mHandle, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay) != 0) {
        close();
        return false;
    }
    return true;
}

int PlatformSocket::connect(uint32_t address, uint16_t port, int& error)
{
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(port);
    target.sin_addr.s_addr = htonl(address);
    error = 0;
    if (::connect(mHandle, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0)
        return kConnectedAtOnce;
    error = errno;
    return (error == EINPROGRESS || error == EWOULDBLOCK) ? kConnectPending : kConnectFailed;
}

int PlatformSocket::select(int milliseconds, bool& readable, bool& writable, bool& failed) const
{
    readable = writable = failed = false;
    // FD_SET on a descriptor of FD_SETSIZE or more would write outside the set.
    if (mHandle < 0 || mHandle >= FD_SETSIZE)
        return -1;
    fd_set reads, writes, errors;
    FD_ZERO(&reads);
    FD_ZERO(&writes);
    FD_ZERO(&errors);
    FD_SET(mHandle, &reads);
    FD_SET(mHandle, &writes);
    FD_SET(mHandle, &errors);
    // 2500 milliseconds become 2 seconds and 500000 microseconds.
    timeval timeout{milliseconds / 1000, (milliseconds % 1000) * 1000};
    const int ready = ::select(mHandle + 1, &reads, &writes, &errors, &timeout);
    if (ready < 0)
        return -1;
    readable = FD_ISSET(mHandle, &reads);
    writable = FD_ISSET(mHandle, &writes);
    failed = FD_ISSET(mHandle, &errors);
    return ready;
}

// The return value tells whether the query worked, the error how the socket fared. Reading
// SO_ERROR clears it, so a second call gives 0.
bool PlatformSocket::pendingError(int& error) const
{
    socklen_t length = sizeof error;
    error = 0;
    return getsockopt(mHandle, SOL_SOCKET, SO_ERROR, &error, &length) == 0;
}

int PlatformSocket::send(const uint8_t* bytes, int length)
{
    // Without MSG_NOSIGNAL, writing to a closed connection would raise SIGPIPE, which ends the
    // process by default. Fewer bytes than asked may be sent.
    const ssize_t sent = ::send(mHandle, bytes, static_cast<size_t>(length), MSG_NOSIGNAL);
    if (sent >= 0)
        return static_cast<int>(sent);
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? kWouldBlock : -1;
}

int PlatformSocket::receive(uint8_t* bytes, int length)
{
    const ssize_t received = ::recv(mHandle, bytes, static_cast<size_t>(length), 0);
    // For a non-zero length, 0 means the peer has finished sending.
    if (received >= 0)
        return static_cast<int>(received);
    return (errno == EAGAIN || errno == EWOULDBLOCK) ? kWouldBlock : -1;
}

void PlatformSocket::close()
{
    if (mHandle < 0)
        return;
    ::shutdown(mHandle, SHUT_WR);
    ::close(mHandle);
    // Marks the socket closed, so a repeated close, as from the destructor, returns early.
    mHandle = -1;
}
