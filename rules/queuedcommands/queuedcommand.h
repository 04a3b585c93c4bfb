#pragma once

#include "common/all/persistentcomponent.h"
#include "common/all/valuedata.h"
#include "common/command/commandobjectlist.h"

#include <cstdint>
#include <string>

class EvaluationEnvironment;
class Game;

// An order of the planning phase, given by all players at once: kept in the
// ordering player's list until the deploy phase runs it. The base carries the
// game, the ordering player, an order number and the parameters, an
// int-to-int map whose keys each kind of order names. Whoever holds an order
// in a list owns it. A bare order is never accepted and never runs.
class QueuedCommand : public PersistentComponent
{
public:
    static constexpr int32_t kClassID = 20020;

    QueuedCommand();
    ~QueuedCommand() override;
    QueuedCommand(const QueuedCommand&) = delete;
    QueuedCommand& operator=(const QueuedCommand&) = delete;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    // The game is the one registered under the stored game id.
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueuedCommand"; }

    // A new order of the same class and the same values, owned by the caller.
    virtual QueuedCommand* clone() const;
    // Appends the command objects that carry the order out.
    virtual bool runCommand(CommandObjectList& commands, EvaluationEnvironment* environment);
    // True when this older order absorbed the newer one.
    virtual bool mergeCommand(QueuedCommand* other);
    virtual bool validateCommand(EvaluationEnvironment* environment);
    virtual bool validateCommandAndDisplay(EvaluationEnvironment* environment);
    // The order's line of the game record.
    void writeLogLine() const;
    // Reads the order number and the values from a record line whose cursor
    // stands after the class id.
    void readLogLine(char*& cursor);
    void copyBaseTo(QueuedCommand& other) const;
    virtual void writeValues(std::string& text) const;
    virtual void readValues(char*& cursor);

    // The order of a record line whose cursor stands after its first field,
    // owned by the caller; null, logged to the game, for a class id that
    // names no order.
    static QueuedCommand* createFromLogLine(Game* game, char*& cursor);

    Game* getGame() const { return mGame; }
    void setGame(Game* game) { mGame = game; }
    int32_t getID() const { return mID; }
    void setID(int32_t id) { mID = id; }
    int32_t getPlayerID() const { return mPlayerID; }
    void setPlayerID(int32_t playerID) { mPlayerID = playerID; }
    const ValueData& getValue() const { return mValue; }
    void setValue(const ValueData& value);

protected:
    // The outer header of an order class, around the base's own part.
    BinaryStream& convertOrderToData(BinaryStream& stream) const;
    bool reconstructOrderFromData(BinaryStream& stream);
    template <class T>
    QueuedCommand* cloneAs() const
    {
        T* copy = new T;
        copyBaseTo(*copy);
        return copy;
    }

    void setParameter(int32_t key, int32_t value);
    // A required key; its absence is an assertion error.
    int32_t requiredParameter(int32_t key) const;
    // 0 for an absent key.
    int32_t optionalParameter(int32_t key) const;
    void removeParameter(int32_t key);
    // Adds an absent key with 0.
    int32_t& parameterEntry(int32_t key);
    // Appends the keys' values joined by tabs; 0 for an absent key.
    void writeParameterFields(std::string& text, std::initializer_list<int32_t> keys) const;
    // Reads one field into each key.
    void readParameterFields(char*& cursor, std::initializer_list<int32_t> keys);

private:
    const IntIntMap& parameters() const;

    Game* mGame = nullptr;
    int32_t mID = 0;
    int32_t mPlayerID = 0;
    ValueData mValue;
};
