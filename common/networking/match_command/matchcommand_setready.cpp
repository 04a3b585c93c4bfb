/*
 * Moves a ready flag between the stream and the client. Reading and writing wrap the flag between
 * the layers of the base class and the closing call, in the same order on both sides. Executing
 * posts a display action first and then informs the match, if there is one.
 */
#include "common/networking/match_command/matchcommand_setready.h"

#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/lobby/match.h"

#include <QDebug>

namespace {

constexpr int32_t kReadyAction = 122;

} // namespace

bool MatchCommand_SetReady::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t value = 0;
    if (!readLayers(stream) || !stream.readInt(value))
        return false;
    // The flag travels as an integer and any nonzero value counts as ready: a received 2 becomes
    // true and is written back as 1.
    mReady = value != 0;
    return endReading(stream);
}

BinaryStream& MatchCommand_SetReady::convertComponentToData(BinaryStream& stream) const
{
    writeLayers(stream);
    annotateStream(stream, "Starting MatchCommand_SetReady\n");
    annotateStream(stream, "Ready: ");
    stream.writeInt(mReady ? 1 : 0);
    annotateStream(stream, "Ending MatchCommand_SetReady\n");
    return endWriting(stream);
}

bool MatchCommand_SetReady::execute()
{
    auto* ready = new DisplayAction(kReadyAction);
    ready->addArg(getAccountID());
    ready->addArg(getMatchID());
    ready->addArg(mReady);
    ClientApplication::instance()->postDisplayAction(ready);
    qDebug("SetReady %d, %d, %d", getMatchID(), getAccountID(), mReady ? 1 : 0);
    // Without a match the notice is skipped, yet the display action is already posted and the
    // command still succeeds.
    if (Match* match = getMatch())
        match->emitReceiveReady(getAccountID(), mReady);
    return true;
}

NetworkCommand* MatchCommand_SetReady::clone() const
{
    auto* copy = new MatchCommand_SetReady;
    copyFrom(*copy);
    return copy;
}

void MatchCommand_SetReady::copyFrom(NetworkCommand& target) const
{
    MatchCommand::copyFrom(target);
    auto* command = dynamic_cast<MatchCommand_SetReady*>(&target);
    // The cast gives null for a target of another class, so the target must be a
    // MatchCommand_SetReady.
    hv_assert(command);
    command->mReady = mReady;
}

void MatchCommand_SetReady::describe(std::string& text) const
{
    text += "Set Ready Match Command\n";
    MatchCommand::describe(text);
    text += "Ready: " + std::to_string((mReady ? 1 : 0)) + "\n";
}
