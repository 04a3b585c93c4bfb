// Feeds arbitrary bytes to the wave reader of the sound service, as one
// object of the sound store: scrambled the way the store keeps it, read from
// a file positioned at the object. It may refuse the sound; it must never
// crash, read past the object or allocate more than the object holds.

#include "common/db/odb.h"
#include "common/kernel/hvwavereader.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

bool silenceWarnings()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool silenced = silenceWarnings();
    (void)silenced;
    // The object lies between two bytes of other objects.
    std::vector<uint8_t> stored(size + 2, 0xA5);
    std::copy(data, data + size, stored.begin() + 1);
    odb_scramble(stored.data() + 1, static_cast<int32_t>(size));
    std::FILE* file = fmemopen(stored.data(), stored.size(), "rb");
    if (!file)
        return 0;
    std::fseek(file, 1, SEEK_SET);
    HVWaveReader reader;
    reader.read(file, static_cast<int32_t>(size));
    std::fclose(file);
    return 0;
}
