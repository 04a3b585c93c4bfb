#include "common/kernel/hvsoundservice.h"

HVSoundService* HVSoundService::sInstance = nullptr;

namespace {

const char* const kPlatformSoundNames[] = {
    "",         "page_flip",     "card_pickup",   "card_drop",      "shuffle", "button_click",
    "screen_change", "single_token", "multiple_token", "waiting", "launch",  "reconcile",
};

} // namespace

HVSoundService* HVSoundService::instance()
{
    if (!sInstance)
        adoptInstance(new HVSoundService);
    return sInstance;
}

void HVSoundService::adoptInstance(HVSoundService* service)
{
    sInstance = service;
    service->initialize();
}

void HVSoundService::deleteInstance()
{
    delete sInstance;
    sInstance = nullptr;
}

HVSoundService::~HVSoundService()
{
    mSoundTable.clear();
    if (sInstance == this)
        sInstance = nullptr;
}

void HVSoundService::initialize()
{
    fillSoundTable();
}

void HVSoundService::fillSoundTable()
{
    for (int id = kNoSound; id <= kReconcile; ++id)
        mSoundTable[id] = SoundEntry{id, kPlatformSoundNames[id]};
}

void HVSoundService::playSound(int soundID)
{
    playSound(soundID, false);
}

void HVSoundService::playSound(int soundID, bool oneOff)
{
    // Without sound output every request is refused.
}
