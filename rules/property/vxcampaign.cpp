/*
 * Saves and restores a campaign as one record and finds its scenarios by id. The reader takes the
 * fields in the order the writer puts them: id, enabled flag, three texts, the counted scenarios
 * as nested records, then the integers of later versions.
 */
#include "rules/property/vxcampaign.h"

#include "common/all/binarystream.h"
#include "common/all/persistentio.h"

VXCampaignScenario* VXCampaign::getScenario(int32_t id) const
{
    for (const std::unique_ptr<VXCampaignScenario>& scenario : mScenarios) {
        if (scenario->getID() == id)
            return scenario.get();
    }
    return nullptr;
}

BinaryStream& VXCampaign::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    stream.writeInt(mID);
    stream.writeInt(mEnabled ? 1 : 0);
    for (const std::string* text : {&mTitle, &mImageName, &mDescription})
        stream.writeString(*text);
    stream.writeCount(static_cast<int32_t>(mScenarios.size()));
    for (const std::unique_ptr<VXCampaignScenario>& scenario : mScenarios)
        writeComponent(stream, *scenario);
    stream.writeInt(mAccountKey);
    stream.writeInt(0);
    return endWriting(stream);
}

// Each field is overwritten as it is read, so a false return can leave the object half replaced.
// Old scenarios are dropped before new ones are added.
bool VXCampaign::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    int32_t enabled = 0;
    int32_t count = 0;
    if (!readHeader(stream, version) || !stream.readInt(mID) || !stream.readInt(enabled))
        return false;
    mEnabled = enabled != 0;
    for (std::string* text : {&mTitle, &mImageName, &mDescription}) {
        if (!stream.readString(*text))
            return false;
    }
    mScenarios.clear();
    if (!stream.readCount(count))
        return false;
    for (int32_t read = 0; read < count; ++read) {
        std::unique_ptr<VXCampaignScenario> scenario;
        if (!readKnownComponent(stream, scenario))
            return false;
        mScenarios.push_back(std::move(scenario));
    }
    // A version 1 record has nothing left here and leaves the account key unchanged. The spare
    // integer of version 3 is read only to move past it.
    int32_t spare = 0;
    if ((version > 1 && !stream.readInt(mAccountKey)) || (version > 2 && !stream.readInt(spare)))
        return false;
    return endReading(stream);
}
