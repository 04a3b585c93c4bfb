#include "client/kernel/vxsoundservice.h"

HVSoundService* VXSoundService::instance()
{
    HVSoundService* existing = existingInstance();
    if (!existing) {
        adoptInstance(new VXSoundService);
        return existingInstance();
    }
    if (!qobject_cast<VXSoundService*>(existing))
        qWarning("Initialized HVSoundservice first");
    return existing;
}
