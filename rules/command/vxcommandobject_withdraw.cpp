#include "rules/command/vxcommandobject_withdraw.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "rules/command/targetkeyword.h"

namespace {

// A ship with it cannot withdraw, so nothing is announced.
constexpr int32_t kPreventWithdrawKeyword = 20108;

} // namespace

VXCommandObject_Withdraw::VXCommandObject_Withdraw()
{
    mCommandTypeName = "VXCommandObject_Withdraw";
}

VXCommandObject_Withdraw::VXCommandObject_Withdraw(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_Withdraw";
    if (!targetHasKeyword(environment, kPreventWithdrawKeyword)) {
        mEmittedPreEvent = 20108;
        mEmittedEvent = 20109;
    }
}

BinaryStream& VXCommandObject_Withdraw::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_Withdraw::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}
