// Writes the bundled font store: one object per entry of the text engine's
// font table, named as the table names it and holding the DejaVu face that
// stands for it (data/README.md lists them).
//
//   vexhall_makefontstore <store directory> <directory of the DejaVu faces>

#include "common/db/odb.h"
#include "common/kernel/hvfonttable.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The face of each font id, in the order of the table.
constexpr const char* kFaces[kFontCount] = {
    "DejaVuSans.ttf",                 // Invalid
    "DejaVuSans.ttf",                 // vera
    "DejaVuSans-Bold.ttf",            // verabd
    "DejaVuSans-BoldOblique.ttf",     // verabi
    "DejaVuSans-Oblique.ttf",         // verait
    "DejaVuSansMono.ttf",             // veramo
    "DejaVuSansMono-Bold.ttf",        // veramobd
    "DejaVuSansMono-BoldOblique.ttf", // veramobi
    "DejaVuSansMono-Oblique.ttf",     // veramoit
    "DejaVuSerif.ttf",                // verase
    "DejaVuSerif-Bold.ttf",           // verasebd
    "DejaVuSerifCondensed.ttf",       // fenw-fuc
    "DejaVuSerifCondensed-Bold.ttf",  // fenw-gbe
    "DejaVuSerifCondensed-Italic.ttf", // fenw-gce
    "DejaVuSerifCondensed-BoldItalic.ttf", // fenw-mab
    "DejaVuSerif.ttf",                // fenwrg__
    "DejaVuSerifCondensed.ttf",       // fenwrgcn
    "DejaVuSans.ttf",                 // fenwsymbols
    "DejaVuSerif-Bold.ttf",           // fenwb___
    "DejaVuSerif-Italic.ttf",         // fenw-cmt
    "DejaVuSansCondensed.ttf",        // fenw-con
    "DejaVuSerif-BoldItalic.ttf",     // inkrune_titles
    "DejaVuSansCondensed-Bold.ttf",   // inkrune_keywords_numbers
    "DejaVuSerifCondensed-Bold.ttf",  // hvp_vornsmallcap
};

bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <store directory> <font directory>\n", argv[0]);
        return 2;
    }
    const std::string fontDirectory = argv[2];
    ODBHandle* store = odb_create(argv[1]);
    if (!store) {
        std::fprintf(stderr, "Cannot create the font store %s\n", argv[1]);
        return 1;
    }
    bool written = true;
    for (int fontId = 0; fontId < kFontCount && written; ++fontId) {
        std::vector<uint8_t> bytes;
        const std::string path = fontDirectory + "/" + kFaces[fontId];
        if (!readFile(path, bytes)) {
            std::fprintf(stderr, "Cannot read the face %s\n", path.c_str());
            written = false;
            break;
        }
        const int32_t id = odb_add_name(store, fontName(fontId));
        written = odb_put(store, bytes.data(), static_cast<int32_t>(bytes.size()), id);
    }
    const bool closed = odb_close(store, true);
    return written && closed ? 0 : 1;
}
