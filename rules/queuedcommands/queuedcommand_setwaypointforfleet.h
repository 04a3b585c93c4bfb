/*
 * Holds a fleet id and a node id as order parameters and, through validation and running, turns
 * them into the fleet's waypoint and then its destination.
 */
#pragma once

#include "rules/queuedcommands/queuedcommand.h"

class VXCard;
class VXFleet;

// The next node a fleet is to travel to over a lane; the fleet's own
// location cancels the waypoint.
class QueuedCommand_SetWaypointForFleet : public QueuedCommand
{
public:
    static constexpr int32_t kClassID = 20024;
    // These keys index the parameters that setParameters fills; validation and running require
    // both.
    static constexpr int32_t kFleetIDKey = 1;
    static constexpr int32_t kWayPointIDKey = 2;

    int32_t getClassID() const override { return kClassID; }
    int32_t getVersion() const override { return 1; }
    bool reconstructComponentFromData(BinaryStream& stream) override;
    BinaryStream& convertComponentToData(BinaryStream& stream) const override;
    std::string getClassName() const override { return "QueuedCommand_SetWaypointForFleet"; }

    QueuedCommand* clone() const override;
    bool runCommand(CommandObjectList& commands, EvaluationEnvironment* environment) override;
    // Orders for the same fleet are not folded together: a second one stays separate and, when it
    // passes the lane check, overwrites the waypoint stored by the first.
    bool mergeCommand(QueuedCommand* other) override { return false; }
    bool validateCommand(EvaluationEnvironment* environment) override;
    bool validateCommandAndDisplay(EvaluationEnvironment* environment) override;
    void writeValues(std::string& text) const override;
    void readValues(char*& cursor) override;

    void setParameters(int32_t fleetID, int32_t wayPointID);

    // The display action of a fleet's course.
    static constexpr int32_t kCourseDisplayType = 20013;

private:
    VXFleet* fleet() const;
    void postCourse(VXFleet* fleet, int32_t wayPointID, EvaluationEnvironment* environment) const;
};
