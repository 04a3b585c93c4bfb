/*
 * Loads and saves the whole list of campaigns as one file and looks up campaigns and their
 * scenarios by id. Loading reads the file into memory, then parses a count and that many records.
 * Saving builds the same layout in memory first, so all records are serialized before the disk is
 * touched. Lookups walk the list in order.
 */
#include "rules/property/vxcampaigntree.h"

#include "common/all/binarystream.h"
#include "common/all/datadirectory.h"
#include "common/all/hverror.h"
#include "common/all/persistentio.h"
#include "common/all/wholefile.h"
#include "common/db/storedrecordreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

std::string VXCampaignTree::filePath()
{
    return dataPath("data/campaign.dat");
}

namespace {

QString campaignPath()
{
    return QString::fromStdString(VXCampaignTree::filePath());
}

} // namespace

bool VXCampaignTree::load()
{
    QFile file(campaignPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // readAll does not report an error through its result, so a size that differs from the file's
    // is taken as a failed read.
    const QByteArray bytes = file.readAll();
    if (bytes.size() != file.size())
        return false;
    BinaryStream stream;
    stream.setData(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<int32_t>(bytes.size()));
    int32_t count = 0;
    if (!stream.readCount(count))
        return false;
    // Records go behind the campaigns already held, so after a second load a lookup still finds
    // the earlier copy of an id. A count of 0 succeeds and adds nothing.
    for (int32_t read = 0; read < count; ++read) {
        std::unique_ptr<VXCampaign> campaign;
        if (!runRecordReader(read, [&] { return readKnownComponent(stream, campaign); }))
            return false;
        mCampaigns.push_back(std::move(campaign));
    }
    return true;
}

bool VXCampaignTree::save() const
{
    BinaryStream stream;
    stream.writeCount(static_cast<int32_t>(mCampaigns.size()));
    for (const std::unique_ptr<VXCampaign>& campaign : mCampaigns)
        writeComponent(stream, *campaign);
    const uint8_t* bytes = nullptr;
    int32_t length = 0;
    stream.getData(bytes, length);
    const QString path = campaignPath();
    // Creates the folder, with its parents, when it does not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    std::string reason;
    if (!writeWholeFile(path.toStdString(), {reinterpret_cast<const char*>(bytes), static_cast<size_t>(length)},
                        reason)) {
        logError("Couldn't save the campaigns to %s: %s", path.toLocal8Bit().constData(), reason.c_str());
        return false;
    }
    return true;
}

VXCampaign* VXCampaignTree::getCampaign(int32_t id) const
{
    for (const std::unique_ptr<VXCampaign>& campaign : mCampaigns) {
        if (campaign->getID() == id)
            return campaign.get();
    }
    return nullptr;
}

VXCampaignScenario* VXCampaignTree::getScenario(int32_t campaignID, int32_t scenarioID) const
{
    const VXCampaign* campaign = getCampaign(campaignID);
    return campaign ? campaign->getScenario(scenarioID) : nullptr;
}
