#pragma once

#include "rules/queuedcommands/queuedcommand.h"

class VXCard;
class VXFleet;

// A unit's move into one of its player's fleets at its node, or into a new
// fleet (fleet id kNewFleet). The id of a new fleet is kept only in the
// binary form: the record line's last value is not read back.
class QueuedCommand_MoveEntityToFleet : public QueuedCommand
{
public:
    static constexpr int32_t kClassID = 20022;
    static constexpr int32_t kElementIDKey = 1;
    static constexpr int32_t kFleetIDKey = 2;
    static constexpr int32_t kNewFleetIDKey = 3;
    static constexpr int32_t kNewFleet = -1;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueuedCommand_MoveEntityToFleet"; }

    QueuedCommand* clone() const override;
    bool runCommand(CommandObjectList& commands, EvaluationEnvironment* environment) override;
    bool mergeCommand(QueuedCommand* other) override { return false; }
    bool validateCommand(EvaluationEnvironment* environment) override;
    bool validateCommandAndDisplay(EvaluationEnvironment* environment) override;
    void writeValues(std::string& text) const override;
    void readValues(char*& cursor) override;

    void setParameters(int32_t elementID, int32_t fleetID);

private:
    // Checks a move into the existing fleet; null, logged, when it is refused.
    VXFleet* checkedFleet(int32_t fleetID, VXCard* unit) const;
    bool moveToNewFleet(int32_t elementID);
    void logRefusal(const char* reason) const;
};
