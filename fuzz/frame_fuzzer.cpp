// Feeds arbitrary bytes to the network service's frame reader as if the game
// service had sent them: every whole frame is created by its class id, read
// and executed, so the bytes reach the reader of every registered class. A
// frame may be skipped or lose the connection; nothing may crash or read
// outside the buffer.

#include "common/all/datadirectory.h"
#include "common/client/clientapplication.h"
#include "common/networking/networkservice.h"
#include "rules/state/allcomponentfactories.h"
#include "unloggedruns.h"

#include <QDir>

#include <cstddef>
#include <cstdint>

namespace {

bool initialise()
{
    discardErrorLogs();
    // Executed commands may open the record stores.
    setDataDirectory(QDir::tempPath().toStdString() + "/vexhall_fuzz_frames/");
    NetworkService::sDefaultHost = "play.vexhall.example";
    NetworkService::sDefaultPort = 3984;
    registerAllComponentFactories();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = initialise();
    (void)initialised;
    NetworkService::instance()->receiveBytes(data, static_cast<int32_t>(size));
    // A partial frame left behind must not reach the next run.
    NetworkService::release();
    ClientApplication::instance()->clearDisplayActions();
    return 0;
}
