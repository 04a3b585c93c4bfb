/*
 * Carries the account id through reading, writing, copying and describing, and gives derived
 * commands the shared start of their message. A derived class calls readLayers or writeLayers
 * first, then handles its own fields and ends its own layer. The reading and writing sides must
 * keep the same order of parts.
 */
#include "common/networking/account_command/accountcommand.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"

bool AccountCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && stream.readInt(mAccountID) && endReading(stream);
}

BinaryStream& AccountCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting AccountCommand\n");
    annotateStream(stream, "AccountID: ");
    stream.writeInt(mAccountID);
    annotateStream(stream, "Ending AccountCommand\n");
    return endWriting(stream);
}

bool AccountCommand::readLayers(BinaryStream& stream, int32_t& version)
{
    // The class name in the call switches off virtual dispatch. A plain call would enter the
    // derived override, which calls readLayers again without end.
    return readHeader(stream, version) && AccountCommand::reconstructComponentFromData(stream);
}

BinaryStream& AccountCommand::writeLayers(BinaryStream& stream) const
{
    writeHeader(stream);
    return AccountCommand::convertComponentToData(stream);
}

NetworkCommand* AccountCommand::clone() const
{
    auto* copy = new AccountCommand;
    copyFrom(*copy);
    return copy;
}

void AccountCommand::translateServerIDs(int32_t fromServer, int32_t toServer)
{
    mAccountID = translateServerID(mAccountID, fromServer, toServer);
}

void AccountCommand::copyFrom(NetworkCommand& target) const
{
    auto* command = dynamic_cast<AccountCommand*>(&target);
    hv_assert_quoted(command, "clone");
    // The cast gives null for a target of another class, so the assertion has to come before this
    // access.
    command->mAccountID = mAccountID;
}

void AccountCommand::describe(std::string& text) const
{
    text += "Account Command\n";
    text += "AccountID: " + std::to_string(mAccountID) + "\n";
}
