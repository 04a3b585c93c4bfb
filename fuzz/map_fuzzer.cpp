// Feeds arbitrary bytes to the reader of galaxy maps, as the map store and
// the authority's map message hand it, with the planets' and lanes' rule
// trees. It may fail or throw an Exception record; it must never crash or
// read outside the buffer.

#include "common/all/binarystream.h"
#include "common/all/corefactories.h"
#include "common/all/exception.h"
#include "common/messages/messagefactories.h"
#include "common/node/nodefactories.h"
#include "rules/property/map.h"
#include "rules/property/propertyfactories.h"
#include "unloggedruns.h"

#include <cstddef>
#include <cstdint>

namespace {

bool initialiseMapReading()
{
    discardErrorLogs();
    registerCoreFactories();
    registerMessageFactories();
    registerNodeFactories();
    registerPropertyFactories();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialised = initialiseMapReading();
    (void)initialised;
    BinaryStream stream;
    stream.setData(data, static_cast<int32_t>(size));
    Map map;
    try {
        if (map.reconstructComponentFromData(stream)) {
            BinaryStream written;
            map.clone()->convertComponentToData(written);
        }
    } catch (Exception* thrown) {
        delete thrown;
    }
    return 0;
}
