/*
 * Supplies the shared behaviour of network commands: the smallest archived form, a guarded
 * execute, a plain clone, id translation between servers and formatted text for descriptions.
 * Subclasses nest or replace the archived form and override execute, while callers that must
 * survive a throwing command go through executeSafely.
 */
#include "common/networking/networkcommand.h"

#include "common/account/serverqualifiedid.h"
#include "common/all/annotatestream.h"
#include "common/all/binarystream.h"
#include "common/all/clock.h"
#include "common/all/exception.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/networking/game_command/gamecommand.h"

#include <cstdarg>
#include <ctime>
#include <memory>

bool NetworkCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    return readHeader(stream, version) && endReading(stream);
}

BinaryStream& NetworkCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    annotateStream(stream, "Starting NetworkCommand\n");
    annotateStream(stream, "Ending NetworkCommand\n");
    return endWriting(stream);
}

bool NetworkCommand::executeSafely()
{
    try {
        return execute();
    } catch (Exception* thrown) {
        // Exceptions are thrown as pointers, so the handler owns the object; the unique_ptr frees
        // it once the log line is written.
        const std::unique_ptr<Exception> error(thrown);
        // The standard date-and-time text, which ends in a line break.
        const std::time_t seconds = static_cast<std::time_t>(Clock::millisecondsSinceEpoch() / 1000);
        // std::ctime returns a shared static buffer, so the text is copied at once.
        const std::string now = std::ctime(&seconds);
        if (const auto* gameCommand = dynamic_cast<const GameCommand*>(this)) {
            logError("NETWORKCOMMAND: ERROR: %s : %s : %s: %d: %s: %d", error->getErrorMsg().c_str(),
                     error->getExpression().c_str(), error->getFileName().c_str(), error->getLineNumber(),
                     now.c_str(), gameCommand->getGameID());
        } else {
            logError("NETWORKCOMMAND: ERROR: %s : %s : %s: %d: %s", error->getErrorMsg().c_str(),
                     error->getExpression().c_str(), error->getFileName().c_str(), error->getLineNumber(),
                     now.c_str());
        }
    } catch (...) {
        logError("NETWORKCOMMAND: UNKNOWN ERROR");
    }
    return false;
}

NetworkCommand* NetworkCommand::clone() const
{
    // Makes a plain NetworkCommand, so a subclass with fields needs its own clone.
    return cloneAs<NetworkCommand>();
}

int32_t NetworkCommand::translateServerID(int32_t id, int32_t fromServer, int32_t toServer)
{
    if (fromServer == toServer)
        return id;
    const int32_t serverNumber = getServerNumber(id);
    // The server number sits in the top three bits. Bare id 5 from server 1 becomes 5 | 0x20000000
    // = 536870917. The shift is done unsigned because numbers from 4 up reach the sign bit.
    if (serverNumber == 0 && fromServer != -1)
        id = getLocalID(id) | static_cast<int32_t>(static_cast<uint32_t>(fromServer) << 29);
    // Compares the number read before the step above, not the one just added.
    if (toServer == serverNumber)
        id = getLocalID(id);
    return id;
}

void NetworkCommand::appendFormatted(std::string& text, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    text += formatTextV(format, arguments);
    va_end(arguments);
}
