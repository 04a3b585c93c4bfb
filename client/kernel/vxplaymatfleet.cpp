/*
 * Keeps a fleet's units and place, and paints it as an icon with a box of unit marks. Changes to
 * the units or the scale mark the pixmap stale, and updateSpritePixmap then rebuilds the picture
 * from the units collected at the fleet's system or, off any system, from its own. That rebuild
 * leaves the sprites hidden until moveSprite places and shows them, directly or through
 * makeVisible. Signals from the data source cover every fleet, so the handlers filter them by
 * element ID before passing them on.
 */
#include "client/kernel/vxplaymatfleet.h"

#include "client/kernel/vxbattledatasource.h"
#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/ui/vxgamescreen.h"
#include "common/all/hverror.h"
#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvpixmapsprite.h"

#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

namespace {

constexpr double kMarkerZoom = 0.9;
constexpr double kMinMarkerScale = 0.7;
constexpr double kMaxMarkerScale = 1.25;
constexpr int kPersonaDarkening = 200;
// The length of 28 in markLayoutOf is cut for four boxes: at scale 1 they start at 2, 8, 14 and 20
// down a side box. A larger count needs a longer box as well.
constexpr int kBoxesPerRow = 4;

// A length of the unit marks at the scale, cut toward zero.
int scaled(double length, double scale)
{
    return static_cast<int>(length * scale);
}

// Where the marks of a display player go: the marker's size, the first box
// and the steps to the next box and the next row.
struct MarkLayout {
    QSize size;
    QPoint first;
    QPoint next;
    QPoint nextRow;
};

enum class MarkSide { Above, Left, Right };

// The neutral player is tested first because its ID may also be one of the numbers in the switch.
// Players 1 and 3 share a side, as do 2 and 4; iconOffsetOf keeps each pair apart by height.
MarkSide markSideOf(int displayPlayer, int neutralPlayer)
{
    if (displayPlayer == neutralPlayer)
        return MarkSide::Above;
    switch (displayPlayer) {
    case 1:
    case 3: return MarkSide::Left;
    case 2:
    case 4: return MarkSide::Right;
    default: return MarkSide::Above;
    }
}

// The first row lies next to the icon and further rows grow away from it. With two rows at scale
// 1, Left gives a 12 by 28 box whose first mark is at (6, 2); marks run down in steps of 6 and the
// second row starts at x 0. Right starts at (2, 2) and grows rightward, Above starts at the bottom
// and grows upward.
MarkLayout markLayoutOf(MarkSide side, int rows, double s)
{
    const int depth = scaled(rows * 6, s);
    const int lastRow = scaled(rows * 6 - 6, s);
    const int step = scaled(6, s);
    switch (side) {
    case MarkSide::Left:
        return {QSize(depth, scaled(28, s)), QPoint(lastRow, scaled(2, s)), QPoint(0, step), QPoint(-step, 0)};
    case MarkSide::Right:
        return {QSize(depth, scaled(28, s)), QPoint(scaled(2, s), scaled(2, s)), QPoint(0, step), QPoint(step, 0)};
    case MarkSide::Above:
    default:
        return {QSize(scaled(28, s), depth), QPoint(scaled(1, s), lastRow), QPoint(step, 0), QPoint(0, -step)};
    }
}

// The icon's offset from the point the fleet stands for.
QPoint iconOffsetOf(int displayPlayer, int neutralPlayer, int length)
{
    // Screen y grows downward, so a negative y lifts the icon. Each of the players 1 to 4 gets its
    // own corner around the point, which keeps icons of different players at one place from
    // sharing a spot.
    if (displayPlayer == neutralPlayer)
        return QPoint(length, -length);
    switch (displayPlayer) {
    case 1: return QPoint(-length, -length);
    case 3: return QPoint(-length, length);
    case 4: return QPoint(length, length);
    default: return QPoint(length, -length);
    }
}

} // namespace

VXPlaymatFleet::VXPlaymatFleet(QObject* parent, const char* name) : VXPlaymatAgent(parent, name)
{
    mScaleFactor = 0.5;
}

