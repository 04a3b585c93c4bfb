#pragma once

#include "rules/queuedcommands/queuedcommand.h"

class VXCard;

// A change of how many units of one type a node is to build. While planning
// each change is charged against the node's temporary build points: the
// unit's cost times the difference to the former count, a lowered count
// giving back alike; the deploy phase pays the whole count from the real
// build points. Charging one unit's cost per change, whatever its size,
// would let a jump from none to many units be planned for the price of one,
// and the deploy phase, which floors the points at 0, would queue them all
// though the node cannot pay for them.
class QueuedCommand_ChangeProduction : public QueuedCommand
{
public:
    static constexpr int32_t kClassID = 20021;
    static constexpr int32_t kElementIDKey = 1;
    static constexpr int32_t kTypeKey = 2;
    static constexpr int32_t kNumberKey = 3;
    static constexpr int32_t kOldNumberKey = 4;
    static constexpr int32_t kBuildQueueBomber = 20740;
    static constexpr int32_t kBuildQueueCitizen = 20741;
    static constexpr int32_t kBuildQueueCruiser = 20742;
    static constexpr int32_t kBuildQueueScout = 20743;
    static constexpr int32_t kBuildPointsKey = 20646;
    static constexpr int32_t kTemporaryBuildPointsKey = 24030;
    static constexpr int32_t kProductionDisplayType = 20032;
    // The most units of one type an order may ask a node for.
    static constexpr int32_t kMaxUnitCount = 10000;

    // The cost and the planning queue properties of a unit type; 0 for both
    // of an unknown type.
    static int32_t costKey(int32_t type);
    static int32_t planningQueueKey(int32_t type);
    // Whether the type is a unit type and the count within 0 and
    // kMaxUnitCount: an order of any other is refused, and the deploy phase
    // skips it. Orders come from other seats and replayed records too: the
    // deploy phase writes the count under the type as a property of the
    // node, so any other type would let an order set any property of a node
    // (its controller among them), and a negative count would add build
    // points instead of paying them.
    static bool isSoundOrder(int32_t type, int32_t number);

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueuedCommand_ChangeProduction"; }

    QueuedCommand* clone() const override;
    bool runCommand(CommandObjectList& commands, EvaluationEnvironment* environment) override;
    bool mergeCommand(QueuedCommand* other) override;
    bool validateCommand(EvaluationEnvironment* environment) override;
    bool validateCommandAndDisplay(EvaluationEnvironment* environment) override;
    void writeValues(std::string& text) const override;
    void readValues(char*& cursor) override;

    void setParameters(int32_t elementID, int32_t type, int32_t number);

private:
    VXCard* node() const;
    // The reasons the node cannot build the type for the ordering player,
    // each traced; none when it can.
    int32_t countRefusals(VXCard* node, int32_t type, EvaluationEnvironment* environment) const;
};
