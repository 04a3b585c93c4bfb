/*
 * Draws a lane between two nodes and keeps the lists of fleets at its waypoints. Both nodes and
 * the length feed geometry, from which the places of dots and segments and the segment picture are
 * derived; without both nodes nothing is placed. setLength makes the sprites, layoutSprites places
 * and shows them, and a change of controller, direction or scale only repaints the segments. Lane
 * and node know each other: the setters and the destructor register and unregister the lane, while
 * detachNode drops a node from the lane's side.
 */
#include "client/kernel/vxplaymatedge.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvcanvassprite.h"
#include "rules/property/map.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDotSize = 4;
constexpr int kDotZ = 35;
constexpr int kSegmentZ = -12;
constexpr int kSegmentGap = 20;
constexpr double kPi = 3.1415926535;

} // namespace

VXPlaymatEdge::VXPlaymatEdge(QObject* parent, const char* name) : VXPlaymatBase(parent, name) {}

// Unregisters from both nodes first, so that neither keeps a pointer to a lane that is gone.
VXPlaymatEdge::~VXPlaymatEdge()
{
    if (mStartNode)
        mStartNode->removeEdge(this);
    if (mEndNode)
        mEndNode->removeEdge(this);
    deleteItems();
}

void VXPlaymatEdge::deleteItems()
{
    // The sum of the two lists is a temporary copy, so the members still hold the deleted pointers
    // until they are cleared below.
    for (HVCanvasSprite* item : mWaypointDots + mSegments) {
        item->hide();
        delete item;
    }
    mWaypointDots.clear();
    mSegments.clear();
}

void VXPlaymatEdge::attachToCanvas(VXGameDataSource* dataSource)
{
    VXPlaymatBase::attachToCanvas(dataSource);
    if (!dataSource)
        return;
    connect(dataSource, &VXGameDataSource::edgeDirectionSet, this, &VXPlaymatEdge::handleEdgeDirectionSet);
    connect(dataSource, &VXGameDataSource::scalingFactorChanged, this, &VXPlaymatEdge::handleScalingFactorChanged);
}

// Gives the start point, the whole vector and its share per stretch. A lane with n waypoints has n
// + 1 stretches: 3 waypoints on a vector of 200 give steps of 50. The divisor is at least 1 once
// setLength has run. On false the outputs are left as they were.
bool VXPlaymatEdge::geometry(QPointF& start, QPointF& step, QPointF& delta) const
{
    if (!mStartNode || !mEndNode)
        return false;
    start = mStartNode->getPosition();
    delta = QPointF(mEndNode->getPosition()) - start;
    step = delta / static_cast<double>(mLength + 1);
    return true;
}

// Index 0 is the first waypoint after the start node, hence index + 1 steps. Start and offset are
// cut to whole pixels separately: from x 100 to 200 with 2 waypoints the step is 33.3, giving 133
// and 166.
QPoint VXPlaymatEdge::getWaypointPosition(int index) const
{
    QPointF start, step, delta;
    if (!geometry(start, step, delta))
        return QPoint();
    return QPoint(static_cast<int>(start.x()) + static_cast<int>((index + 1) * step.x()),
                  static_cast<int>(start.y()) + static_cast<int>((index + 1) * step.y()));
}

QPoint VXPlaymatEdge::getPosition() const
{
    if (!mStartNode || !mEndNode)
        return QPoint(0, 0);
    const QPoint start = mStartNode->getPosition();
    const QPoint end = mEndNode->getPosition();
    return QPoint((start.x() + end.x()) / 2, (start.y() + end.y()) / 2);
}

void VXPlaymatEdge::setLength(int waypoints)
{
    // A length from a saved game or a peer: no longer than a galaxy's
    // longest lane. A lane whose distance was brought to 0 comes with -1
    // waypoints; it is drawn as a lane without any, as its stretch count of
    // 0 would divide the lane by zero.
    const int length = std::clamp(waypoints, 0, Map::longestLane());
    // mLength begins at -1 and the clamped length is 0 or more, so the first call passes here and
    // builds even a lane without waypoints.
    if (length == mLength)
        return;
    // Stored before segmentPixmap is called, which divides the lane by it.
    mLength = length;
    // A lane the match posts again with another number of waypoints would
    // otherwise keep its old dots and segments on the board beside the new.
    deleteItems();
    QPixmap dot(kDotSize, kDotSize);
    dot.fill(Qt::yellow);
    auto item = [this](int z, const QPixmap& pixmap) {
        auto* sprite = new HVCanvasSprite(mContainer, mDataSource, mElementID);
        sprite->setZValue(z);
        sprite->setPixmap(pixmap);
        return sprite;
    };
    for (int i = 0; i < length; ++i)
        mWaypointDots.append(item(kDotZ, dot));
    const QPixmap segment = segmentPixmap();
    // One segment more than dots: 3 waypoints make 4 stretches.
    for (int j = 0; j <= length; ++j)
        mSegments.append(item(kSegmentZ, segment));
    updateLaneController();
}

// Leaves the old node before joining the new one, so the lane is registered only where it ends.
// Null just detaches this end.
void VXPlaymatEdge::setStartNode(VXPlaymatNode* node)
{
    if (mStartNode)
        mStartNode->removeEdge(this);
    mStartNode = node;
    if (node)
        node->addEdge(this);
}

void VXPlaymatEdge::setEndNode(VXPlaymatNode* node)
{
    if (mEndNode)
        mEndNode->removeEdge(this);
    mEndNode = node;
    if (node)
        node->addEdge(this);
}

// Forgets the node without calling its removeEdge. Both ends are tested, as one node may stand at
// either.
void VXPlaymatEdge::detachNode(VXPlaymatNode* node)
{
    if (mStartNode == node)
        mStartNode = nullptr;
    if (mEndNode == node)
        mEndNode = nullptr;
}

