// Feeds arbitrary bytes to the campaign list as its file "data/campaign.dat"
// and loads it into a fresh tree. A damaged record must end the load with
// false; the reader must never crash, throw or read outside its bytes.

#include "common/all/corefactories.h"
#include "common/all/datadirectory.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxcampaigntree.h"
#include "unloggedruns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QTemporaryDir* initialiseCampaignFile()
{
    discardErrorLogs();
    registerCoreFactories();
    registerPropertyFactories();
    auto* directory = new QTemporaryDir;
    QDir(directory->path()).mkpath("data");
    setDataDirectory(directory->path().toStdString() + "/");
    return directory;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir* directory = initialiseCampaignFile();
    QFile file(directory->filePath("data/campaign.dat"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
    file.close();
    VXCampaignTree tree;
    if (tree.load()) {
        for (const auto& campaign : tree.getCampaigns())
            tree.getScenario(campaign->getID(), 1);
    }
    return 0;
}
