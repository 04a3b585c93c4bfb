#include "testsupport/processstateguard.h"

#include "common/account/accountregistry.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/networkservice.h"
#include "common/all/animationpace.h"
#include "common/all/clock.h"
#include "common/all/datadirectory.h"
#include "common/all/deckbuilderutilities.h"
#include "common/all/hverror.h"
#include "common/all/picturecheck.h"
#include "common/messages/messagedb.h"
#include "common/property/actiondb.h"
#include "common/property/archetypedb.h"
#include "common/property/collectiondb.h"
#include "common/property/deckdb.h"
#include "common/property/rulesetdb.h"
#include "rules/all/enumnames.h"
#include "rules/property/vxmapdb.h"
#ifdef VEXHALL_TEST_WIDGETS
#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvsoundservice.h"
#endif

#include <QDir>
#include <QtGlobal>

bool ProcessStateGuard::sKeepRegistrations = false;

void ProcessStateGuard::keepRegistrations()
{
    sKeepRegistrations = true;
}

void ProcessStateGuard::OnTestStart(const ::testing::TestInfo&)
{
    // OpenAL picks its driver once a process, at its first use, from this
    // variable: every test's sound plays on the null output, whatever sound
    // device the machine has and whichever test was the first to use one.
    qputenv("ALSOFT_DRIVERS", "null");
    mRegistrations.emplace(ComponentFactory::instance());
    mDataDirectory = getDataDirectory();
    sKeepRegistrations = false;
    mWorkingDirectory = QDir::currentPath();
    mLogDirectory = logDirectory();
    mScratch = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(mScratch->path());
    setLogDirectory(mScratch->path().toStdString());
}

void ProcessStateGuard::OnTestEnd(const ::testing::TestInfo&)
{
    destroyStores();
    setLogDirectory(mLogDirectory);
    QDir::setCurrent(mWorkingDirectory);
    mScratch.reset();
    Clock::useSystemTime();
    AnimationPace::setFactor(1.0);
    NetworkService::forgetServerPortPreference();
    setPictureCheck({});
    if (getDataDirectory() != mDataDirectory)
        setDataDirectory(mDataDirectory.value_or(std::string()));
    if (!sKeepRegistrations)
        ComponentFactory::instance() = *mRegistrations;
    mRegistrations.reset();
}

void ProcessStateGuard::destroyStores()
{
    ArchetypeDB::destroyInstance();
    ActionDB::destroyInstance();
    RuleSetDB::destroyInstance();
    MessageDB::destroyInstance();
    DeckDB::destroyInstance();
    CollectionDB::destroyInstance();
    DeckBuilderUtilities::destroyInstance();
    AccountRegistry::destroyInstance();
    LobbyService::destroyInstance();
    VXMapDB::destroyInstance();
    clearEnumNameTables();
#ifdef VEXHALL_TEST_WIDGETS
    // A service left behind keeps the sound store of the test that made it.
    HVSoundService::deleteInstance();
    // Nor the desktop a test stood in for.
    HVLaunchService::deleteInstance();
#endif
}
