/*
 * Turns the Qt hash result into a fixed 16-byte array and offers the three digest steps as free
 * functions.
 */
#include "common/networking/md5state.h"

#include <algorithm>

Md5Digest Md5State::finish() const
{
    const QByteArray result = mHash.result();
    Md5Digest digest{};
    // An MD5 result is 16 bytes long, exactly the digest's size.
    std::copy_n(result.begin(), digest.size(), digest.begin());
    return digest;
}

void md5Init(Md5State& state)
{
    state.init();
}

void md5Append(Md5State& state, const uint8_t* bytes, int32_t length)
{
    state.append(bytes, length);
}

void md5Finish(Md5State& state, Md5Digest& digest)
{
    digest = state.finish();
}
