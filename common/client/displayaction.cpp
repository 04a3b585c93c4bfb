/*
 * Builds the argument list of a notice and hands it out by index. Every addArg overload ends in
 * one of two paths: integers and flags are set in place through appendArg, while the other kinds
 * are wrapped in a ValueData and pass the type check of the ValueData overload. Both paths take
 * room for kUsualArgs before the first argument, so a seventh argument is the first that can make
 * the vector move its elements.
 */
#include "common/client/displayaction.h"

#include "common/all/hverror.h"
#include "common/all/propertyset.h"

namespace {

bool isArgumentType(int32_t typeID)
{
    switch (typeID) {
    case kBooleanTypeID:
    case kIntegerTypeID:
    case kStringTypeID:
    case kIntegerListTypeID:
    case kStringListTypeID:
    case kPropertySetTypeID:
    case kInstanceIDTypeID:
    case kInstanceIDListTypeID:
    case kIntIntMapTypeID:
        return true;
    default:
        return false;
    }
}

} // namespace

// The caller owns the new action; its arguments pass the type check again on the way in.
DisplayAction* DisplayAction::clone() const
{
    auto* copy = new DisplayAction(mType);
    for (const ValueData& arg : mArgs)
        copy->addArg(arg);
    return copy;
}

const ValueData& DisplayAction::getArg(size_t index) const
{
    hv_assert(index < mArgs.size());
    return mArgs[index];
}

void DisplayAction::addArg(const ValueData& value)
{
    if (!isArgumentType(value.getType()))
        hv_assert(!"Invalid type passed to DisplayAction::addArg(): ");
    if (mArgs.empty())
        mArgs.reserve(kUsualArgs);
    mArgs.emplace_back(value);
}

// The returned reference holds only until the next append, which may move the arguments.
ValueData& DisplayAction::appendArg()
{
    if (mArgs.empty())
        mArgs.reserve(kUsualArgs);
    return mArgs.emplace_back();
}

void DisplayAction::addArg(const PropertySet& propertySet)
{
    ValueData value;
    value.setPropertySet(&propertySet);
    addArg(value);
}

void DisplayAction::addArg(const std::string& text)
{
    ValueData value;
    value.setString(text);
    addArg(value);
}

// The text must not be null; naming std::string picks the string overload instead of calling this
// one again.
void DisplayAction::addArg(const char* text)
{
    addArg(std::string(text));
}

void DisplayAction::addArg(int32_t integer)
{
    appendArg().setInteger(integer);
}

void DisplayAction::addArg(bool flag)
{
    appendArg().setBoolean(flag);
}

void DisplayAction::addArg(const InstanceID& instanceID)
{
    ValueData value;
    value.setInstanceID(instanceID);
    addArg(value);
}

void DisplayAction::addArg(const InstanceIDList& instanceIDs)
{
    ValueData value;
    value.setInstanceIDList(instanceIDs);
    addArg(value);
}

void DisplayAction::addArg(const IntegerList& values)
{
    ValueData value;
    value.ensureIntegerList();
    value.getValueAsIntegerList() = values;
    addArg(value);
}

void DisplayAction::addArg(const StringList& texts)
{
    ValueData value;
    value.ensureStringList();
    value.getValueAsStringList() = texts;
    addArg(value);
}

void DisplayAction::addArg(const IntIntMap& map)
{
    ValueData value;
    value.ensureIntIntMap();
    value.getValueAsIntIntMap() = map;
    addArg(value);
}
