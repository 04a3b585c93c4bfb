#pragma once

#include "client/kernel/vxplaymatagent.h"
#include "common/include/hvipolkeyarray.h"

#include <QPoint>
#include <QString>

class HVCanvasSprite;
class HVPixmapSprite;
class VXPlaymatEdge;
class VXPlaymatEntity;
class VXPlaymatNode;

// A fleet on the galaxy map: the marker of one fleet of the match. It keeps
// the units that belong to the fleet and where the fleet stands (a star
// system, or a waypoint of a jump lane), draws the fleet as the icon of its
// strongest unit with a box of unit marks beside it, and answers the tool
// tip of the fleets stacked with it. A move glides the marker in legs: out of
// its slot at the origin system, along the lane, into its slot at the
// destination. While the fleet has an ordered destination a dot runs, in the
// planning phase, from the fleet to the place its next jump reaches.
class VXPlaymatFleet : public VXPlaymatAgent
{
    Q_OBJECT

public:
    // The states of a move.
    enum MotionState {
        kAtRestInSystem = 1,
        kLeavingSystem = 2,
        kAlongLane = 3,
        kExitToWaypoint = 4,
        kAtRestOnLane = 5,
        kLaneToSystem = 6,
        kSystemToSystem = 7,
        kEnteringSystem = 8,
    };
    static constexpr float kSystemLegSeconds = 0.25f;
    static constexpr float kSkippingLegSeconds = 0.01f;
    static constexpr float kIndicatorSeconds = 1.5f;
    static constexpr int kMovingZOrder = 40;
    static constexpr int kIndicatorZOrder = -8;
    static constexpr int kTravelGroupCardType = 20023;
    static constexpr int kJumpFactorKey = 20656;
    static constexpr int kLeadershipKey = 20642;

    VXPlaymatFleet(QObject* parent, const char* name);
    ~VXPlaymatFleet() override;

    void attachToCanvas(VXGameDataSource* dataSource) override;
    bool isInElementList(const IntegerList& ids) const override;
    QString getInfoText(int layoutIndex) const override;
    void updateOwnership() override;
    int getZOrder() const override { return 5 * getDisplayPlayerID() + 20; }
    bool isSelectable() const override { return true; }
    // While the fleet stands at a star system its system places it.
    bool isAnimating() const override { return mStarSystemID != -1; }
    bool isActive() const override { return true; }
    // Whether the fleet is on its way: neither at rest in a system nor on a
    // lane.
    bool isInMotion() const;
    void afterAdvance() override { handleMotionEnded(); }
    void moveSprite(const QPoint& point, bool show) override;
    bool createSprite() override;

    int getStarSystemID() const { return mStarSystemID; }
    // Standing at a system takes the fleet off the lane it stood on.
    void setStarSystemID(int systemID);
    QPoint getEdgeLocation() const { return mEdgeLocation; }
    void setEdgeLocation(int laneID, int waypoint);
    void addEntity(int entityID);
    void removeEntity(int entityID);
    // The same by the unit's object; a null one is ignored.
    void addEntity(const VXPlaymatEntity* entity);
    void removeEntity(const VXPlaymatEntity* entity);
    void appendEntityIDs(IntegerList& ids) const;
    bool isEmpty() const { return mEntityIDs.empty(); }
    bool isImmobile() const { return false; }
    bool isOwnedBy(int playerID) const { return mOwnerID == playerID; }
    int getDestinationSystemID() const { return mDestinationSystemID; }
    int getEstimatedTripTurns() const { return mEstimatedTripTurns; }
    // The icon and marks are rebuilt on the next turn of the event loop.
    void requestSpritePixmapUpdate();
    void updateScale();
    int getInfluence() const;
    int computeLeadershipBonus() const;
    void updateLeadershipBonus();
    // The fleets standing with this one whose display player is the owner.
    void collectFleetsAtLocation(IntegerList& ids, int ownerID) const;
    void relayoutStarSystem();
    // The units the icon stands for: at a system those of every fleet of
    // the display player there.
    void collectUnitLists(IntegerList& ships, IntegerList& personas, QString& iconName) const;
    void collectOwnUnits(IntegerList& ships, IntegerList& personas, QString& iconName, int& priority) const;
    // The size of the unit marks at the board's zoom.
    double markerScale() const;
    HVPixmapSprite* getMarker() const { return mMarker; }
    bool isPixmapStale() const { return mPixmapStale; }

