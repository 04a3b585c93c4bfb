/*
 * Opens an information box from a single value, a map with integer keys. The helpers read one
 * entry each and differ in how they treat an entry of the wrong type. doCommand collects position,
 * texts and option through them, queues the box as a display action and then gives the same value
 * to the game as an info box message. In a stream the map is stored whole after the base command's
 * data.
 */
#include "rules/command/vxcommandobject_infobox.h"

#include "common/all/binarystream.h"
#include "common/all/hverror.h"
#include "common/client/displayaction.h"
#include "common/messages/message.h"
#include "rules/game/vxgame.h"

#include <string>

namespace {

// Returns null for a missing key, which the helpers below turn into 0 or an empty string. The
// entry still belongs to the map, so the pointer must not outlive it.
const ValueData* entryOf(const ValueData& map, int32_t key)
{
    const IntValueMap& entries = map.getValueAsIntValueMap();
    const auto found = entries.find(key);
    return found != entries.end() ? found->second.get() : nullptr;
}

// The position keys: an entry of another type stops with the value's assertion.
int32_t integerEntry(const ValueData& map, int32_t key)
{
    const ValueData* entry = entryOf(map, key);
    return entry ? entry->getValueAsInteger() : 0;
}

// Key 6 is an option number: an entry of another type is ignored.
int32_t optionalIntegerEntry(const ValueData& map, int32_t key)
{
    const ValueData* entry = entryOf(map, key);
    return entry && entry->isIntegerValue() ? entry->getValueAsInteger() : 0;
}

// An entry of another type counts as missing, so a number under a text key gives an empty string
// rather than an assertion.
std::string stringEntry(const ValueData& map, int32_t key)
{
    const ValueData* entry = entryOf(map, key);
    return entry && entry->isStringValue() ? entry->getValueAsString() : std::string();
}

// A text, a message id of the store or a message.
std::string textEntry(const ValueData& map, int32_t key)
{
    const ValueData* entry = entryOf(map, key);
    if (!entry)
        return {};
    // An integer is taken as a message id and turned into that message's text, so a number here
    // never appears as digits of its own accord.
    if (entry->isIntegerValue()) {
        Message message;
        message.setMessageID(entry->getValueAsInteger());
        return message.getText();
    }
    if (entry->isMessageValue())
        return entry->getValueAsMessage().getText();
    return entry->isStringValue() ? entry->getValueAsString() : std::string();
}

} // namespace

VXCommandObject_InfoBox::VXCommandObject_InfoBox()
{
    mCommandTypeName = "VXCommandObject_InfoBox";
}

VXCommandObject_InfoBox::VXCommandObject_InfoBox(EvaluationEnvironment* environment) : CommandObject(environment)
{
    mCommandTypeName = "VXCommandObject_InfoBox";
}

void VXCommandObject_InfoBox::setValue(const ValueData& value)
{
    mValue.copyFrom(value);
}

BinaryStream& VXCommandObject_InfoBox::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    CommandObject::convertComponentToData(stream);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool VXCommandObject_InfoBox::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(CommandObject::reconstructComponentFromData(stream));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    hv_require_read(endReading(stream));
    return true;
}

bool VXCommandObject_InfoBox::doCommand(CommandResult& result)
{
    mEnvironment.trace("VXCommandObject_InfoBox::doCommand ");
    // The helpers read the value as a map without checking, so its type is settled before the
    // first of them is called.
    hv_assert(this->mValue.isIntValueMapValue());
    // The coordinates are read even when a place is given, so an entry of a wrong type under key 0
    // or 1 stops the command in either case.
    const int32_t x = integerEntry(mValue, 0);
    const int32_t y = integerEntry(mValue, 1);
    std::string place = stringEntry(mValue, 2);
    // A string under key 7 overrides the place under key 2, even when it is empty. With "left"
    // under 2 and "" under 7 the place ends up empty, and the coordinates are used.
    if (const ValueData* laterPlace = entryOf(mValue, 7); laterPlace && laterPlace->isStringValue())
        place = laterPlace->getValueAsString();
    auto* game = static_cast<VXGame*>(getGame());
    auto* box = new DisplayAction(20070);
    box->addArg(game->getGameID());
    box->addArg(textEntry(mValue, 3));
    box->addArg(textEntry(mValue, 4));
    box->addArg(stringEntry(mValue, 5));
    box->addArg(optionalIntegerEntry(mValue, 6));
    // The form of the position decides the argument count: two numbers make seven arguments, a
    // place name makes six. Whatever reads the action has to tell the two apart.
    if (place.empty()) {
        box->addArg(x);
        box->addArg(y);
    } else {
        box->addArg(place);
    }
    game->queueDisplayAction(box);
    game->addInfoBoxMessage(&mValue);
    return true;
}
