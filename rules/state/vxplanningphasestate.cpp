#include "rules/state/vxplanningphasestate.h"

#include "common/all/hverror.h"
#include "common/all/streamelements.h"

void VXPlanningPhaseState::writePhaseFields(BinaryStream& stream) const
{
    writeElement(stream, mClientSynched);
}

void VXPlanningPhaseState::readPhaseFields(BinaryStream& stream, int32_t version)
{
    mClientSynched.clear();
    if (version > 2)
        hv_require_read(readElement(stream, mClientSynched));
}