VXPlaymatFleet::~VXPlaymatFleet()
{
    // The system lets go of the fleet first, while the fleet's members still exist for that call.
    if (VXPlaymatNode* system = starSystem(mStarSystemID))
        system->removeFleet(this);
    removeMotionIndicator();
    deleteMarker();
    clearSelection();
}

void VXPlaymatFleet::deleteMarker()
{
    delete mMarker;
    // Cleared so that createSprite builds a new marker and a second call here deletes nothing.
    mMarker = nullptr;
}

VXPlaymatNode* VXPlaymatFleet::starSystem(int systemID) const
{
    // Null also stands for a missing data source, so callers need a single test for both cases.
    return mDataSource ? mDataSource->getStarSystem(systemID) : nullptr;
}

VXPlaymatEdge* VXPlaymatFleet::jumpLane(int laneID) const
{
    return mDataSource ? mDataSource->getJumpLane(laneID) : nullptr;
}

void VXPlaymatFleet::attachToCanvas(VXGameDataSource* dataSource)
{
    VXPlaymatAgent::attachToCanvas(dataSource);
    // The base class is told of a null data source too, but there is nothing to connect to then.
    if (!dataSource)
        return;
    connect(dataSource, &VXGameDataSource::fleetEstimatedTripTurnsSet, this,
            &VXPlaymatFleet::handleFleetEstimatedTripTurnsSet);
    connect(dataSource, qOverload<int, int>(&VXGameDataSource::fleetDestinationSet), this,
            qOverload<int, int>(&VXPlaymatFleet::handleFleetDestinationSet));
    // Both overloads of the signal are connected; the longer form is reduced to the shorter one in
    // its handler.
    connect(dataSource, qOverload<int, int, int, int>(&VXGameDataSource::fleetDestinationSet), this,
            qOverload<int, int, int, int>(&VXPlaymatFleet::handleFleetDestinationSet));
    connect(dataSource, &VXGameDataSource::phaseTurnChange, this, &VXPlaymatFleet::handlePhaseTurnChange);
}

// Where it stands.

void VXPlaymatFleet::setStarSystemID(int systemID)
{
    mStarSystemID = systemID;
    // The lane is looked up through mEdgeLocation, which holds the lane ID in x and the waypoint
    // in y. This call leaves mEdgeLocation as it was; setEdgeLocation(0, 0) is what resets it. A
    // system ID of -1 means the fleet stands at no system, and then the lane keeps the fleet.
    VXPlaymatEdge* lane = jumpLane(mEdgeLocation.x());
    if (systemID != -1 && lane)
        lane->removeFleet(mEdgeLocation.y(), mElementID);
}

void VXPlaymatFleet::setEdgeLocation(int laneID, int waypoint)
{
    // Lane 0 with waypoint 0 means no lane. For any other place the fleet must have left its
    // system already, so setStarSystemID(-1) has to come before this call or the assertion fails.
    if (laneID == 0 && waypoint == 0)
        removeMotionIndicator();
    else
        hv_assert_quoted(-1 == mStarSystemID, "-1 == this->starSystemID");
    mEdgeLocation = QPoint(laneID, waypoint);
}

void VXPlaymatFleet::collectFleetsAtLocation(IntegerList& ids, int ownerID) const
{
    // A system takes precedence over a lane. With neither, the list stays as the caller passed it.
    if (VXPlaymatNode* system = starSystem(mStarSystemID))
        system->getFleetsOfPlayer(ownerID, ids);
    else if (VXPlaymatEdge* lane = jumpLane(mEdgeLocation.x()))
        lane->getFleetsAt(mEdgeLocation.y(), ids);
}

void VXPlaymatFleet::relayoutStarSystem()
{
    if (VXPlaymatNode* system = starSystem(mStarSystemID))
        system->layoutFleets();
}

