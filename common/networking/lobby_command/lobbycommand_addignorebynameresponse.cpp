/*
 * Takes the outcome of an ignore request by name from the stream and passes it to the display.
 * Running it branches on the result: a refusal is only shown, while a found account is shown and
 * also has its name recorded in the account registry. The ignore list itself is not changed here.
 */
#include "common/networking/lobby_command/lobbycommand_addignorebynameresponse.h"

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"

namespace {

// Posted with an account id and its name, the same number and arguments that
// LobbyCommand_AddGroups uses for a participant's name.
constexpr int32_t kIgnoreFoundAction = 67;
constexpr int32_t kIgnoreRefusedAction = 64;

} // namespace

bool LobbyCommand_AddIgnoreByNameResponse::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    // The order is account id, name, result, explanation, matching the write below; the two
    // strings and two integers alternate, so a swap on one side would misread the rest.
    return readLayers(stream, version) && stream.readInt(mIgnoreAccountID) && stream.readString(mIgnoreName)
           && stream.readInt(mResults) && stream.readString(mExplanation) && endReading(stream);
}

BinaryStream& LobbyCommand_AddIgnoreByNameResponse::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting LobbyCommand_AddIgnoreByNameResponse\n");
    annotateStream(stream, "Ignore Account ID: ");
    stream.writeInt(mIgnoreAccountID);
    annotateStream(stream, "Ignore Name: ");
    stream.writeString(mIgnoreName);
    annotateStream(stream, "Results: ");
    stream.writeInt(mResults);
    annotateStream(stream, "Explanation: ");
    stream.writeString(mExplanation);
    annotateStream(stream, "Ending LobbyCommand_AddIgnoreByNameResponse\n");
    return endWriting(stream);
}

bool LobbyCommand_AddIgnoreByNameResponse::execute()
{
    ClientApplication* application = ClientApplication::instance();
    // Here 0 means refused, not success, and every other value counts as found. A
    // default-constructed response holds 0 and so runs as a refusal. The display gets the result
    // and the explanation, and no account is touched.
    if (mResults == 0) {
        application->postAction(kIgnoreRefusedAction, mIgnoreAccountID, mIgnoreName, mResults, mExplanation);
        // A refusal is still a fully handled command, hence true.
        return true;
    }
    application->postAction(kIgnoreFoundAction, mIgnoreAccountID, mIgnoreName);
    // The account may not have been seen before, so it is created if needed to have a place for
    // the name.
    AccountRegistry::instance()->findOrCreate(mIgnoreAccountID)->setName(mIgnoreName);
    return true;
}

NetworkCommand* LobbyCommand_AddIgnoreByNameResponse::clone() const
{
    auto* copy = new LobbyCommand_AddIgnoreByNameResponse;
    copyFrom(*copy);
    return copy;
}

void LobbyCommand_AddIgnoreByNameResponse::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<LobbyCommand_AddIgnoreByNameResponse*>(&target);
    hv_assert(command);
    command->mIgnoreAccountID = mIgnoreAccountID;
    command->mIgnoreName = mIgnoreName;
    command->mResults = mResults;
    command->mExplanation = mExplanation;
}

void LobbyCommand_AddIgnoreByNameResponse::describe(std::string& text) const
{
    text += "Add Ignore By Name Response Lobby Command\n";
    LobbyCommand::describe(text);
    text += "Ignore Account ID: " + std::to_string(mIgnoreAccountID) + "\n";
    text += "Ignore Name: " + mIgnoreName + "\n";
    text += "Results: " + std::to_string(mResults) + "\n";
    text += "Explanation: " + mExplanation + "\n";
}
