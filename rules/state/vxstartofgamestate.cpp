#include "rules/state/vxstartofgamestate.h"

#include "common/all/hverror.h"
#include "common/all/streamelements.h"

void VXStartOfGameState::writePhaseFields(BinaryStream& stream) const
{
    writeElement(stream, mDecksSelected);
}

void VXStartOfGameState::readPhaseFields(BinaryStream& stream, int32_t version)
{
    mDecksSelected.clear();
    hv_require_read(readElement(stream, mDecksSelected));
}
