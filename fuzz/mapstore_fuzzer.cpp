// Feeds arbitrary bytes to the map store as its two files: the first byte
// gives the length of the index record "mapIndex", the bytes after it up to
// that length are the index and the rest the storage record "mapStorage".
// A fresh store lists and reads every indexed map. A damaged record must read
// as missing; the store must never crash, throw or read outside its bytes.

#include "common/all/datadirectory.h"
#include "common/all/corefactories.h"
#include "common/messages/messagefactories.h"
#include "common/node/nodefactories.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxmapdb.h"
#include "unloggedruns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

QTemporaryDir* initialiseMapStore()
{
    discardErrorLogs();
    registerCoreFactories();
    registerMessageFactories();
    registerNodeFactories();
    registerPropertyFactories();
    auto* directory = new QTemporaryDir;
    QDir(directory->path()).mkpath("data/archetypes");
    setDataDirectory(directory->path().toStdString() + "/");
    return directory;
}

void writeRecordFile(const QTemporaryDir& directory, const char* name, const uint8_t* bytes, size_t size)
{
    QFile file(directory.filePath(QString("data/archetypes/") + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir* directory = initialiseMapStore();
    if (size == 0)
        return 0;
    const size_t indexLength = data[0] < size - 1 ? data[0] : size - 1;
    writeRecordFile(*directory, "mapIndex.dat", data + 1, indexLength);
    writeRecordFile(*directory, "mapStorage.dat", data + 1 + indexLength, size - 1 - indexLength);
    std::vector<int32_t> mapIDs;
    VXMapDB::instance().getMapIDs(mapIDs);
    for (int32_t mapID : mapIDs)
        VXMapDB::instance().getMap(mapID);
    VXMapDB::destroyInstance();
    return 0;
}
