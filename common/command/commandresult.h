#pragma once

#include "common/command/commandobjectlist.h"
#include "common/rules/returnvaluemap.h"

#include <cstdint>
#include <memory>

class ValueData;

// What a running command leaves for whoever runs it: commands that replace
// the ones still waiting, or commands that run next, ahead of them, and a
// copy of the return values on top of the state machine for the command to
// read. The record owns none of the commands it lists: they pass to the
// runner.
class CommandResult
{
public:
    CommandResult();
    CommandResult(const CommandResult&) = delete;
    CommandResult& operator=(const CommandResult&) = delete;
    ~CommandResult();

    // When not empty after the command ran, these take the place of every
    // command still waiting; the follow-up commands are then ignored.
    void addReplacementCommand(CommandObject* command) { mReplacementCommands.push_back(command); }
    const CommandObjectList& getReplacementCommands() const { return mReplacementCommands; }
    void clearReplacementCommands() { mReplacementCommands.clear(); }
    void addFollowUpCommand(CommandObject* command) { mFollowUpCommands.push_back(command); }
    const CommandObjectList& getFollowUpCommands() const { return mFollowUpCommands; }
    void clearFollowUpCommands() { mFollowUpCommands.clear(); }

    // Replaces the return values by a copy of the map.
    void setReturnValueMap(const ReturnValueMap& returnValues);
    void setReturnValue(int32_t key, const ValueData& value);
    const ReturnValueMap& getReturnValueMap() const { return *mReturnValueMap; }

private:
    CommandObjectList mReplacementCommands;
    CommandObjectList mFollowUpCommands;
    std::unique_ptr<ReturnValueMap> mReturnValueMap;
};
