/*
 * Carries a list of account ids and applies it to the lobby service. Reading, writing, copying and
 * text are done once here, while derived classes supply what happens to one id, the action to post
 * and the labels.
 */
#include "common/networking/lobby_command/accountlistcommand.h"

#include "common/all/annotatestream.h"
#include "common/all/containerreader.h"
#include "common/all/containerwriter.h"
#include "common/all/hverror.h"
#include "common/all/streamelements.h"
#include "common/all/valuedata.h"
#include "common/client/clientapplication.h"
#include "common/networking/lobbyservice.h"

bool AccountListCommand::reconstructComponentFromData(BinaryStream& stream)
{
    // Cleared before the header is read, so even a stream that fails at once leaves an empty list.
    mAccountIDs.clear();
    int32_t version = 0;
    // The order is fixed by the chain: own header and lobby fields, then the ids, then the close
    // of the own header.
    return readLayers(stream, version) && ContainerReader<std::vector<int32_t>>(stream).read(mAccountIDs)
           && endReading(stream);
}

BinaryStream& AccountListCommand::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    // The class name comes from a virtual call, so the annotation shows the concrete command.
    annotateStream(stream, ("Starting " + getClassName() + "\n").c_str());
    annotateStream(stream, getListLabel());
    ContainerWriter<std::vector<int32_t>>(stream).write(mAccountIDs);
    annotateStream(stream, ("Ending " + getClassName() + "\n").c_str());
    return endWriting(stream);
}

bool AccountListCommand::execute()
{
    LobbyService* service = LobbyService::instance();
    // A repeated id is applied again, as nothing here removes duplicates.
    for (const int32_t accountID : mAccountIDs)
        applyTo(*service, accountID);
    // Posted once, after the loop, so the service has handled the ids by then. An empty list is
    // posted as well.
    ClientApplication::instance()->postAction(getListAction(), IntegerList(mAccountIDs));
    return true;
}

void AccountListCommand::copyFrom(NetworkCommand& target) const
{
    LobbyCommand::copyFrom(target);
    auto* command = dynamic_cast<AccountListCommand*>(&target);
    hv_assert(command);
    command->mAccountIDs = mAccountIDs;
}

void AccountListCommand::describe(std::string& text) const
{
    text += getTitle();
    LobbyCommand::describe(text);
    for (const int32_t accountID : mAccountIDs)
        text += getIDLabel() + std::to_string(accountID) + "\n";
}
