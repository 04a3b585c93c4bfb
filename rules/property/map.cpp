#include "rules/property/map.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/streamelements.h"

#include <algorithm>

void Map::addPlanet(int32_t key, std::unique_ptr<MapPlanet> planet)
{
    mPlanets[key] = std::move(planet);
}

MapPlanet* Map::getPlanet(int32_t key) const
{
    const auto found = mPlanets.find(key);
    return found == mPlanets.end() ? nullptr : found->second.get();
}

void Map::addGateway(std::unique_ptr<MapGateway> gateway)
{
    mGateways.push_back(std::move(gateway));
}

MapGateway* Map::getGateway(int32_t id) const
{
    for (const auto& gateway : mGateways) {
        if (gateway && gateway->getID() == id)
            return gateway.get();
    }
    return nullptr;
}

std::unique_ptr<Map> Map::clone() const
{
    auto copy = std::make_unique<Map>();
    copy->mID = mID;
    copy->mName = mName;
    copy->mImage = mImage;
    copy->mText = mText;
    copy->mFlavor = mFlavor;
    for (const auto& [key, planet] : mPlanets)
        copy->addPlanet(key, planet ? planet->clone() : nullptr);
    for (const auto& gateway : mGateways)
        copy->addGateway(gateway ? gateway->clone() : nullptr);
    copy->mActions = mActions;
    copy->mTutorialMap = mTutorialMap;
    copy->mPlayers = mPlayers;
    copy->mStatus = mStatus;
    copy->mRulesArchetypeID = mRulesArchetypeID;
    return copy;
}

// Planets and gateways without an object are left out of the archive, whose
// counts would otherwise not match what follows.
BinaryStream& Map::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mID);
    stream.writeString(mName);
    stream.writeString(mImage);
    stream.writeString(mText);
    stream.writeCount(static_cast<int32_t>(
        std::count_if(mPlanets.begin(), mPlanets.end(), [](const auto& entry) { return entry.second != nullptr; })));
    for (const auto& [key, planet] : mPlanets) {
        if (!planet)
            continue;
        stream.writeInt(key);
        writeComponent(stream, *planet);
    }
    stream.writeCount(static_cast<int32_t>(
        std::count_if(mGateways.begin(), mGateways.end(), [](const auto& gateway) { return gateway != nullptr; })));
    for (const auto& gateway : mGateways) {
        if (gateway)
            writeComponent(stream, *gateway);
    }
    writeElement(stream, mActions);
    stream.writeFlag(mTutorialMap);
    stream.writeInt(mPlayers);
    stream.writeString(mFlavor);
    stream.writeInt(mRulesArchetypeID);
    stream.writeInt(mStatus);
    return endWriting(stream);
}

// Version 1 ends with the action list; versions 2 to 6 add the tutorial flag,
// the players, the flavour text, the rules archetype and the status in turn.
bool Map::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    if (!readHeader(stream, version))
        return false;
    mPlanets.clear();
    mGateways.clear();
    mActions.clear();
    // The action list is checked like every other part: a cut list passed
    // over would report a failed read as success and leave the rest of the
    // stream unread or misread.
    hv_require_read(stream.readInt(mID) && stream.readString(mName) && stream.readString(mImage)
                    && stream.readString(mText) && readPlanets(stream) && readGateways(stream)
                    && readElement(stream, mActions));
    if (version > 1)
        hv_require_read(stream.readFlag(mTutorialMap));
    if (version > 2)
        hv_require_read(stream.readInt(mPlayers));
    if (version > 3)
        hv_require_read(stream.readString(mFlavor));
    if (version > 4)
        hv_require_read(stream.readInt(mRulesArchetypeID));
    if (version > 5)
        hv_require_read(stream.readInt(mStatus));
    // The board draws two items a waypoint: a map whose lanes could hold more
    // waypoints together than one lane across the whole board is none a
    // player can be shown.
    const int64_t waypoints = mostLaneWaypoints();
    if (waypoints > longestLane()) {
        logError("Refused the map %d \"%s\": its lanes could hold %lld waypoints, more than %d", mID,
                 mName.c_str(), static_cast<long long>(waypoints), longestLane());
        return false;
    }
    return endReading(stream);
}

// An entry of a class the factory does not know, or of a class other than a
// planet, fails the read.
bool Map::readPlanets(BinaryStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        int32_t key = 0;
        std::unique_ptr<MapPlanet> planet;
        if (!stream.readInt(key) || !readKnownComponent(stream, planet))
            return false;
        addPlanet(key, std::move(planet));
    }
    return true;
}

bool Map::readGateways(BinaryStream& stream)
{
    int32_t count = 0;
    if (!stream.readCount(count))
        return false;
    for (int32_t i = 0; i < count; ++i) {
        std::unique_ptr<MapGateway> gateway;
        if (!readKnownComponent(stream, gateway))
            return false;
        addGateway(std::move(gateway));
    }
    return true;
}
