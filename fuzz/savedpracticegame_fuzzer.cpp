// Feeds arbitrary bytes to the loader of saved practice games, whole and cut
// short at a point the input picks; an odd first byte puts nine sound fields
// before them, so that the bytes reach the match's reader. A file that fails must leave no game
// behind and change no local account; the loader must never crash, throw or
// read outside its bytes. A file that loads is a running game whose star
// systems lie within the map's bounds and whose lanes are no longer than a
// galaxy's longest, stopped again.

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/binarystream.h"
#include "common/client/clientapplication.h"
#include "common/networking/networkservice.h"
#include "rules/controller/savedpracticegame.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxcard.h"
#include "rules/property/map.h"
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
    // The loader posts the game's display actions through the client.
    NetworkService::sDefaultHost = "play.vexhall.example";
    NetworkService::sDefaultPort = 3984;
    AccountRegistry::instance()->findOrCreate(VXMainController::kHumanAccountID)->setName("unchanged");
    return true;
}

// Whether every board position and lane distance is one the galaxy building
// can make.
bool withinMapBounds(const Game& game)
{
    bool within = true;
    game.forEachPlayElement([&within](PlayElement* element) {
        const auto* card = dynamic_cast<const VXCard*>(element);
        if (!card)
            return;
        const int32_t x = card->getIntegerProperty(4090);
        const int32_t y = card->getIntegerProperty(4091);
        if (x < Map::boardX(-Map::kMaxMapExtent) || x > Map::boardX(Map::kMaxMapExtent)
            || y < Map::boardY(-Map::kMaxMapExtent) || y > Map::boardY(Map::kMaxMapExtent))
            within = false;
        if (card->getArchetypeID() == 100000023 && card->getIntegerProperty(VXCard::kDistanceKey) > Map::longestLane())
            within = false;
    });
    return within;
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
    if (!withinMapBounds(*game))
        std::abort();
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
    BinaryStream stream;
    if (data[0] & 1) {
        SavedPracticeGame fields;
        fields.mAIPID = VXMainController::kComputerPlayerID;
        fields.mPlayerName = "fuzzed";
        fields.writeFields(stream);
    }
    stream.writeBytes(data + 1, static_cast<int32_t>(size - 1));
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    loadOnce(bytes, length);
    // The first byte also picks where a second read cuts them short.
    if (length > 0)
        loadOnce(bytes, (data[0] >> 1) % length);
    ClientApplication::instance()->clearDisplayActions();
    return 0;
}
