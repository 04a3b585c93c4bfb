#pragma once

#include <QFrame>
#include <QPointer>

class HVContainer;
class HVLabel;
class VXFleetCanvasContainer;
class VXFleetDataSource;
class VXFleetDisplay;
class VXGameDataSource;

// One row of the fleet panel: the fleet's destination and estimated trip
// time over a canvas of its units. It keeps itself current from the game
// data source and the fleet, passes the canvas's mouse and drag signals on
// to the panel and marks the panel's selected unit.
class VXFleetDisplayElement : public QFrame
{
    Q_OBJECT

public:
    VXFleetDisplayElement(QWidget* parent, const char* name);
    ~VXFleetDisplayElement() override;

    void setFleetID(int fleetID) { mFleetID = fleetID; }
    int getFleetID() const { return mFleetID; }
    void setSystemID(int systemID) { mSystemID = systemID; }
    void setFleetDisplay(VXFleetDisplay* display) { mFleetDisplay = display; }
    void setDataSource(VXGameDataSource* dataSource);
    VXFleetCanvasContainer* getUnitCanvas() const { return mUnitCanvas; }
    VXFleetDataSource* getFleetDataSource() const { return mFleetDataSource; }
    HVLabel* getDestinationLabel() const { return mDestinationLabel; }
    HVLabel* getTripTurnsLabel() const { return mTripTurnsLabel; }

    void build();
    // The first unit of the fleet, -1 for an empty fleet.
    int getFirstEntityID() const;
    void selectEntity(int entityID);
    void deselectEntity(int entityID);

public slots:
    void handleFleetEstimatedTripTurnsSet(int turns);
    void handleFleetDestinationSet(int destinationID);
    void handleFleetDestinationSet(int destinationID, int third, int fourth);
    void handleEntityAddedToFleet(int entityID, int fleetID);
    void handleEntityRemovedFromFleet(int entityID, int fleetID);
    void handleEntityUpdated(int entityID);
    void handleEntityModified(int entityID);

signals:
    void elementSelected(int elementID);
    void defaultSelected();
    void elementExecuted(int elementID);
    void dragAndDropCompleted(int elementID, HVContainer* source, HVContainer* target, int index,
                              const QPoint& globalPoint, int buttonState);
    void dragAndDropCancelled(int elementID, HVContainer* source, const QPoint& globalPoint);
    void elementRequestedContextMenu(int elementID, const QPoint& point);

private:
    HVLabel* createRowLabel(const char* name, int alignment);
    void updateDestination(int destinationID);
    void updateTripTurns(int turns);
    bool holdsEntity(int entityID) const;
    void setSpriteSelected(int entityID, bool selected);

    int mFleetID = 0;
    int mSystemID = 0;
    QPointer<VXFleetDisplay> mFleetDisplay;
    QPointer<VXGameDataSource> mDataSource;
    HVLabel* mDestinationLabel = nullptr;
    HVLabel* mTripTurnsLabel = nullptr;
    VXFleetDataSource* mFleetDataSource = nullptr;
    VXFleetCanvasContainer* mUnitCanvas = nullptr;
};
