/*
 * Builds a scrolling list of fleet rows from the shown fleet's location, then turns what the user
 * does in the rows into signals and calls on the board. The first build fixes the system and the
 * controller, and rows are added or removed later as the star system reports fleets attached or
 * detached. Clicks and drags arrive from the rows' canvases; moves and waypoints leave as signals,
 * and the list changes when the board reports back. The selected unit is shared by the
 * modification list and the rows, and one armed flag with two timers drives scrolling during a
 * drag.
 */
#include "client/widgets/vxfleetdisplay.h"

#include "client/kernel/vxfleetdatasource.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/ui/vxgamescreen.h"
#include "client/widgets/vxfleetdisplayelement.h"
#include "client/widgets/vxmodificationlist.h"
#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvcanvascontainer.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QTimerEvent>
#include <QVBoxLayout>

namespace {

constexpr int kScrollStretch = 1000;
// Neighbouring rows overlap by their frames' two pixels.
constexpr int kRowSpacing = -2;
// Pixels outside the panel for each further pixel of scroll step.
constexpr int kScrollZone = 10;

// Gives the widget its own black background. Without the auto fill a plain child widget paints
// none, and the parent's colour would show between the rows.
void paintRowsBlack(QWidget* widget)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::Window, Qt::black);
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}

} // namespace

