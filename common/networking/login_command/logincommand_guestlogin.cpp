/*
 * Carries a map of numbers and a locale through the stream, where the locale exists only from
 * version 2 on. Reading accepts both layouts, while writing produces the newer one; copying takes
 * both fields along.
 */
#include "common/networking/login_command/logincommand_guestlogin.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"

bool LoginCommand_GuestLogin::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // readElement() gets an empty map, so entries from an earlier use of the object cannot mix
    // with those read.
    mVersionTypeMap.clear();
    if (!readHeader(stream, version) || !LoginCommand::reconstructComponentFromData(stream) ||
        !readElement(stream, mVersionTypeMap))
        return false;
    // A version 1 message ends after the map; asking it for a locale would read past this
    // command's own fields.
    if (version >= 2 && !stream.readString(mLocale))
        return false;
    return endReading(stream);
}

BinaryStream& LoginCommand_GuestLogin::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LoginCommand_GuestLogin\n");
    LoginCommand::convertComponentToData(stream);
    annotateStream(stream, "VersionTypeMap: ");
    writeElement(stream, mVersionTypeMap);
    annotateStream(stream, "Locale: ");
    stream.writeString(mLocale);
    annotateStream(stream, "Ending LoginCommand_GuestLogin\n");
    return endWriting(stream);
}

void LoginCommand_GuestLogin::copyFrom(NetworkCommand& target) const
{
    auto* loginCommand = dynamic_cast<LoginCommand_GuestLogin*>(&target);
    hv_assert(loginCommand);
    LoginCommand::copyFrom(target);
    loginCommand->mVersionTypeMap = mVersionTypeMap;
    loginCommand->mLocale = mLocale;
}

void LoginCommand_GuestLogin::describe(std::string& text) const
{
    text += "Guest Login Challenge\n";
    LoginCommand::describe(text);
}

int32_t LoginCommand_GuestLogin::getVersionEntry(int32_t key) const
{
    // find() leaves the map unchanged, where operator[] would add the missing key and could not be
    // used in a const method.
    const auto found = mVersionTypeMap.find(key);
    return found != mVersionTypeMap.end() ? found->second : 0;
}
