/*
 * Carries a planning order between the object, a versioned binary block and a tab-separated line
 * of the game record. The parameters sit in one value holding an int-to-int map, which derived
 * orders reach through the parameter helpers. In binary form a derived order wraps the base's
 * block in a header of its own; in the record, writeLogLine and createFromLogLine depend on the
 * same field order. Merging, validation and running answer false here, so a derived order
 * overrides those it supports.
 */
#include "rules/queuedcommands/queuedcommand.h"

#include "common/all/binarystream.h"
#include "common/all/componentfactory.h"
#include "common/all/hverror.h"
#include "common/all/textutilities.h"
#include "common/game/game.h"

#include <memory>

QueuedCommand::QueuedCommand() = default;

QueuedCommand::~QueuedCommand() = default;

BinaryStream& QueuedCommand::convertComponentToData(BinaryStream& stream) const
{
    writeHeader(stream);
    hv_assert(mGame);
    stream.writeInt(mGame->getGameID());
    stream.writeInt(mID);
    stream.writeInt(mPlayerID);
    mValue.convertComponentToData(stream);
    return endWriting(stream);
}

bool QueuedCommand::reconstructComponentFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    int32_t gameID = 0;
    hv_require_read(stream.readInt(gameID));
    // The stream carries the game's id, not the game, so the game has to be registered before its
    // orders are read.
    mGame = Game::getGame(gameID);
    hv_require_read(stream.readInt(mID));
    hv_require_read(stream.readInt(mPlayerID));
    hv_require_read(mValue.reconstructComponentFromData(stream));
    return endReading(stream);
}

BinaryStream& QueuedCommand::convertOrderToData(BinaryStream& stream) const
{
    writeHeader(stream);
    // The qualified call bypasses virtual dispatch. A plain call would land in the derived
    // override, which calls this method again, and recurse without end.
    QueuedCommand::convertComponentToData(stream);
    return endWriting(stream);
}

bool QueuedCommand::reconstructOrderFromData(BinaryStream& stream)
{
    int32_t version = 0;
    hv_require_read(readHeader(stream, version));
    hv_require_read(QueuedCommand::reconstructComponentFromData(stream));
    return endReading(stream);
}

QueuedCommand* QueuedCommand::clone() const
{
    return cloneAs<QueuedCommand>();
}

bool QueuedCommand::runCommand(CommandObjectList&, EvaluationEnvironment*)
{
    return false;
}

bool QueuedCommand::mergeCommand(QueuedCommand*)
{
    return false;
}

bool QueuedCommand::validateCommand(EvaluationEnvironment*)
{
    return false;
}

bool QueuedCommand::validateCommandAndDisplay(EvaluationEnvironment*)
{
    return false;
}

void QueuedCommand::writeLogLine() const
{
    hv_assert(mGame);
    std::string values;
    writeValues(values);
    // Order 5 of player 2 with class 20021 and the values 7, 20741 and 3 gets the fields 2, 20021,
    // 5, 7, 20741, 3 after the leading word.
    mGame->logGameCommand("queuedCommand\t%d\t%d\t%d\t%s", mPlayerID, getClassID(), mID, values.c_str());
}

void QueuedCommand::readLogLine(char*& cursor)
{
    mID = readIntField(cursor);
    readValues(cursor);
}

void QueuedCommand::copyBaseTo(QueuedCommand& other) const
{
    other.mGame = mGame;
    other.mID = mID;
    other.mPlayerID = mPlayerID;
    other.mValue.copyFrom(mValue);
}

void QueuedCommand::writeValues(std::string& text) const
{
    mValue.describe(text);
}

void QueuedCommand::readValues(char*&) {}

QueuedCommand* QueuedCommand::createFromLogLine(Game* game, char*& cursor)
{
    const int32_t playerID = readIntField(cursor);
    const int32_t classID = readIntField(cursor);
    std::unique_ptr<PersistentComponent> component;
    if (ComponentFactory::instance().isRegistered(classID))
        component.reset(ComponentFactory::instance().create(classID));
    auto* order = dynamic_cast<QueuedCommand*>(component.get());
    if (!order) {
        game->log("Couldn't get queuedCommand! %d %d", playerID, classID);
        return nullptr;
    }
    // From here the caller owns the order; on the failure path above, the unique_ptr deletes a
    // component that is no order.
    component.release();
    order->setGame(game);
    order->setPlayerID(playerID);
    order->readLogLine(cursor);
    return order;
}

void QueuedCommand::setValue(const ValueData& value)
{
    mValue.copyFrom(value);
}

void QueuedCommand::setParameter(int32_t key, int32_t value)
{
    mValue.ensureIntIntMap();
    mValue.getValueAsIntIntMap()[key] = value;
}

const IntIntMap& QueuedCommand::parameters() const
{
    return mValue.getValueAsIntIntMap();
}

int32_t QueuedCommand::requiredParameter(int32_t key) const
{
    const IntIntMap* intMap = &parameters();
    const auto finder = intMap->find(key);
    hv_assert(finder != intMap->end());
    return finder->second;
}

int32_t QueuedCommand::optionalParameter(int32_t key) const
{
    const IntIntMap& intMap = parameters();
    const auto finder = intMap.find(key);
    return finder == intMap.end() ? 0 : finder->second;
}

int32_t& QueuedCommand::parameterEntry(int32_t key)
{
    return mValue.getValueAsIntIntMap()[key];
}

void QueuedCommand::removeParameter(int32_t key)
{
    if (mValue.isIntIntMapValue())
        mValue.getValueAsIntIntMap().erase(key);
}

void QueuedCommand::writeParameterFields(std::string& text, std::initializer_list<int32_t> keys) const
{
    const char* separator = "";
    for (const int32_t key : keys) {
        // Without a map each key is written as 0, so the number of fields stays fixed and the
        // reader can go by position. A map with 1 = 7 and 3 = 4 gives 7, 0, 4 for the keys 1, 2,
        // 3.
        text += formatText("%s%d", separator, mValue.isIntIntMapValue() ? optionalParameter(key) : 0);
        separator = "\t";
    }
}

void QueuedCommand::readParameterFields(char*& cursor, std::initializer_list<int32_t> keys)
{
    for (const int32_t key : keys)
        setParameter(key, readIntField(cursor));
}