void VXPlaymatFleet::updateOwnership()
{
    // The stacking order and the colours depend on the player, so the sprites are set up anew
    // before the system regroups its fleets.
    deleteSprite();
    createSprite();
    if (VXPlaymatNode* system = starSystem(mStarSystemID))
        system->regroupFleets();
    if (mDataSource)
        mDataSource->requestPerformLayout();
}

// Units.

void VXPlaymatFleet::addEntity(int entityID)
{
    // A unit already listed ends the call here, so a repeated add emits no signals and causes no
    // relayout.
    if (std::find(mEntityIDs.begin(), mEntityIDs.end(), entityID) != mEntityIDs.end())
        return;
    mEntityIDs.push_back(entityID);
    if (VXPlaymatEntity* entity = mDataSource ? mDataSource->getEntity(entityID) : nullptr) {
        entity->setFleetID(mElementID);
        // The unique connection keeps one change of a unit's influence from being reported twice
        // by this fleet.
        connect(entity, &VXPlaymatEntity::influenceUpdated, this, &VXPlaymatFleet::handleEntityInfluenceUpdated,
                Qt::UniqueConnection);
    }
    emit entityIDListUpdated();
    // Set before the relayout, so that a makeVisible or updateSpritePixmap reached from it
    // rebuilds the picture with the new unit.
    mPixmapStale = true;
    relayoutStarSystem();
    emit influenceUpdated(mElementID);
    updateLeadershipBonus();
}

void VXPlaymatFleet::removeEntity(int entityID)
{
    const auto found = std::find(mEntityIDs.begin(), mEntityIDs.end(), entityID);
    if (found == mEntityIDs.end())
        return;
    mEntityIDs.erase(found);
    emit entityIDListUpdated();
    mPixmapStale = true;
    relayoutStarSystem();
    if (VXPlaymatEntity* entity = mDataSource ? mDataSource->getEntity(entityID) : nullptr)
        disconnect(entity, &VXPlaymatEntity::influenceUpdated, this, &VXPlaymatFleet::handleEntityInfluenceUpdated);
    // The unit has left the list by now, so the bonus is worked out from the remaining units and
    // written to them alone. The removed unit's own fleet ID is not touched here.
    updateLeadershipBonus();
}

void VXPlaymatFleet::addEntity(const VXPlaymatEntity* entity)
{
    if (entity)
        addEntity(entity->getElementID());
}

void VXPlaymatFleet::removeEntity(const VXPlaymatEntity* entity)
{
    if (entity)
        removeEntity(entity->getElementID());
}

void VXPlaymatFleet::appendEntityIDs(IntegerList& ids) const
{
    ids.insert(ids.end(), mEntityIDs.begin(), mEntityIDs.end());
}

bool VXPlaymatFleet::isInElementList(const IntegerList& ids) const
{
    if (!mDataSource)
        return false;
    // One matching unit in any of the stacked fleets is enough, so a fleet can answer true for a
    // unit that belongs to its neighbour in the stack.
    IntegerList stacked;
    collectFleetsAtLocation(stacked, getDisplayPlayerID());
    for (int fleetID : stacked) {
        VXPlaymatFleet* fleet = mDataSource->getFleet(fleetID);
        if (!fleet)
            continue;
        for (int unitID : fleet->mEntityIDs) {
            if (std::find(ids.begin(), ids.end(), unitID) != ids.end())
                return true;
        }
    }
    return false;
}

int VXPlaymatFleet::getInfluence() const
{
    int influence = 0;
    for (int unitID : mEntityIDs) {
        // Units the data source doesn't know count as nothing.
        if (VXPlaymatEntity* entity = mDataSource ? mDataSource->getEntity(unitID) : nullptr)
            influence += entity->getIntProperty(kInfluenceKey);
    }
    return influence;
}

