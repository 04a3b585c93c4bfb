#pragma once

#include "common/all/valuedata.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

class PropertySet;

// One notice for the user interface: a type number and its arguments in the
// order they were added. Platform types are numbered 2 to 125, game-layer
// types 20001 to 20080; type 0 is no action.
class DisplayAction
{
public:
    DisplayAction() = default;
    explicit DisplayAction(int32_t type) : mType(type) {}
    DisplayAction(const DisplayAction&) = delete;
    DisplayAction& operator=(const DisplayAction&) = delete;

    // A new action of the same type with copies of all arguments.
    DisplayAction* clone() const;
    bool isValid() const { return mType != 0; }

    int32_t getType() const { return mType; }
    void setType(int32_t type) { mType = type; }

    // Asserts that the index is in range.
    const ValueData& getArg(size_t index) const;
    bool hasArg(size_t index) const { return index < mArgs.size(); }
    size_t getNumArgs() const { return mArgs.size(); }

    // Appends a copy of the value. Only flags, integers, texts, integer and
    // text lists, property sets, instance ids, instance-id lists and
    // int-to-int maps travel as arguments; any other tag fails an assertion.
    void addArg(const ValueData& value);
    void addArg(const PropertySet& propertySet);
    void addArg(const std::string& text);
    void addArg(const char* text);
    void addArg(int32_t value);
    void addArg(bool value);
    void addArg(const InstanceID& instanceID);
    void addArg(const InstanceIDList& instanceIDs);
    void addArg(const IntegerList& values);
    void addArg(const StringList& texts);
    void addArg(const IntIntMap& map);

private:
    // Room taken at the first argument: most actions carry at most this many,
    // which then take one allocation together.
    static constexpr size_t kUsualArgs = 6;

    // A new argument, holding false, at the end: integers and flags are set
    // in place rather than copied.
    ValueData& appendArg();

    int32_t mType = 0;
    std::vector<ValueData> mArgs;
};

// A queue of display actions, oldest first; the queue owns its actions. A
// deque takes its room in blocks of many actions rather than one allocation
// for each.
using DisplayActionList = std::deque<DisplayAction*>;
