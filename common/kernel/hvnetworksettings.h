#pragma once

#include <QString>

// How the client reaches the game service: port 80 instead of the service's
// own port, and a SOCKS proxy. The values are application-wide settings
// entries "<base name>//netconfig/..." (the key brings its own slash), all
// but the proxy password, which lives in the user's secret store, or, when
// that store cannot be written, in memory for as long as the client runs.
// The start-up reads them and the network settings dialog edits them; both
// hand them to the network service the same way.
class HVNetworkSettings
{
public:
    static constexpr const char* kPort80Key = "/netconfig/port80";
    static constexpr const char* kUseSocksKey = "/netconfig/usesocks";
    static constexpr const char* kSocksVersionKey = "/netconfig/socksversion";
    static constexpr const char* kProxyHostKey = "/netconfig/proxyhost";
    static constexpr const char* kProxyUserKey = "/netconfig/proxyuser";
    static constexpr const char* kProxyPortKey = "/netconfig/proxyport";
    // The password's name in the secret store.
    static constexpr const char* kProxyPasswordKey = "/netconfig/proxypass";
    static constexpr int kPort80 = 80;

    bool mPort80 = false;
    bool mUseSocks = false;
    int mSocksVersion = 5;
    QString mProxyHost;
    QString mProxyUser;
    int mProxyPort = 1080;
    QString mProxyPassword;

    // The settings key of a network entry.
    static QString key(const char* keyText);
    // The stored values, the defaults where nothing is stored. A password
    // found in clear text in the settings (written by an older client) moves
    // into the secret store and leaves the settings.
    static HVNetworkSettings read();
    // Writes every entry; the password never goes into the settings.
    void write() const;
    // 80 when port 80 is chosen, else the service's default port.
    int serverPort() const;
    // The server port and the proxy, its texts as 8-bit text.
    void applyToNetworkService() const;
};
