#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A non-blocking IPv4 TCP stream socket of the operating system, the small
// layer the network service's transport stands on. Every call returns at
// once; nothing here waits longer than a select's time-out.
class PlatformSocket
{
public:
    // A send or receive that would have to wait.
    static constexpr int kWouldBlock = -2;

    // Results of connect.
    static constexpr int kConnectFailed = -1;
    static constexpr int kConnectPending = 0;
    static constexpr int kConnectedAtOnce = 1;

    PlatformSocket() = default;
    ~PlatformSocket();
    PlatformSocket(const PlatformSocket&) = delete;
    PlatformSocket& operator=(const PlatformSocket&) = delete;

    // The first IPv4 address of the host, in host byte order; none when the
    // name can't be resolved.
    static std::optional<uint32_t> resolve(const std::string& host);
    // The error number of the last failed call.
    static int lastError();
    static bool isConnectionRefused(int error);

    // A new stream socket, non-blocking, with the Nagle delay off. False when
    // it can't be made (nothing stays open).
    bool open();
    bool isOpen() const { return mHandle >= 0; }
    int handle() const { return mHandle; }
    // Starts connecting to the address (host byte order) and port; error is
    // the call's error number when it fails or is pending.
    int connect(uint32_t address, uint16_t port, int& error);
    // Waits at most the milliseconds for the socket to become readable or
    // writable or to fail. -1 when the call fails, else the number of ready
    // conditions.
    int select(int milliseconds, bool& readable, bool& writable, bool& failed) const;
    // The socket's pending error (0 for none); false when it can't be read.
    bool pendingError(int& error) const;
    // The bytes sent or received, kWouldBlock, or -1 on an error.
    int send(const uint8_t* bytes, int length);
    int receive(uint8_t* bytes, int length);
    // Shuts sending down and closes the socket.
    void close();

private:
    int mHandle = -1;
};