// Turns steps counted from one end into steps from the start node. On a lane of length 5, 2 steps
// from the start's system stay 2; from another system they become 5 - 2 = 3.
int VXPlaymatEdge::stepsFrom(int systemID, int steps) const
{
    return mStartNode && mStartNode->getElementID() == systemID ? steps : mLength - steps;
}

void VXPlaymatEdge::addFleet(int waypoint, int fleetID)
{
    IntegerList& fleets = mFleetsAtWaypoint[waypoint];
    // A fleet is listed once per waypoint, however often it is added; its own location is set
    // again each time.
    if (std::find(fleets.begin(), fleets.end(), fleetID) == fleets.end())
        fleets.push_back(fleetID);
    if (VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr)
        fleet->setEdgeLocation(mElementID, waypoint);
}

// The fleet's location is reset even if it was not listed at the waypoint. A move along the lane
// therefore has to remove before it adds, or the new location is lost.
void VXPlaymatEdge::removeFleet(int waypoint, int fleetID)
{
    const auto at = mFleetsAtWaypoint.find(waypoint);
    if (at != mFleetsAtWaypoint.end()) {
        const auto found = std::find(at->second.begin(), at->second.end(), fleetID);
        if (found != at->second.end())
            at->second.erase(found);
    }
    if (VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr)
        fleet->setEdgeLocation(0, 0);
}

// Appends to ids and keeps what the caller already has there.
void VXPlaymatEdge::getFleetsAt(int waypoint, IntegerList& ids) const
{
    const auto at = mFleetsAtWaypoint.find(waypoint);
    if (at != mFleetsAtWaypoint.end())
        ids.insert(ids.end(), at->second.begin(), at->second.end());
}

// Stacks tiles into an upright column, then shrinks and turns it to lie along the lane.
QPixmap VXPlaymatEdge::segmentPixmap() const
{
    QPointF start, step, delta;
    if (!geometry(start, step, delta))
        return QPixmap();
    const bool arrows = mDirection != 0;
    const int tileStep = arrows ? 12 : 6;
    QPixmap tile;
    HVPaintUtils::getPixmap((arrows ? QStringLiteral("line_arrow_%1") : QStringLiteral("line_%1")).arg(getPlayerColorName()),
                            0, tile);
    // The column stands upright, so a lane running right, at 0 degrees, needs a turn of 90.
    // Direction 2 turns the arrows the other way round.
    double angle = std::atan2(delta.y(), delta.x()) * 180.0 / kPi + 90.0;
    if (mDirection == 2)
        angle -= 180.0;
    const double distance = std::sqrt(delta.x() * delta.x() + delta.y() * delta.y());
    // A lane of 400 pixels with 3 waypoints has stretches of 100; less the gap, 80 remain, enough
    // for 6 arrow tiles at 12 or 13 plain ones at 6.
    const int length = static_cast<int>(distance / (mLength + 1)) - kSegmentGap;
    const int tiles = length / tileStep;
    if (length <= 0 || tile.isNull() || tiles <= 0)
        return QPixmap();
    QPixmap column(tile.width(), tiles * tile.height());
    // A new pixmap's content is undefined, so it is cleared before tiles with transparent parts go
    // on it.
    column.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the column is read for the transformation.
        QPainter painter(&column);
        for (int i = 0; i < tiles; ++i)
            painter.drawPixmap(0, i * tile.height(), tile);
    }
    QTransform transform;
    transform.rotate(angle);
    // The transform applies the later call first: the column is scaled along its own axes and then
    // turned.
    transform.scale(0.125, 0.25);
    return column.transformed(transform, Qt::SmoothTransformation);
}

void VXPlaymatEdge::layoutSprites()
{
    QPointF start, step, delta;
    if (!geometry(start, step, delta))
        return;
    for (int i = 0; i < mWaypointDots.size(); ++i) {
        mWaypointDots[i]->setPos(getWaypointPosition(i));
        mWaypointDots[i]->show();
    }
    for (int j = 0; j < mSegments.size(); ++j) {
        // The middle of stretch j: with a step of 100 the segments go to 50, 150 and so on from
        // the start.
        mSegments[j]->setPos(start + step / 2 + j * step);
        mSegments[j]->show();
    }
}

// The lane belongs to a player only when both ends show the same one; otherwise the controller is
// -1. The segments are repainted only on a change.
void VXPlaymatEdge::updateLaneController()
{
    if (!mStartNode || !mEndNode)
        return;
    const int startPlayer = mStartNode->getDisplayPlayerID();
    const int controller = startPlayer == mEndNode->getDisplayPlayerID() ? startPlayer : -1;
    if (controller == mControllerID)
        return;
    mControllerID = controller;
    refreshSegmentPixmaps();
}

void VXPlaymatEdge::refreshSegmentPixmaps()
{
    const QPixmap segment = segmentPixmap();
    // Without a picture, for instance when the stretches are too short, the segments keep the one
    // they have.
    if (segment.isNull())
        return;
    for (HVCanvasSprite* item : mSegments) {
        item->setPixmap(segment);
        item->update();
    }
}

void VXPlaymatEdge::handleEdgeDirectionSet(int laneID, eEdgeDirection direction)
{
    // The signal carries a lane id, so each lane picks out its own.
    if (laneID != mElementID || direction == mDirection)
        return;
    mDirection = direction;
    refreshSegmentPixmaps();
}

void VXPlaymatEdge::handleScalingFactorChanged(double factor)
{
    // The factor is not read: the picture is rebuilt from where the nodes stand now. Moving the
    // sprites is left to layoutSprites.
    refreshSegmentPixmaps();
}

#include "moc_vxplaymatedge.cpp"
