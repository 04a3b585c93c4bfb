/*
 * Turns a password into an MD5 digest and carries that digest with the account id. setPassword
 * does the hashing on the side that builds the command; writing, reading and copying then pass the
 * stored bytes on unchanged. A command that never had setPassword called or was never read holds
 * an empty string.
 */
#include "common/networking/account_command/accountcommand_changepassword.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/networking/md5state.h"

bool AccountCommand_ChangePassword::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readLayers(stream, version) && stream.readString(mPassword) && endReading(stream);
}

BinaryStream& AccountCommand_ChangePassword::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting AccountCommand_ChangePassword\n");
    stream.writeString(mPassword);
    annotateStream(stream, "Ending AccountCommand_ChangePassword\n");
    return endWriting(stream);
}

void AccountCommand_ChangePassword::setPassword(const std::string& password)
{
    Md5State state;
    md5Init(state);
    // The three calls must run in this order on the same state. An empty password is hashed too
    // and still gives 16 bytes.
    md5Append(state, reinterpret_cast<const uint8_t*>(password.data()), static_cast<int32_t>(password.size()));
    Md5Digest digest;
    md5Finish(state, digest);
    // Copied by range because the digest is raw bytes, and a zero byte among them would end a C
    // string early.
    mPassword.assign(digest.begin(), digest.end());
}

NetworkCommand* AccountCommand_ChangePassword::clone() const
{
    auto* copy = new AccountCommand_ChangePassword;
    copyFrom(*copy);
    return copy;
}

void AccountCommand_ChangePassword::copyFrom(NetworkCommand& target) const
{
    AccountCommand::copyFrom(target);
    auto* command = dynamic_cast<AccountCommand_ChangePassword*>(&target);
    hv_assert_quoted(command, "clone");
    command->mPassword = mPassword;
}

void AccountCommand_ChangePassword::describe(std::string& text) const
{
    text += "Change Password Account Command\n";
    AccountCommand::describe(text);
}
