#pragma once

#include <QCryptographicHash>

#include <array>
#include <cstdint>

// The MD5 message digest of RFC 1321, in three steps: start a digest, add
// bytes, finish into 16 bytes.
using Md5Digest = std::array<uint8_t, 16>;

class Md5State
{
public:
    void init() { mHash.reset(); }
    void append(const uint8_t* bytes, int32_t length)
    {
        mHash.addData(QByteArrayView(reinterpret_cast<const char*>(bytes), length));
    }
    // The digest of every byte added since init.
    Md5Digest finish() const;

private:
    QCryptographicHash mHash{QCryptographicHash::Md5};
};

void md5Init(Md5State& state);
void md5Append(Md5State& state, const uint8_t* bytes, int32_t length);
void md5Finish(Md5State& state, Md5Digest& digest);
