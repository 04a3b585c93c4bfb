#pragma once

#include "commandfixture.h"

#include "common/rules/returnvaluemap.h"

#include <cstdint>
#include <memory>
#include <set>

// Commands that push a state, built in the command fixture's environment;
// their maps are taken as the response-handling state takes them.
class FlowCommandTest : public CommandTest
{
protected:
    static constexpr int32_t kHighestReturnKey = 60;

    // The command's map, owned by the caller from then on.
    static std::unique_ptr<ReturnValueMap> takeMap(CommandObject& command)
    {
        return std::unique_ptr<ReturnValueMap>(command.takeReturnValueMap());
    }

    static std::set<int32_t> keysOf(const ReturnValueMap& map)
    {
        std::set<int32_t> keys;
        for (int32_t key = 1; key <= kHighestReturnKey; ++key) {
            if (map.hasKey(key))
                keys.insert(key);
        }
        return keys;
    }

    // Node parameters as a rule node holds them.
    static void setNodeValue(IntValueMap& nodeKeys, int32_t key, const ValueData& value)
    {
        nodeKeys[key] = std::make_unique<ValueData>(value);
    }
};
