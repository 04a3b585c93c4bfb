/*
 * Turns a login verdict from the stream into client state and a display action. Reading adapts
 * four message versions to one set of fields, and execute() then reports the verdict either way
 * but changes the current account and server region only on success. Writing produces the newest
 * layout.
 */
#include "common/networking/login_command/logincommand_results.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

constexpr int32_t kLoginResultAction = 14;

} // namespace

bool LoginCommand_Results::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version) || !LoginCommand::reconstructComponentFromData(stream) ||
        !stream.readFlag(mLoginSucceeded))
        return false;
    // Messages before version 3 carry no code, so the explanation is 0 for them, even when the
    // object held another value before.
    mExplanation = 0;
    if (version >= 3) {
        if (!stream.readInt(mExplanation))
            return false;
    } else {
        // The text has to be consumed although it is thrown away, because the account id follows
        // it in the stream.
        std::string dropped;
        if (!stream.readString(dropped))
            return false;
    }
    if (!stream.readInt(mAccountID))
        return false;
    // The stream order is not the order of introduction: this flag came with version 2 yet stands
    // behind the explanation that version 3 changed. A version 2 message therefore reads as
    // success, text, account id, flag.
    if (version >= 2 && !stream.readFlag(mUseExplanation))
        return false;
    if (version >= 4 && !stream.readInt(mServerID))
        return false;
    return endReading(stream);
}

BinaryStream& LoginCommand_Results::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting LoginCommand_Results\n");
    LoginCommand::convertComponentToData(stream);
    annotateStream(stream, "Login Succeeded: ");
    stream.writeFlag(mLoginSucceeded);
    annotateStream(stream, "Explanation: ");
    stream.writeInt(mExplanation);
    annotateStream(stream, "AccountID: ");
    stream.writeInt(mAccountID);
    annotateStream(stream, "UseExplanation: ");
    stream.writeFlag(mUseExplanation);
    annotateStream(stream, "Server ID: ");
    stream.writeInt(mServerID);
    annotateStream(stream, "Ending LoginCommand_Results\n");
    return endWriting(stream);
}

bool LoginCommand_Results::execute()
{
    ClientApplication* application = ClientApplication::instance();
    // A refused login signs nobody in: the current account and the server
    // region stay those of the user signed in before.
    if (mLoginSucceeded)
        application->setCurrentAccount(mAccountID);
    // Posted for a refusal too, so the interface also gets the explanation code; after a
    // successful login the account has already been made current by now.
    auto* result = new DisplayAction(kLoginResultAction);
    result->addArg(mLoginSucceeded);
    result->addArg(mExplanation);
    result->addArg(mAccountID);
    application->postDisplayAction(result);
    if (mLoginSucceeded)
        application->setServerRegion(mServerID);
    return true;
}

void LoginCommand_Results::copyFrom(NetworkCommand& target) const
{
    auto* loginCommand = dynamic_cast<LoginCommand_Results*>(&target);
    hv_assert(loginCommand);
    LoginCommand::copyFrom(target);
    loginCommand->mLoginSucceeded = mLoginSucceeded;
    loginCommand->mExplanation = mExplanation;
    loginCommand->mAccountID = mAccountID;
    loginCommand->mUseExplanation = mUseExplanation;
    loginCommand->mServerID = mServerID;
}

void LoginCommand_Results::describe(std::string& text) const
{
    text += "Login Results\n";
    LoginCommand::describe(text);
    appendFormatted(text, "Login Succeeded: %d\n", mLoginSucceeded);
    appendFormatted(text, "Explanation: %d\n", mExplanation);
    appendFormatted(text, "Account ID: %d\n", mAccountID);
    appendFormatted(text, "Server ID: %d\n", mServerID);
}