int VXPlaymatFleet::computeLeadershipBonus() const
{
    // In a battle the player's battle leader leads every ship of the player
    // there; fleets elsewhere keep their own leaders.
    const VXGameScreen* screen = mDataSource ? mDataSource->getGameScreen() : nullptr;
    const VXBattleDataSource* battle = screen ? screen->getBattleDataSource() : nullptr;
    if (battle && battle->getBattleSystemID() == mStarSystemID)
        return battle->getLeadershipBonus(getDisplayPlayerID());
    // Only the highest leadership counts, and the integer division drops the remainder: leaders of
    // 4 and 7 give 7 / 2 = 3. Starting at 0 means a fleet without leaders gets no bonus.
    int best = 0;
    for (int unitID : mEntityIDs) {
        if (VXPlaymatEntity* entity = mDataSource ? mDataSource->getEntity(unitID) : nullptr)
            best = std::max(best, entity->getIntProperty(kLeadershipKey));
    }
    return best / 2;
}

void VXPlaymatFleet::updateLeadershipBonus()
{
    const int bonus = computeLeadershipBonus();
    for (int unitID : mEntityIDs) {
        if (VXPlaymatEntity* entity = mDataSource ? mDataSource->getEntity(unitID) : nullptr)
            entity->setIntProperty(VXPlaymatEntity::kLeadershipBonusKey, bonus);
    }
}

void VXPlaymatFleet::collectUnitLists(IntegerList& ships, IntegerList& personas, QString& iconName) const
{
    if (VXPlaymatNode* system = starSystem(mStarSystemID)) {
        system->collectFleetUnits(getDisplayPlayerID(), ships, personas, iconName);
        return;
    }
    int priority = 0;
    collectOwnUnits(ships, personas, iconName, priority);
}

void VXPlaymatFleet::collectOwnUnits(IntegerList& ships, IntegerList& personas, QString& iconName,
                                     int& priority) const
{
    // The lists are appended to, not cleared, while the priority starts over. The strict
    // comparison below lets the first of several equal units supply the icon; with no unit above 0
    // the icon name stays as passed in.
    priority = 0;
    for (int unitID : mEntityIDs) {
        VXPlaymatEntity* entity = mDataSource ? mDataSource->getEntity(unitID) : nullptr;
        if (!entity)
            continue;
        (entity->isPersona() ? personas : ships).push_back(unitID);
        const int unitPriority = entity->getIconPriority();
        if (unitPriority > priority) {
            priority = unitPriority;
            iconName = entity->getIconName();
        }
    }
}

// Tool tip.

QString VXPlaymatFleet::getInfoText(int layoutIndex) const
{
    if (!mDataSource)
        return QString();
    IntegerList stacked;
    collectFleetsAtLocation(stacked, mOwnerID);
    QString text;
    bool first = true;
    for (int fleetID : stacked) {
        VXPlaymatFleet* fleet = mDataSource->getFleet(fleetID);
        if (!fleet)
            continue;
        // The rule is drawn only between fleets that were found, since an unknown ID is skipped
        // before the flag changes.
        if (!first)
            text += QStringLiteral("<hr>");
        first = false;
        for (int unitID : fleet->mEntityIDs) {
            VXPlaymatEntity* entity = mDataSource->getEntity(unitID);
            const QString name = entity ? entity->getDisplayName() : QString();
            // A missing unit has an empty name as well, so this test also guards the use of the
            // unit below.
            if (name.isEmpty())
                continue;
            const QString extra = entity->getExtraText();
            text += name + (extra.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(extra)) + QStringLiteral("<br>");
        }
        if (VXPlaymatNode* destination = mDataSource->getStarSystem(fleet->mDestinationSystemID)) {
            text += tr("Destination: %1<br>").arg(destination->getDisplayName());
            if (fleet->mEstimatedTripTurns > 0)
                text += tr("ETT: %1<br>").arg(fleet->mEstimatedTripTurns);
        }
    }
    return text;
}

// Icon and unit marks.

double VXPlaymatFleet::markerScale() const
{
    // The scale follows the zoom only within limits: zoom 1 gives 0.9, zoom 0.5 gives 0.45 and is
    // raised to 0.7, zoom 2 gives 1.8 and is lowered to 1.25.
    const double zoom = mDataSource ? mDataSource->getScaleFactor() : 1.0;
    return std::clamp(kMarkerZoom * zoom, kMinMarkerScale, kMaxMarkerScale);
}

