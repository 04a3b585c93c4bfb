/*
 * Checks the MD5 functions against known pairs of text and digest. Each text goes through init,
 * append and finish twice, once whole and once in two pieces, and both digests are compared as
 * lower-case hex.
 */
#include "common/networking/md5state.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string hexOf(const Md5Digest& digest)
{
    return QByteArray(reinterpret_cast<const char*>(digest.data()), static_cast<qsizetype>(digest.size()))
        .toHex()
        .toStdString();
}

TEST(Md5Test, PassesTheTestSuiteOfItsStandardAddedWholeOrInPieces)
{
    const std::pair<std::string, std::string> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // One state serves every run, so md5Init has to clear what the previous text left in it.
    Md5State state;
    for (const auto& [text, expected] : suite) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        const auto length = static_cast<int32_t>(text.size());
        Md5Digest digest;
        md5Init(state);
        md5Append(state, bytes, length);
        md5Finish(state, digest);
        EXPECT_EQ(hexOf(digest), expected) << text;

        md5Init(state);
        // Integer division splits the 80-character text into 26 and 54 bytes, so the second piece
        // crosses MD5's 64-byte block boundary. A single character splits into 0 and 1, which
        // makes the first append empty.
        md5Append(state, bytes, length / 3);
        md5Append(state, bytes + length / 3, length - length / 3);
        md5Finish(state, digest);
        EXPECT_EQ(hexOf(digest), expected) << text << " in two pieces";
    }
}

} // namespace