VXFleetDisplay::VXFleetDisplay(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : VXElementDisplay(parent, name, flags)
{
}

// Lists the fleets that share the panel, using the system and controller IDs that buildContents
// must have set from the same fleet. At a star system these are the fleets in the controller's
// slot; on a lane, those at the same point of it. A fleet found at neither is listed alone, so the
// panel still gets its row.
void VXFleetDisplay::collectFleetIDs(const VXPlaymatFleet& fleet, IntegerList& ids) const
{
    VXGameDataSource* source = getDataSource();
    if (VXPlaymatNode* node = source->getStarSystem(mSystemID)) {
        node->getFleetsInSlot(node->getSlotForPlayer(mControllerID), ids);
        return;
    }
    // Under way: the fleets that travel together at the fleet's waypoint.
    const QPoint location = fleet.getEdgeLocation();
    if (VXPlaymatEdge* lane = source->getJumpLane(location.x())) {
        lane->getFleetsAt(location.y(), ids);
        return;
    }
    ids.push_back(fleet.getElementID());
}

// Reads the fleet's place first, since the list of fleets, the new-fleet box and the filter in
// addFleetRow depend on it. Without a data source or a fleet the panel still gets its scroll area,
// but no rows.
void VXFleetDisplay::buildContents()
{
    VXGameDataSource* source = getDataSource();
    VXPlaymatFleet* fleet = source ? source->getFleet(VXElementDisplay::getElement()) : nullptr;
    IntegerList fleetIDs;
    bool loneUnit = false;
    if (fleet) {
        mSystemID = fleet->getStarSystemID();
        mControllerID = fleet->getDisplayPlayerID();
        collectFleetIDs(*fleet, fleetIDs);
        // A single fleet of a single unit has nothing to split off, so it gets no new-fleet box.
        // Two fleets of one unit each do get it, as does one fleet of two units.
        if (fleetIDs.size() == 1) {
            IntegerList units;
            if (VXPlaymatFleet* only = source->getFleet(fleetIDs.front()))
                only->appendEntityIDs(units);
            loneUnit = units.size() == 1;
        }
    }
    mScrollArea = new QScrollArea(this);
    mScrollArea->setObjectName("fleetScroll");
    mScrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mScrollArea->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    paintRowsBlack(mScrollArea->viewport());
    mRowsWidget = new QWidget;
    paintRowsBlack(mRowsWidget);
    mRowsWidget->setFixedWidth(kRowsWidth);
    mRowsLayout = new QVBoxLayout(mRowsWidget);
    mRowsLayout->setContentsMargins(0, 0, 0, 0);
    mRowsLayout->setSpacing(kRowSpacing);
    mRowsLayout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    mScrollArea->setWidget(mRowsWidget);
    mScrollArea->viewport()->installEventFilter(this);
    getLayout()->addWidget(mScrollArea, kScrollStretch);
    // The scroll area is the connection's context object, so the lambda is dropped with it and
    // can't run on a deleted one. The scroll bars clamp the value, so a step past either end stops
    // there.
    connect(this, &VXFleetDisplay::scrollDisplay, mScrollArea, [this](int dx, int dy) {
        mScrollArea->horizontalScrollBar()->setValue(mScrollArea->horizontalScrollBar()->value() + dx);
        mScrollArea->verticalScrollBar()->setValue(mScrollArea->verticalScrollBar()->value() + dy);
    });
    VXPlaymatNode* node = source ? source->getStarSystem(mSystemID) : nullptr;
    // The box must be in the layout before the first row is added, because addFleetRow places each
    // row relative to it.
    if (node && isLocalController() && !loneUnit)
        buildDropTarget();
    int toSelect = -1;
    // The first row that reports a unit supplies the initial selection. A row that is refused or
    // has no units gives -1 and the search goes on.
    for (int fleetID : fleetIDs) {
        const int first = addFleetRow(fleetID);
        if (toSelect == -1)
            toSelect = first;
    }
    mRowsLayout->addSpacing(2);
    // On a jump lane there is no node, so these signals don't keep the list of rows up to date
    // there.
    if (node) {
        connect(node, &VXPlaymatNode::fleetAttached, this, &VXFleetDisplay::handleFleetAttached);
        connect(node, &VXPlaymatNode::fleetDetached, this, &VXFleetDisplay::handleFleetDetached);
    }
    // Selects at once and again from the event loop, so that sprites laid out in between are
    // marked too.
    if (toSelect != -1) {
        selectEntity(toSelect);
        QTimer::singleShot(0, this, &VXFleetDisplay::updateSelectionFromTimer);
    }
}

// The rows follow the view's width instead of keeping 235 pixels: once the
// list scrolls, its bar takes the right of the view, and rows of 235 would lie
// under it with their trip time ("ETT: 1 turn") hidden by the bar.
bool VXFleetDisplay::eventFilter(QObject* watched, QEvent* event)
{
    if (mScrollArea && watched == mScrollArea->viewport() && event->type() == QEvent::Resize)
        mRowsWidget->setFixedWidth(mScrollArea->viewport()->width());
    return VXElementDisplay::eventFilter(watched, event);
}

bool VXFleetDisplay::isLocalController() const
{
    return getDataSource() && mControllerID == getDataSource()->getMyPlayerID();
}

// Builds the framed box whose canvas stands for a fleet yet to be formed;
// handleDragAndDropCompleted recognises it by comparing the destination with mDropTarget. The data
// source gets its display before the canvas gets the data source.
void VXFleetDisplay::buildDropTarget()
{
    mDropTargetFrame = new QFrame(mRowsWidget);
    mDropTargetFrame->setObjectName("dropTargetFrame");
    auto* frameLayout = new QVBoxLayout(mDropTargetFrame);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    styleFleetFrame(mDropTargetFrame);
    mDropTargetDataSource = new VXFleetDataSource(this, "dropTargetDS");
    mDropTargetDataSource->setFleetDisplay(this);
    mDropTarget = new HVCanvasContainer(mDropTargetFrame);
    mDropTarget->setObjectName("dropTarget");
    mDropTarget->buildCanvas();
    mDropTarget->setLayoutStrategy(1);
    mDropTarget->setDataSource(mDropTargetDataSource);
    QPixmap box;
    // The picture is loaded here just for its height; the canvas is given its background by name.
    // If it can't be loaded the frame keeps the height its layout gives it.
    HVPaintUtils::getPixmap(QStringLiteral("dragentitybox"), 0, box, this);
    mDropTarget->setBackground(QStringLiteral("dragentitybox"), 0);
    frameLayout->addWidget(mDropTarget);
    if (!box.isNull())
        mDropTargetFrame->setFixedHeight(box.height());
    mRowsLayout->addWidget(mDropTargetFrame);
}

// Adds one row and returns its first unit, or -1 when the row has no units or none was added.
// Unknown fleets, fleets that already have a row and those of another controller are refused, so a
// repeated attach signal does no harm to the list.
int VXFleetDisplay::addFleetRow(int fleetID)
{
    VXGameDataSource* source = getDataSource();
    VXPlaymatFleet* fleet = source ? source->getFleet(fleetID) : nullptr;
    if (!fleet || mFleetRows.count(fleetID) || fleet->getDisplayPlayerID() != mControllerID)
        return -1;
    // Comes before styleFleetFrame, which takes the colour from the element set here.
    replaceElementID(fleetID);
    auto* row = new VXFleetDisplayElement(mRowsWidget, "fleetRow");
    styleFleetFrame(row);
    // The fleet, system, display and data source must be set before build, which hands them to the
    // row's canvas and connects to the fleet.
    row->setFleetID(fleetID);
    row->setSystemID(mSystemID);
    row->setFleetDisplay(this);
    row->setDataSource(source);
    row->build();
    connectFleetRow(row);
    // Rows go in just above the box, which keeps them in order and the box last. With the box at
    // index 0 the first row takes 0 and moves the box to 1, and the second row then takes 1.
    const int index = mDropTargetFrame ? mRowsLayout->indexOf(mDropTargetFrame) : mRowsLayout->count();
    mRowsLayout->insertWidget(index, row);
    mFleetRows[fleetID] = row;
    // A child added to a parent that is already visible stays hidden until it is shown.
    row->show();
    return row->getFirstEntityID();
}

// Drops the row and then tells the screen: with no rows left the panel itself is replaced,
// otherwise the screen forgets the fleet if it was the displayed one. The screen is told even if
// the fleet had no row.
void VXFleetDisplay::removeFleetRow(int fleetID)
{
    const auto found = mFleetRows.find(fleetID);
    if (found != mFleetRows.end()) {
        // The row vanishes now but is destroyed from the event loop, so a signal handler of the
        // row that is still running can finish.
        found->second->hide();
        found->second->deleteLater();
        mFleetRows.erase(found);
    }
    VXGameScreen* screen = getDataSource() ? getDataSource()->getGameScreen() : nullptr;
    if (!screen)
        return;
    if (mFleetRows.empty())
        screen->changeElementDisplay(0);
    else if (screen->getDisplayedElementID() == fleetID)
        screen->setDisplayedElementID(-1);
}

// Finds the row whose unit canvas is the given object. The new-fleet box, a null pointer and
// anything outside the panel give null.
VXFleetDisplayElement* VXFleetDisplay::rowForContainer(const QObject* container) const
{
    for (const auto& [fleetID, row] : mFleetRows)
        if (container && row->getUnitCanvas() == container)
            return row;
    return nullptr;
}

// Takes the colour from the panel's current element, not from the row being styled, and falls back
// to white when that fleet is unknown.
void VXFleetDisplay::styleFleetFrame(QFrame* frame) const
{
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(2);
    VXPlaymatFleet* fleet = getDataSource() ? getDataSource()->getFleet(VXElementDisplay::getElement()) : nullptr;
    QPalette colours = frame->palette();
    colours.setColor(QPalette::WindowText, fleet ? fleet->getPlayerColor() : QColor(Qt::white));
    frame->setPalette(colours);
}

// Needs a row that has been built, as the drag start is taken straight from its unit canvas. The
// other signals are passed on by the row, and the context menu request goes through as the panel's
// own signal.
void VXFleetDisplay::connectFleetRow(VXFleetDisplayElement* row)
{
    connect(row, &VXFleetDisplayElement::elementSelected, this, &VXFleetDisplay::handleElementSelected);
    connect(row, &VXFleetDisplayElement::defaultSelected, this, &VXFleetDisplay::handleDefaultSelected);
    connect(row, &VXFleetDisplayElement::elementExecuted, this, &VXFleetDisplay::handleElementExecuted);
    connect(row, &VXFleetDisplayElement::dragAndDropCompleted, this, &VXFleetDisplay::handleDragAndDropCompleted);
    connect(row, &VXFleetDisplayElement::dragAndDropCancelled, this, &VXFleetDisplay::handleDragAndDropCancelled);
    connect(row, &VXFleetDisplayElement::elementRequestedContextMenu, this,
            &VXFleetDisplay::elementRequestedContextMenu);
    connect(row->getUnitCanvas(), &HVContainer::dragStarted, this, &VXFleetDisplay::handleDragStarted);
}

// Moves the selection mark from the previous unit to this one. Each row is told about both, since
// they may stand in different rows; a row without the sprite ignores the call. Selecting the same
// unit again does nothing, which is why updateSelectionFromTimer resets the ID first.
void VXFleetDisplay::selectEntity(int entityID)
{
    if (entityID == mSelectedEntityID)
        return;
    const int previous = mSelectedEntityID;
    mSelectedEntityID = entityID;
    if (getModificationList())
        getModificationList()->setEntity(entityID);
    for (const auto& [fleetID, row] : mFleetRows) {
        row->deselectEntity(previous);
        row->selectEntity(entityID);
    }
}

void VXFleetDisplay::clearSelection()
{
    const int previous = mSelectedEntityID;
    mSelectedEntityID = 0;
    if (getModificationList())
        getModificationList()->setEntity(0);
    for (const auto& [fleetID, row] : mFleetRows)
        row->deselectEntity(previous);
}

// Has a side effect: asking about one of the viewer's own units also selects it. A fleet may be
// dragged too, but leaves the selection as it is.
bool VXFleetDisplay::canDragElement(int elementID)
{
    VXGameDataSource* source = getDataSource();
    if (!source || source->isUIInteractionDisabled())
        return false;
    if (VXPlaymatEntity* unit = source->getEntity(elementID)) {
        if (unit->getDisplayPlayerID() != source->getMyPlayerID())
            return false;
        selectEntity(elementID);
        return true;
    }
    VXPlaymatFleet* fleet = source->getFleet(elementID);
    return fleet && fleet->getDisplayPlayerID() == source->getMyPlayerID();
}

// The tests run from the narrowest destination to the widest: the new-fleet box answers for units
// alone, so a fleet or a card never reaches the later tests there. A card also needs the target
// under the drop to be a valid one.
bool VXFleetDisplay::acceptsDrop(int elementID, const QObject* destination, const QObject* source,
                                 int targetID) const
{
    VXGameDataSource* board = getDataSource();
    if (!board || board->isUIInteractionDisabled() || destination == source)
        return false;
    const bool unit = board->getEntity(elementID) != nullptr;
    if (destination == mDropTarget)
        return unit;
    if (unit)
        return true;
    if (board->isCard(elementID) && board->isDropTarget(targetID))
        return true;
    return board->getFleet(elementID) != nullptr;
}

// A click on a unit selects it, and answers the match's target choice when
// the unit is one of its candidates. Units have no sprite on the map, so a
// choice among units could be answered nowhere else, and the match would
// wait for it for good.
void VXFleetDisplay::handleElementSelected(int elementID)
{
    selectEntity(elementID);
    if (VXGameDataSource* source = getDataSource())
        source->chooseTarget(elementID);
}

void VXFleetDisplay::handleDefaultSelected()
{
    clearSelection();
}

void VXFleetDisplay::handleElementExecuted(int elementID)
{
    if (getDataSource())
        getDataSource()->emitElementExecuted(elementID);
}

// Sorts a finished drag by where it ended: on the box it asks for a new fleet (-1), on another row
// for a move to that row's fleet, and elsewhere it sets a waypoint for the fleet whose row it
// left. Nothing is moved here; the rows change when the board reports it.
void VXFleetDisplay::handleDragAndDropCompleted(int elementID, HVContainer* source, HVContainer* destination,
                                                int targetID, const QPoint& point, int buttonState)
{
    mAutoScrollArmed = false;
    stopScrolling();
    if (source == destination)
        return;
    int targetFleet = -1;
    // The null test matters when the panel has no box: a null destination would otherwise equal
    // the null mDropTarget and count as a request for a new fleet.
    if (!destination || destination != mDropTarget) {
        VXFleetDisplayElement* row = rowForContainer(destination);
        if (!row) {
            if (VXFleetDisplayElement* from = rowForContainer(source))
                emit waypointSet(from->getFleetID(), targetID);
            else
                qDebug("got both null srcContainer and null destContainer in "
                       "VXFleetDisplay::handleDragAndDropCompleted");
            return;
        }
        targetFleet = row->getFleetID();
    }
    emit moveEntityToFleet(elementID, targetFleet);
    // The moved unit gets a sprite in another row, so its mark is set again once control is back
    // in the event loop.
    if (elementID == mSelectedEntityID)
        QTimer::singleShot(0, this, &VXFleetDisplay::updateSelectionFromTimer);
}

// A drag from a row that nothing took is told in the game log with its
// cause, as the board tells a refused move: a fleet or a unit sent from
// here to a system out of reach did nothing without a word, and a whole
// fleet dropped on the new-fleet box, which takes units only, was taken
// for broken.
void VXFleetDisplay::handleDragAndDropCancelled(int elementID, HVContainer* source, const QPoint& point)
{
    mAutoScrollArmed = false;
    stopScrolling();
    VXGameDataSource* board = getDataSource();
    if (!board)
        return;
    // The point is in global coordinates and is mapped into the box to see whether the fleet was
    // let go over it.
    if (mDropTarget && board->getFleet(elementID) && mDropTarget->rect().contains(mDropTarget->mapFromGlobal(point)))
        emit board->addGameLogText(
            tr("A fleet splits one unit at a time: drop a unit, not the whole fleet, on the empty box."));
    else if (VXGameScreen* screen = board->getGameScreen())
        screen->reportRefusedDrop(elementID, source, point);
}

void VXFleetDisplay::handleDragStarted(int elementID, HVContainer* source, const QPoint& point)
{
    mAutoScrollArmed = true;
}

void VXFleetDisplay::handleFleetAttached(int fleetID)
{
    addFleetRow(fleetID);
}

void VXFleetDisplay::handleFleetDetached(int fleetID)
{
    removeFleetRow(fleetID);
}

// Forgets the current ID so that selectEntity doesn't return early, then selects the same unit
// again on the sprites as they now stand.
void VXFleetDisplay::updateSelectionFromTimer()
{
    const int selected = mSelectedEntityID;
    mSelectedEntityID = -1;
    selectEntity(selected);
}

// Zero means that a timer isn't running, so this may be called at any time, also twice in a row.
void VXFleetDisplay::stopScrolling()
{
    if (mScrollUpTimer)
        killTimer(mScrollUpTimer);
    if (mScrollDownTimer)
        killTimer(mScrollDownTimer);
    mScrollUpTimer = 0;
    mScrollDownTimer = 0;
}

// Starts scrolling when the pointer is above or below the panel but within its width, and stops it
// anywhere else. The step grows with the distance: 25 pixels above gives 25 / 10 + 1 = 3 pixels a
// tick. Each move updates the step while the timer runs on, and changing direction kills the
// opposite timer, so the two don't run together.
void VXFleetDisplay::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (mAutoScrollArmed && point.x() > 0 && point.x() < width()) {
        if (point.y() < 0) {
            mScrollStep = -point.y() / kScrollZone + 1;
            if (!mScrollUpTimer)
                mScrollUpTimer = startTimer(kScrollUpMilliseconds);
            if (mScrollDownTimer)
                killTimer(mScrollDownTimer);
            mScrollDownTimer = 0;
            return;
        }
        if (point.y() > height()) {
            mScrollStep = (point.y() - height()) / kScrollZone + 1;
            if (!mScrollDownTimer)
                mScrollDownTimer = startTimer(kScrollDownMilliseconds);
            if (mScrollUpTimer)
                killTimer(mScrollUpTimer);
            mScrollUpTimer = 0;
            return;
        }
    }
    stopScrolling();
    event->ignore();
}

// Passes on timers that aren't the two of the scrolling. A tick that arrives after the drag has
// ended is dropped; otherwise upward steps are sent as negative.
void VXFleetDisplay::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != mScrollUpTimer && event->timerId() != mScrollDownTimer) {
        VXElementDisplay::timerEvent(event);
        return;
    }
    if (!mAutoScrollArmed)
        return;
    emit scrollDisplay(0, event->timerId() == mScrollUpTimer ? -mScrollStep : mScrollStep);
}

#include "moc_vxfleetdisplay.cpp"
