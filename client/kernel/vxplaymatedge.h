#pragma once

#include "client/kernel/vxplaymatbase.h"

#include <QList>
#include <QPixmap>
#include <QPoint>

#include <map>

class HVCanvasSprite;
class VXPlaymatNode;

// A jump lane between two star systems: a chain of tiled segments in the
// colour of the player who holds both ends (arrow tiles when one-way), a
// small yellow dot at each waypoint, and the fleets standing at each
// waypoint.
class VXPlaymatEdge : public VXPlaymatBase
{
    Q_OBJECT

public:
    VXPlaymatEdge(QObject* parent, const char* name);
    ~VXPlaymatEdge() override;

    void attachToCanvas(VXGameDataSource* dataSource) override;
    void layoutSprites() override;
    QPoint getPosition() const override;

    int getLength() const { return mLength; }
    // Draws the lane with its waypoints, from none to as many as a galaxy's
    // longest lane has at most.
    void setLength(int waypoints);
    VXPlaymatNode* getStartNode() const { return mStartNode; }
    VXPlaymatNode* getEndNode() const { return mEndNode; }
    void setStartNode(VXPlaymatNode* node);
    void setEndNode(VXPlaymatNode* node);
    void detachNode(VXPlaymatNode* node);
    int getDirection() const { return mDirection; }
    void setDirection(int direction) { mDirection = direction; }
    QPoint getWaypointPosition(int index) const;
    int stepsFrom(int systemID, int steps) const;
    void addFleet(int waypoint, int fleetID);
    void removeFleet(int waypoint, int fleetID);
    void getFleetsAt(int waypoint, IntegerList& ids) const;
    void updateLaneController();
    void refreshSegmentPixmaps();
    // The picture of one segment; empty when the stretches are too short.
    QPixmap segmentPixmap() const;
    const QList<HVCanvasSprite*>& getSegments() const { return mSegments; }
    const QList<HVCanvasSprite*>& getWaypointDots() const { return mWaypointDots; }

public slots:
    void handleEdgeDirectionSet(int laneID, eEdgeDirection direction);
    void handleScalingFactorChanged(double factor);

private:
    // The lane's vector and its step per stretch.
    bool geometry(QPointF& start, QPointF& step, QPointF& delta) const;
    void deleteItems();

    int mLength = -1;
    VXPlaymatNode* mStartNode = nullptr;
    VXPlaymatNode* mEndNode = nullptr;
    int mDirection = 0;
    std::map<int, IntegerList> mFleetsAtWaypoint;
    QList<HVCanvasSprite*> mWaypointDots;
    QList<HVCanvasSprite*> mSegments;
};
