// Feeds arbitrary bytes to a tutorial script's store as its two files: the
// first byte gives the length of the index record "ScriptIndex", the bytes
// after it up to that length are the index and the rest the storage record
// "ScriptStorage". A fresh store reads the index with its settings and
// decks, then every indexed rule set. Damaged objects and records must read
// as missing; the store must never crash, throw or read outside its bytes.

#include "common/all/corefactories.h"
#include "common/all/datadirectory.h"
#include "common/messages/messagefactories.h"
#include "common/node/nodefactories.h"
#include "common/property/recordfactories.h"
#include "rules/property/propertyfactories.h"
#include "rules/property/vxtutorialdb.h"
#include "unloggedruns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

QTemporaryDir* initialiseTutorialStore()
{
    discardErrorLogs();
    registerCoreFactories();
    registerMessageFactories();
    registerNodeFactories();
    registerRecordFactories();
    registerPropertyFactories();
    auto* directory = new QTemporaryDir;
    QDir(directory->path()).mkpath("data/tutorial");
    setDataDirectory(directory->path().toStdString() + "/");
    return directory;
}

void writeScriptFile(const QTemporaryDir& directory, const char* name, const uint8_t* bytes, size_t size)
{
    QFile file(directory.filePath(QString("data/tutorial/") + name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(reinterpret_cast<const char*>(bytes), static_cast<qint64>(size)) != static_cast<qint64>(size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir* directory = initialiseTutorialStore();
    if (size == 0)
        return 0;
    const size_t indexLength = data[0] < size - 1 ? data[0] : size - 1;
    writeScriptFile(*directory, "ScriptIndex.dat", data + 1, indexLength);
    writeScriptFile(*directory, "ScriptStorage.dat", data + 1 + indexLength, size - 1 - indexLength);
    VXTutorialDB store;
    store.setName("Script");
    std::vector<int32_t> ruleSetIDs;
    store.getRuleSetIDs(ruleSetIDs);
    for (int32_t ruleSetID : ruleSetIDs)
        store.getRuleSet(ruleSetID);
    return 0;
}