    // Moves.
    void moveToWaypoint(double seconds);
    void moveToStarSystem(int systemID, double seconds);
    int getMoveOriginID() const { return mMoveOriginID; }
    void setMoveOriginID(int systemID) { mMoveOriginID = systemID; }
    int getMoveDestinationID() const { return mMoveDestinationID; }
    void setMoveDestinationID(int systemID) { mMoveDestinationID = systemID; }
    int getMotionState() const { return mMotionState; }
    float getLegSeconds() const { return mMotionKeys.lastTime(); }
    QPoint getSegmentStart() const { return mPosition; }
    QPoint getSegmentEnd() const { return mSegmentEnd; }
    void updatePosition();

    // The dot toward the next stop.
    void showMotionIndicator();
    void hideMotionIndicator();
    void refreshMotionIndicator();
    HVCanvasSprite* getMotionIndicator() const { return mMotionIndicator; }
    // Where the dot starts and where it runs to.
    QPoint getIndicatorStart() const;
    QPoint getIndicatorTarget() const;

public slots:
    void advance() override;
    void makeVisible();
    void handleFleetEstimatedTripTurnsSet(int fleetID, int turns);
    void handleFleetDestinationSet(int fleetID, int systemID);
    void handleFleetDestinationSet(int fleetID, int systemID, int third, int fourth);
    void handleEntityInfluenceUpdated(int entityID, int value);
    void handleMotionEnded();
    void updateSpritePixmap();
    void handlePhaseTurnChange(ePhaseID phase, int turn);

signals:
    void entityIDListUpdated();
    void fleetEstimatedTripTurnsSet(int turns);
    void fleetDestinationSet(int systemID);
    void fleetDestinationSet(int systemID, int third, int fourth);
    void influenceUpdated(int fleetID);
    void fleetMotionEnded(int fleetID);

private:
    VXPlaymatNode* starSystem(int systemID) const;
    VXPlaymatEdge* jumpLane(int laneID) const;
    // Where a lane's waypoints stand for this fleet's owner.
    QPoint laneOffset() const;
    QPoint slotOf(VXPlaymatNode* system) const;
    // The lane joining the two systems, 0 when none.
    int laneBetween(int firstID, int secondID) const;
    // The second key of a leg of the seconds: the skip time while skipping.
    void startLeg(float seconds);
    void computeLegEnds();
    void nextLeg();
    // Registered for animation while moving or while the dot runs.
    void updateAnimationRegistration();
    void removeMotionIndicator();
    void advanceMotionIndicator();
    void deleteMarker();

    int mStarSystemID = -1;
    QPoint mEdgeLocation{0, 0};
    IntegerList mEntityIDs;
    int mDestinationSystemID = -1;
    int mEstimatedTripTurns = 0;
    HVPixmapSprite* mMarker = nullptr;
    bool mPixmapStale = true;
    int mMoveOriginID = -1;
    int mMoveDestinationID = -1;
    QPoint mPreviousLocation{-1, -1};
    int mMoveEdgeID = -1;
    int mMotionState = kAtRestInSystem;
    float mLegSeconds = 0.0f;
    float mSystemLegSeconds = kSystemLegSeconds;
    HVIPolKeyArray<float> mMotionKeys;
    QPoint mSegmentEnd{0, 0};
    bool mShowMotionIndicator = false;
    double mIndicatorTime = 0.0;
    HVCanvasSprite* mMotionIndicator = nullptr;
    HVIPolKeyArray<QPoint> mIndicatorKeys;
};
