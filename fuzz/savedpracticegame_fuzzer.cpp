// Feeds arbitrary bytes to the loader of saved practice games, whole and cut
// short at a point the input picks. A file that fails must leave no game
// behind and change no local account; the loader must never crash, throw or
// read outside its bytes. A file that loads is a running game, stopped again.

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "rules/controller/savedpracticegame.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/state/allcomponentfactories.h"
#include "unloggedruns.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool initialiseLoader()
{
    discardErrorLogs();
    registerAllComponentFactories();
    AccountRegistry::instance()->findOrCreate(VXMainController::kHumanAccountID)->setName("unchanged");
    return true;
}

void loadOnce(const uint8_t* data, int32_t size)
{
    std::string failure;
    VXMainController* game = SavedPracticeGame::load(data, size, failure);
    if (!game) {
        if (failure.empty()
            || AccountRegistry::instance()->find(VXMainController::kHumanAccountID)->getName() != "unchanged")
            std::abort();
        return;
    }
    game->stop();
    AccountRegistry::instance()->findOrCreate(VXMainController::kHumanAccountID)->setName("unchanged");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = initialiseLoader();
    (void)initialised;
    if (size == 0 || size > (1 << 20))
        return 0;
    const int32_t length = static_cast<int32_t>(size - 1);
    loadOnce(data + 1, length);
    // The first byte picks where a second read cuts the rest short.
    if (length > 0)
        loadOnce(data + 1, data[0] % length);
    ClientApplication::instance()->clearDisplayActions();
    return 0;
}
