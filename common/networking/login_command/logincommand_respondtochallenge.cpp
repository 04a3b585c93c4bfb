/*
 * Packs the 16-byte challenge response together with the client's version numbers, locale and
 * platform, and reads back five versions of that message. The version read from the header steers
 * the reading: it picks the form of the response and decides which later fields are present.
 * Writing uses the newest layout, so a new field needs a higher version and a matching check in
 * the reader.
 */
#include "common/networking/login_command/logincommand_respondtochallenge.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"

#include <algorithm>

bool LoginCommand_RespondToChallenge::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !LoginCommand::reconstructComponentFromData(stream) ||
        !readResponse(stream, version))
        return false;
    mVersionTypeMap.clear();
    // Each test admits the field its version introduced, in stream order. A version 3 message, for
    // example, yields the raw response bytes and the map and then ends; locale and platform are
    // not asked for.
    if (version >= 2 && !readElement(stream, mVersionTypeMap))
        return false;
    if (version >= 4 && !stream.readString(mLocale))
        return false;
    if (version >= 5 && !stream.readString(mPlatform))
        return false;
    return endReading(stream);
}

// From version 3 on the response is 16 raw bytes; before, a text whose first
// 16 bytes it is, and a shorter text holds no whole response.
bool LoginCommand_RespondToChallenge::readResponse(BinaryStream& stream, int32_t version)
{
    if (version >= 3)
        return stream.readBytes(mResponse.data(), kResponseLength);
    std::string text;
    // A text of 20 bytes passes and its last 4 are dropped; one of 15 fails the whole read before
    // mResponse is touched.
    if (!stream.readString(text) || text.size() < kResponseLength)
        return false;
    std::copy_n(text.begin(), kResponseLength, mResponse.begin());
    return true;
}

BinaryStream& LoginCommand_RespondToChallenge::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LoginCommand_RespondToChallenge\n");
    LoginCommand::convertComponentToData(stream);
    annotateStream(stream, "Challenge Response: ");
    // The reader asks for the same constant number of bytes, so changing kResponseLength changes
    // the message's layout.
    stream.writeBytes(mResponse.data(), kResponseLength);
    annotateStream(stream, "VersionTypeMap: ");
    writeElement(stream, mVersionTypeMap);
    annotateStream(stream, "Locale: ");
    stream.writeString(mLocale);
    annotateStream(stream, "Platform: ");
    stream.writeString(mPlatform);
    annotateStream(stream, "Ending LoginCommand_RespondToChallenge\n");
    return endWriting(stream);
}

void LoginCommand_RespondToChallenge::copyFrom(NetworkCommand& target) const
{
    auto* loginCommand = dynamic_cast<LoginCommand_RespondToChallenge*>(&target);
    hv_assert(loginCommand);
    LoginCommand::copyFrom(target);
    loginCommand->mResponse = mResponse;
    loginCommand->mVersionTypeMap = mVersionTypeMap;
    loginCommand->mLocale = mLocale;
    loginCommand->mPlatform = mPlatform;
}

void LoginCommand_RespondToChallenge::describe(std::string& text) const
{
    text += "Respond to Login Challenge\n";
    LoginCommand::describe(text);
    text += "Challenge Response:\n";
    appendFormatted(text, "Locale: %s\n", mLocale.c_str());
    appendFormatted(text, "Platform: %s\n", mPlatform.c_str());
}

void LoginCommand_RespondToChallenge::setResponse(const uint8_t* response)
{
    // The pointer must lead to at least kResponseLength readable bytes; no length is passed to
    // check against.
    std::copy_n(response, kResponseLength, mResponse.begin());
}

int32_t LoginCommand_RespondToChallenge::getVersionEntry(int32_t key) const
{
    const auto found = mVersionTypeMap.find(key);
    return found != mVersionTypeMap.end() ? found->second : 0;
}
