#include "rules/property/vxmapdb.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/db/storedrecordreader.h"

#include <limits>
#include <memory>

VXMapDB* VXMapDB::sInstance = nullptr;

VXMapDB& VXMapDB::instance()
{
    if (!sInstance)
        sInstance = new VXMapDB;
    return *sInstance;
}

void VXMapDB::destroyInstance()
{
    VXMapDB* store = sInstance;
    sInstance = nullptr;
    delete store;
}

namespace {

constexpr int32_t kLastMapID = std::numeric_limits<int32_t>::max();

} // namespace

// New ids continue after the highest indexed id above the first id.
VXMapDB::VXMapDB() : mRecords("mapIndex", "mapStorage")
{
    mRecords.open(dataPath("data/archetypes"));
    mNextID = mRecords.getRecords().counterAfterIndex(mNextID);
}

VXMapDB::~VXMapDB()
{
    mRecords.close();
}

Map* VXMapDB::getMap(int32_t mapID)
{
    if (Map* cached = mRecords.find(mapID))
        return cached;
    BinaryStream plain;
    if (!mRecords.fetchPlain(mapID, plain))
        return nullptr;
    std::unique_ptr<Map> map = readStoredComponent<Map>(plain, mapID);
    if (!map)
        return nullptr;
    // The record comes from outside: one that holds another map would be
    // cached under that map's id and handed out for the one asked, and the
    // next read of the other id would then find its id cached already, a
    // fatal error. It reads as missing.
    if (map->getID() != mapID) {
        logError("Couldn't read the stored record %d: it holds map %d", mapID, map->getID());
        return nullptr;
    }
    Map* read = map.release();
    addToCache(read);
    return read;
}

bool VXMapDB::getMapIDs(std::vector<int32_t>& mapIDs) const
{
    mRecords.getRecords().listIDs(mapIDs);
    return true;
}

void VXMapDB::addToCache(Map* map)
{
    hv_assert(map);
    // A refused map is deleted with the error, as the store owns it.
    std::unique_ptr<Map> owned(map);
    if (map->getID() == 0) {
        if (mNextID == kLastMapID)
            fatalError("No map id is left after %d", mNextID);
        map->setID(++mNextID);
    }
    const int32_t mapID = map->getID();
    if (!mRecords.insert(mapID, owned))
        fatalError("mapID: %d already in lookup Map!!", mapID);
}

bool VXMapDB::removeMap(int32_t mapID)
{
    return mRecords.erase(mapID);
}

bool VXMapDB::saveAll()
{
    return mRecords.save([this](int32_t id) { return getMap(id); });
}

int32_t VXMapDB::compressMap(const Map* map, BinaryStream& stream) const
{
    hv_assert(map);
    int32_t plainLength = 0;
    hv_assert_quoted(compressRecord(*map, stream, plainLength), "res == 0");
    return plainLength;
}

int32_t VXMapDB::getIndexHeader() const
{
    return mRecords.getRecords().getDataVersion();
}

void VXMapDB::setIndexHeader(int32_t indexHeader)
{
    mRecords.getRecords().setDataVersion(indexHeader);
}

bool VXMapDB::isIndexLoaded() const
{
    return mRecords.getRecords().isIndexLoaded();
}

int32_t VXMapDB::getCacheSize() const
{
    return static_cast<int32_t>(mRecords.getCache().size());
}