bool VXPlaymatFleet::createSprite()
{
    // Sprites that already exist are kept, so calling this again just refreshes their stacking
    // order and asks for new pictures.
    if (!mSprite)
        mSprite = new HVCanvasSprite(mContainer, mDataSource, mElementID);
    if (!mMarker)
        mMarker = new HVPixmapSprite(mContainer, mDataSource, mElementID);
    mSprite->setZValue(getZOrder());
    mMarker->setZValue(getZOrder() + 1);
    requestSpritePixmapUpdate();
    return true;
}

void VXPlaymatFleet::requestSpritePixmapUpdate()
{
    // Several requests before the event loop runs cost one finished rebuild: the first clears the
    // flag and the later timers find nothing to do.
    mPixmapStale = true;
    QTimer::singleShot(0, this, &VXPlaymatFleet::updateSpritePixmap);
}

void VXPlaymatFleet::updateScale()
{
    // mScale is written from the same function, so the exact comparison holds. Zooming from 2 to 3
    // stays at 1.25 and rebuilds nothing.
    if (markerScale() == mScale)
        return;
    requestSpritePixmapUpdate();
    // The rebuild hides both sprites, so they have to be shown again afterwards. Should
    // makeVisible run first, it does the stale rebuild itself.
    QTimer::singleShot(0, this, &VXPlaymatFleet::makeVisible);
}

void VXPlaymatFleet::moveSprite(const QPoint& point, bool show)
{
    if ((!mSprite || !mMarker) && !createSprite())
        return;
    const int neutral = mDataSource ? mDataSource->getNeutralPlayerID() : 0;
    const int player = getDisplayPlayerID();
    const QPoint icon = point + iconOffsetOf(player, neutral, scaled(6, markerScale()));
    // The icon has to be placed first, because the marker's position is read from it below.
    mSprite->setPos(icon);
    const QSize marker = itemSize(mMarker);
    switch (markSideOf(player, neutral)) {
    case MarkSide::Left: mMarker->setPos(mSprite->getX() - marker.width(), mSprite->getY()); break;
    case MarkSide::Right: mMarker->setPos(mSprite->getRight() + 1, mSprite->getY()); break;
    case MarkSide::Above: mMarker->setPos(mSprite->getX(), mSprite->getY() - marker.height()); break;
    }
    mSprite->setVisible(show);
    mMarker->setVisible(show);
    if (!mSelected)
        return;
    // A highlight that exists is moved along with the icon; otherwise selecting again creates it
    // at the new place.
    if (mSelectionSprite)
        showSelectionHighlight(icon, true, 0);
    else
        setSelected(true, 0);
}

void VXPlaymatFleet::makeVisible()
{
    // A fleet never placed has no place to be shown at.
    if (!mSprite)
        return;
    if (mPixmapStale)
        updateSpritePixmap();
    const QPoint at(static_cast<int>(mSprite->x()), static_cast<int>(mSprite->y()));
    // The sprite's place is the icon's; the icon stands off the point the
    // fleet stands for.
    const int neutral = mDataSource ? mDataSource->getNeutralPlayerID() : 0;
    moveSprite(at - iconOffsetOf(getDisplayPlayerID(), neutral, scaled(6, markerScale())), true);
}

