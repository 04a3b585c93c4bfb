#pragma once

#include "client/widgets/vxelementdisplay.h"

#include <map>

class HVCanvasContainer;
class HVContainer;
class QFrame;
class QScrollArea;
class VXFleetDataSource;
class VXFleetDisplayElement;
class VXPlaymatFleet;

// The side panel of a fleet and the fleets standing with it: one row per
// fleet of the same controller, each with its units, and for the viewer's
// fleets at a star system a box that forms a new fleet from the units
// dropped on it. Drags between rows move units, a drag from a row onto
// another element sets the fleet's waypoint; the panel only reports these,
// the game answers. Dragging above or below the panel scrolls its rows.
class VXFleetDisplay : public VXElementDisplay
{
    Q_OBJECT

public:
    // The rows' width until the scroll area is laid out; then they are as
    // wide as its view, beside the scroll bar when it shows.
    static constexpr int kRowsWidth = 235;
    static constexpr int kScrollUpMilliseconds = 50;
    static constexpr int kScrollDownMilliseconds = 100;

    VXFleetDisplay(QWidget* parent, const char* name, Qt::WindowFlags flags);

    // The star system where the fleets stand; -1 on a jump lane. The fleet
    // whose frame colour the rows take is the last one given a row.
    int getElement() const override { return mSystemID; }
    void selectEntity(int entityID);
    void clearSelection();
    int getSelectedEntity() const { return mSelectedEntityID; }
    // The rules of the unit canvases: the viewer's units and fleets may be
    // dragged (a unit dragged is selected); the new-fleet box takes units,
    // a row takes units, fleets and cards aimed at what lies under the drop;
    // nothing while the board locks interaction.
    bool canDragElement(int elementID);
    bool acceptsDrop(int elementID, const QObject* destination, const QObject* source, int targetID) const;

    const std::map<int, VXFleetDisplayElement*>& getFleetRows() const { return mFleetRows; }
    HVCanvasContainer* getDropTarget() const { return mDropTarget; }
    QScrollArea* getScrollArea() const { return mScrollArea; }

public slots:
    void handleElementSelected(int elementID);
    void handleDefaultSelected();
    void handleElementExecuted(int elementID);
    void handleDragAndDropCompleted(int elementID, HVContainer* source, HVContainer* destination, int targetID,
                                    const QPoint& point, int buttonState);
    void handleDragAndDropCancelled(int elementID, HVContainer* source, const QPoint& point);
    void handleFleetAttached(int fleetID);
    void handleFleetDetached(int fleetID);
    void handleDragStarted(int elementID, HVContainer* source, const QPoint& point);
    void updateSelectionFromTimer();

signals:
    void moveEntityToFleet(int entityID, int fleetID);
    void waypointSet(int fleetID, int waypointID);
    void elementRequestedContextMenu(int elementID, const QPoint& point);
    void scrollDisplay(int dx, int dy);

protected:
    void buildContents() override;
    // The scroll area's view resized: the rows take its width, beside the
    // scroll bar when it shows, so that no row's text lies under the bar.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void collectFleetIDs(const VXPlaymatFleet& fleet, IntegerList& ids) const;
    void buildDropTarget();
    int addFleetRow(int fleetID);
    void removeFleetRow(int fleetID);
    VXFleetDisplayElement* rowForContainer(const QObject* container) const;
    void styleFleetFrame(QFrame* frame) const;
    void connectFleetRow(VXFleetDisplayElement* row);
    void stopScrolling();
    bool isLocalController() const;

    int mSystemID = -1;
    int mSelectedEntityID = 0;
    int mControllerID = -1;
    std::map<int, VXFleetDisplayElement*> mFleetRows;
    QScrollArea* mScrollArea = nullptr;
    QWidget* mRowsWidget = nullptr;
    QVBoxLayout* mRowsLayout = nullptr;
    QFrame* mDropTargetFrame = nullptr;
    HVCanvasContainer* mDropTarget = nullptr;
    VXFleetDataSource* mDropTargetDataSource = nullptr;
    bool mAutoScrollArmed = true;
    int mScrollUpTimer = 0;
    int mScrollDownTimer = 0;
    int mScrollStep = 0;
};
