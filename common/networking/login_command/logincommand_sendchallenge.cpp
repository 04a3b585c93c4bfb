/*
 * Answers a login challenge. execute() hashes the stored password with the challenge text read
 * from the stream, adds the locale, platform and three version numbers, and sends the result as a
 * LoginCommand_RespondToChallenge. Password and platform come from LoginService, so they must be
 * set there before the challenge is executed; the password itself is not put into the reply.
 */
#include "common/networking/login_command/logincommand_sendchallenge.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/networking/login_command/logincommand_respondtochallenge.h"
#include "common/networking/loginservice.h"
#include "common/networking/md5state.h"
#include "common/property/actiondb.h"
#include "common/property/archetypedb.h"

#include <QLocale>

namespace {

// Keys of the version type map.
constexpr int32_t kProtocolVersionKey = 1;
constexpr int32_t kProtocolVersion = 22;
constexpr int32_t kArchetypeVersionKey = 2;
constexpr int32_t kActionVersionKey = 4;

// Computes MD5 over the password's MD5 digest followed by the challenge. With an 8-byte password
// and a 32-byte challenge, the second pass hashes 16 + 32 = 48 bytes. The inner digest goes in as
// raw bytes, not as hex text, and before the challenge; any other form or order gives a different
// response.
Md5Digest challengeResponse(const std::string& password, const std::string& challenge)
{
    Md5State state;
    md5Init(state);
    md5Append(state, reinterpret_cast<const uint8_t*>(password.data()), static_cast<int32_t>(password.size()));
    Md5Digest digest;
    md5Finish(state, digest);
    // The state is started afresh for the second pass. The digest can take the final result as
    // well, since its old content has been appended by then.
    md5Init(state);
    md5Append(state, digest.data(), static_cast<int32_t>(digest.size()));
    md5Append(state, reinterpret_cast<const uint8_t*>(challenge.data()), static_cast<int32_t>(challenge.size()));
    md5Finish(state, digest);
    return digest;
}

} // namespace

bool LoginCommand_SendChallenge::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && LoginCommand::reconstructComponentFromData(stream) &&
           stream.readString(mChallenge) && endReading(stream);
}

BinaryStream& LoginCommand_SendChallenge::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LoginCommand_SendChallenge\n");
    LoginCommand::convertComponentToData(stream);
    annotateStream(stream, "Challenge: ");
    stream.writeString(mChallenge);
    annotateStream(stream, "Ending LoginCommand_SendChallenge\n");
    return endWriting(stream);
}

bool LoginCommand_SendChallenge::execute()
{
    const LoginService* login = LoginService::instance();
    LoginCommand_RespondToChallenge response;
    // The temporary digest lives until the end of this statement, long enough for setResponse() to
    // copy its 16 bytes.
    response.setResponse(challengeResponse(login->getPassword(), mChallenge).data());
    // Qt gives the name as language and territory, for example de_DE.
    response.setLocale(QLocale::system().name().toStdString());
    response.setVersionEntry(kProtocolVersionKey, kProtocolVersion);
    response.setVersionEntry(kArchetypeVersionKey, ArchetypeDB::instance().getDataVersion());
    response.setVersionEntry(kActionVersionKey, ActionDB::instance().getDataVersion());
    response.setPlatform(login->getPlatform());
    // The response is a local object, so the pointer is good only until this method returns.
    ClientApplication::instance()->sendCommand(&response);
    return true;
}

void LoginCommand_SendChallenge::copyFrom(NetworkCommand& target) const
{
    auto* loginCommand = dynamic_cast<LoginCommand_SendChallenge*>(&target);
    hv_assert(loginCommand);
    LoginCommand::copyFrom(target);
    loginCommand->mChallenge = mChallenge;
}

void LoginCommand_SendChallenge::describe(std::string& text) const
{
    text += "Send Login Challenge\n";
    LoginCommand::describe(text);
    appendFormatted(text, "Challenge: %s\n", mChallenge.c_str());
}
