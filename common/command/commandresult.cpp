/*
 * Keeps the result's return-value map allocated from construction on, so setters and getter can
 * dereference it unchecked.
 */
#include "common/command/commandresult.h"

#include "common/all/valuedata.h"

CommandResult::CommandResult() : mReturnValueMap(std::make_unique<ReturnValueMap>()) {}

CommandResult::~CommandResult() = default;

void CommandResult::setReturnValueMap(const ReturnValueMap& returnValues)
{
    // The old map is destroyed, so references from getReturnValueMap become invalid.
    mReturnValueMap = std::make_unique<ReturnValueMap>(returnValues);
}

void CommandResult::setReturnValue(int32_t key, const ValueData& value)
{
    mReturnValueMap->setValue(key, value);
}
