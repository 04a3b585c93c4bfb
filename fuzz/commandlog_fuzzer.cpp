// Replays arbitrary bytes as a match command log into a fresh game of two
// seated players whose first turn has begun, as a log file edited by hand or
// cut short would be replayed, and then into a fresh match of the galaxy
// game on its map, whose record has words of its own. A line may be
// executed, refused or skipped; the replay must never crash or read outside
// the line.

#include "common/account/accountregistry.h"
#include "common/all/hverror.h"
#include "common/game/game.h"
#include "rules/game/vxgame.h"
#include "unloggedruns.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The match's parameters and its set-up, as the log of a match begins.
constexpr const char* kCommandLogPrologue = "playerCount\t2\n"
                                            "Player1 Order\t1\n"
                                            "Player2 Order\t2\n"
                                            "Player1 Account\t1\n"
                                            "Player2 Account\t2\n"
                                            "setup\t1\n";
// The galaxy game's set-up also needs its map.
constexpr const char* kGameRecordPrologue = "mapID\t10001\n";

// Most runs raise errors in the replayed game.
bool initialise()
{
    discardErrorLogs();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = initialise();
    (void)initialised;
    {
        Game game;
        game.replayCommandLog(kCommandLogPrologue);
        game.replayCommandLog(std::string(reinterpret_cast<const char*>(data), size));
    }
    {
        VXGame game;
        game.replayCommandLog(std::string(kGameRecordPrologue) + kCommandLogPrologue);
        game.replayCommandLog(std::string(reinterpret_cast<const char*>(data), size));
    }
    // Preference lines create accounts; every run starts without them.
    AccountRegistry::instance()->deleteAll();
    return 0;
}
