// Feeds arbitrary bytes to the deck-text imports of the platform's and the
// game's decks, as a player's edited file.
// The import may take or skip any line; it must never crash or read outside
// what it has read.

#include "common/all/hverror.h"
#include "common/property/deck.h"
#include "rules/property/vxdeck.h"
#include "unloggedruns.h"

#include <QDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        discardErrorLogs();
        return QDir::tempPath().toStdString() + "/vexhall_decktext_fuzz.txt";
    }();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    Deck deck;
    deck.importText(path, nullptr);
    VXDeck gameDeck;
    gameDeck.importText(path, nullptr);
    return 0;
}