void VXPlaymatFleet::updateSpritePixmap()
{
    if (!mSprite || !mPixmapStale)
        return;
    auto* icon = static_cast<HVCanvasSprite*>(mSprite);
    icon->hide();
    if (mMarker)
        mMarker->hide();
    icon->setPixmap(QPixmap());
    IntegerList ships, personas;
    QString iconName;
    collectUnitLists(ships, personas, iconName);
    // This return leaves the pixmap stale and both sprites hidden, so a later call tries again
    // once a unit supplies an icon.
    if (iconName.isEmpty() || !mMarker)
        return;
    const double s = markerScale();
    mScale = s;
    const QColor colour = getPlayerColor();
    const int side = scaled(24, s);
    QImage image = mDataSource ? mDataSource->loadSmallImage(iconName) : QImage();
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the sprite.
        QPainter painter(&picture);
        if (!image.isNull())
            painter.drawImage(0, 0, image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        painter.setPen(colour);
        // A one pixel outline reaches a pixel beyond the given width and height, so subtracting 1
        // keeps the right and bottom edges inside the picture.
        painter.drawRect(0, 0, side - 1, side - 1);
    }
    icon->setPixmap(picture);

    const int units = static_cast<int>(ships.size() + personas.size());
    // Rounds up to full rows: 4 units give 7 / 4 = 1 row, 5 units give 8 / 4 = 2.
    const int rows = (units + kBoxesPerRow - 1) / kBoxesPerRow;
    const int neutral = mDataSource ? mDataSource->getNeutralPlayerID() : 0;
    const MarkLayout layout = markLayoutOf(markSideOf(getDisplayPlayerID(), neutral), rows, s);
    QPixmap marks(layout.size);
    marks.fill(Qt::black);
    QPixmap blank;
    HVPaintUtils::getPixmap(QStringLiteral("blank"), 0, blank);
    const int box = scaled(4, s);
    auto boxAt = [&layout](int index) {
        // Index 5 is the second box of the second row: 5 % 4 = 1 step along and 5 / 4 = 1 row
        // outward.
        return layout.first + layout.next * (index % kBoxesPerRow) + layout.nextRow * (index / kBoxesPerRow);
    };
    {
        QPainter painter(&marks);
        for (int i = 0; i < units; ++i) {
            const QRect square(boxAt(i), QSize(box, box));
            if (!blank.isNull())
                painter.drawPixmap(square, blank);
            // Ships take the first boxes in the player's colour; the personas after them are drawn
            // at half its brightness.
            painter.fillRect(square, i < static_cast<int>(ships.size()) ? colour : colour.darker(kPersonaDarkening));
        }
        if (!blank.isNull()) {
            const int filled = units % kBoxesPerRow;
            // Covers the unused end of the last row. Six units at scale 1 leave two slots free,
            // and (5 - 2) * 6 = 18 reaches past the box's edge, where the painter clips it.
            const int length = (5 - filled) * scaled(6, s);
            const bool across = layout.next.y() == 0;
            const QRect piece(0, 0, across ? length : 6, across ? 6 : length);
            painter.drawPixmap(boxAt(units) - QPoint(1, 1), blank, piece);
        }
    }
    mMarker->setPixmap(marks, true);
    mPixmapStale = false;
}

// Signals of the data source and the units.

void VXPlaymatFleet::handleFleetEstimatedTripTurnsSet(int fleetID, int turns)
{
    // The data source reports every fleet's turns through this signal, so those of other fleets
    // are dropped.
    if (fleetID != mElementID)
        return;
    mEstimatedTripTurns = turns;
    emit fleetEstimatedTripTurnsSet(turns);
}

void VXPlaymatFleet::handleFleetDestinationSet(int fleetID, int systemID)
{
    if (fleetID != mElementID)
        return;
    mDestinationSystemID = systemID;
    emit fleetDestinationSet(systemID);
    // A system ID of -1 means there is no ordered destination. Listeners are told before the dot
    // changes.
    if (systemID == -1)
        hideMotionIndicator();
    else
        showMotionIndicator();
}

void VXPlaymatFleet::handleFleetDestinationSet(int fleetID, int systemID, int third, int fourth)
{
    // The short form does all the work, so listeners get the one-argument fleetDestinationSet here
    // too.
    handleFleetDestinationSet(fleetID, systemID);
}

void VXPlaymatFleet::handleEntityInfluenceUpdated(int entityID, int value)
{
    // Only the fleet's ID is passed on; getInfluence adds up the units afresh for whoever needs
    // the total.
    emit influenceUpdated(mElementID);
}

#include "moc_vxplaymatfleet.cpp"
