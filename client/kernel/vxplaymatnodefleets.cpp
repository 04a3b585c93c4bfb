/*
 * Keeps the fleets at a star system filed by slot and draws from those lists one icon per slot, a
 * box with each player's influence and the coloured dots that circle the picture. A fleet comes in
 * through addFleet, placeFleet or, once its motion has ended, handleFleetArrived, and fileFleet
 * then files it, lays out the icons and refreshes the boxes. The lists hold element IDs, so a
 * fleet is looked up in the data source when needed and skipped if it is gone. A slot follows from
 * the fleet's display player, so after that player changes regroupFleets has to file the lists
 * anew. updateModifierMarkers makes the dots and starts or stops the animation, and advance moves
 * them.
 */
#include "client/kernel/vxplaymatnode.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatplayer.h"
#include "common/all/hverror.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvpixmapsprite.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// Pairs a slot with its offset from the system's position; y grows downward, so the upper slots
// have negative y offsets.
struct FleetSlot {
    int slotID;
    QPoint offset;
};

constexpr FleetSlot kFleetSlots[] = {{VXPlaymatNode::kFleetSlotTopLeft, {-25, -5}},
                                     {VXPlaymatNode::kFleetSlotTop, {-5, -30}},
                                     {VXPlaymatNode::kFleetSlotTopRight, {25, -5}},
                                     {VXPlaymatNode::kFleetSlotBottomLeft, {-25, 5}},
                                     {VXPlaymatNode::kFleetSlotBottomRight, {25, 5}}};

constexpr QSize kInfluenceBoxSize{17, 14};
constexpr int kInfluencePointSize = 8;
constexpr int kInfluenceFontId = 1;
constexpr int kInfluenceFlags = 68;
// The least height of the boxes above the system; influenceZ goes higher where a fleet at the
// system needs it.
constexpr int kInfluenceZ = 20;
constexpr int kModifierDotZ = 5;
constexpr int kModifierDotSide = 2;
// The time one advance call adds to the animation, so thirty calls make a second.
constexpr double kNodeAdvanceSeconds = 1.0 / 30.0;

} // namespace

VXPlaymatNode::~VXPlaymatNode()
{
    delete mTitleSprite;
    delete mBuildPointsSprite;
    // An entry may hold null, since looking up a player without a box adds one; deleting null does
    // nothing.
    for (auto& [playerID, box] : mInfluenceMarkers)
        delete box;
    for (auto& [playerID, dots] : mModifierMarkers)
        qDeleteAll(dots);
    // The lanes are not owned here: each is told to let go of this node, so that none keeps a
    // pointer to it.
    for (VXPlaymatEdge* edge : mEdges)
        edge->detachNode(this);
}

int VXPlaymatNode::neutralPlayerID() const
{
    // 0 stands for no neutral player, and getSlotForPlayer then leaves out its test for one.
    return mDataSource ? mDataSource->getNeutralPlayerID() : 0;
}

QColor VXPlaymatNode::panelColour(int playerID) const
{
    VXPlaymatPlayer* panel = mDataSource ? mDataSource->getPlayerByPlayerID(playerID) : nullptr;
    return panel ? panel->getPlayerColor() : QColor(Qt::white);
}

int VXPlaymatNode::getSlotForPlayer(int playerID, int neutralPlayerID)
{
    // Tested before the seats, so a neutral player whose ID is 3 stands at the top and not at the
    // bottom left.
    if (neutralPlayerID != 0 && playerID == neutralPlayerID)
        return kFleetSlotTop;
    switch (playerID) {
    case 1: return kFleetSlotTopLeft;
    case 2: return kFleetSlotTopRight;
    case 3: return kFleetSlotBottomLeft;
    case 4: return kFleetSlotBottomRight;
    default: return kFleetSlotTop;
    }
}

QPoint VXPlaymatNode::getSlotPosition(int slotID) const
{
    const auto slot = std::find_if(std::begin(kFleetSlots), std::end(kFleetSlots),
                                   [slotID](const FleetSlot& entry) { return entry.slotID == slotID; });
    // For a system at (100, 200) the top left slot is at (75, 195). An unknown slot gives the
    // system's own position.
    return getPosition() + (slot == std::end(kFleetSlots) ? QPoint(0, 0) : slot->offset);
}

QPoint VXPlaymatNode::getLaneExitPoint(VXPlaymatEdge* lane, VXPlaymatFleet* fleet) const
{
    if (!lane || !fleet) {
        qDebug("got null fleet or edge");
        return QPoint(0, 0);
    }
    // The end that is not this node is the far one, whichever way round the lane was made.
    VXPlaymatNode* far = lane->getStartNode() == this ? lane->getEndNode() : lane->getStartNode();
    const QPoint centre = getPosition();
    const QPoint offset = getSlotPosition(getSlotForPlayer(fleet->getDisplayPlayerID())) - centre;
    // Without a far node the direction is zero, the product below becomes 0 and the centre is
    // returned.
    const QPoint towardFar = (far ? far->getPosition() : centre) - centre;
    // In 64 bits: systems from a saved game may stand far enough apart that
    // the square of their distance does not fit an int.
    const int64_t dot = int64_t(offset.x()) * towardFar.x() + int64_t(offset.y()) * towardFar.y();
    // The slot lies at a right angle to the lane or on the side away from it, so no point along
    // the lane fits it.
    if (dot <= 0)
        return centre;
    int64_t length2 = int64_t(towardFar.x()) * towardFar.x() + int64_t(towardFar.y()) * towardFar.y();
    if (length2 == 0) {
        qDebug("got zero length between origin and destination");
        length2 = 1;
    }
    // The share of the lane at which the slot's projection falls. With the offset (25, -5) and the
    // far system at (100, 0) from here, it is 2500 / 10000 = 0.25, so the fleet crosses the lane
    // 25 to the right of the centre.
    const float t = static_cast<float>(dot) / static_cast<float>(length2);
    return centre + QPoint(static_cast<int>(towardFar.x() * t), static_cast<int>(towardFar.y() * t));
}

bool VXPlaymatNode::isFiled(VXPlaymatFleet* fleet) const
{
    // Looks in the slot of the fleet's present display player alone. A fleet whose player now
    // belongs to another slot counts as not filed until regroupFleets has run.
    const auto slot = mFleetsBySlot.find(getSlotForPlayer(fleet->getDisplayPlayerID()));
    return slot != mFleetsBySlot.end()
           && std::find(slot->second.begin(), slot->second.end(), fleet->getElementID()) != slot->second.end();
}

void VXPlaymatNode::fileFleet(VXPlaymatFleet* fleet)
{
    // Appends without a search, so callers test isFiled first. The list and the fleet's system are
    // set before the layout and the signal, so that both work with the fleet already in place.
    mFleetsBySlot[getSlotForPlayer(fleet->getDisplayPlayerID())].push_back(fleet->getElementID());
    fleet->setStarSystemID(mElementID);
    layoutFleets();
    emit fleetAttached(fleet->getElementID());
    // The unique connection keeps a fleet that is filed again from triggering the handler twice
    // for one change.
    connect(fleet, &VXPlaymatFleet::influenceUpdated, this, &VXPlaymatNode::handleFleetInfluenceUpdated,
            Qt::UniqueConnection);
    updateInfluenceMarkers(fleet->getDisplayPlayerID());
}

void VXPlaymatNode::addFleet(VXPlaymatFleet* fleet)
{
    hv_assert(fleet);
    // Adding a fleet that is already filed changes nothing and sends no second fleetAttached.
    if (!isFiled(fleet))
        fileFleet(fleet);
}

void VXPlaymatNode::placeFleet(int fleetID)
{
    if (VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr)
        addFleet(fleet);
}

void VXPlaymatNode::addArrivingFleet(VXPlaymatFleet* fleet)
{
    hv_assert(fleet);
    // Files nothing yet: the fleet enters the lists in handleFleetArrived, when its motion ends.
    if (!isFiled(fleet))
        connect(fleet, &VXPlaymatFleet::fleetMotionEnded, this, &VXPlaymatNode::handleFleetArrived,
                Qt::UniqueConnection);
}

void VXPlaymatNode::handleFleetArrived(int fleetID)
{
    VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr;
    if (!fleet)
        return;
    // A fleet filed while it still moved was passed over by layoutFleets, so it needs a layout now
    // to appear at its slot.
    if (isFiled(fleet))
        layoutFleets();
    else
        fileFleet(fleet);
}

void VXPlaymatNode::removeFleet(VXPlaymatFleet* fleet)
{
    hv_assert(fleet);
    // Searches every slot and not just the present player's, since the display player may have
    // changed after the fleet was filed.
    for (auto& [slotID, ids] : mFleetsBySlot) {
        const auto found = std::find(ids.begin(), ids.end(), fleet->getElementID());
        if (found != ids.end())
            ids.erase(found);
    }
    fleet->setStarSystemID(-1);
    fleet->requestSpritePixmapUpdate();
    // Runs after the ID has left the list, so that another fleet of the same slot can be shown in
    // its place.
    layoutFleets();
    emit fleetDetached(fleet->getElementID());
    disconnect(fleet, &VXPlaymatFleet::influenceUpdated, this, &VXPlaymatNode::handleFleetInfluenceUpdated);
    // Also ends a wait begun by addArrivingFleet; otherwise the end of a later motion would file
    // the fleet here again.
    disconnect(fleet, &VXPlaymatFleet::fleetMotionEnded, this, &VXPlaymatNode::handleFleetArrived);
    updateInfluenceMarkers(fleet->getDisplayPlayerID());
}

void VXPlaymatNode::removeFleetByID(int fleetID)
{
    if (VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr)
        removeFleet(fleet);
}

void VXPlaymatNode::regroupFleets()
{
    // The IDs are copied out before the lists are cleared. Fleets the data source no longer knows
    // drop out here. No signal is sent and nothing is laid out, so the icons move with the next
    // layoutFleets.
    IntegerList all;
    getAllFleets(all);
    mFleetsBySlot.clear();
    for (int fleetID : all) {
        if (VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr)
            mFleetsBySlot[getSlotForPlayer(fleet->getDisplayPlayerID())].push_back(fleetID);
    }
}

void VXPlaymatNode::getFleetsInSlot(int slotID, IntegerList& ids) const
{
    const auto slot = mFleetsBySlot.find(slotID);
    // Appends to what the caller's list already holds; an unused slot adds nothing.
    if (slot != mFleetsBySlot.end())
        ids.insert(ids.end(), slot->second.begin(), slot->second.end());
}

void VXPlaymatNode::getFleetsOfPlayer(int playerID, IntegerList& ids) const
{
    // Goes through all slots and compares the player of each fleet, because the top slot can hold
    // fleets of several players.
    for (const auto& [slotID, fleetIDs] : mFleetsBySlot) {
        for (int fleetID : fleetIDs) {
            VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr;
            if (fleet && fleet->getDisplayPlayerID() == playerID)
                ids.push_back(fleetID);
        }
    }
}

void VXPlaymatNode::getAllFleets(IntegerList& ids) const
{
    for (const auto& [slotID, fleetIDs] : mFleetsBySlot)
        ids.insert(ids.end(), fleetIDs.begin(), fleetIDs.end());
}

void VXPlaymatNode::layoutFleets()
{
    for (const auto& [slotID, fleetIDs] : mFleetsBySlot) {
        VXPlaymatFleet* shown = nullptr;
        for (int fleetID : fleetIDs) {
            VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr;
            // Moving and empty fleets are left as they are and cannot be the one shown for the
            // slot.
            if (!fleet || fleet->isMoving() || fleet->isEmpty())
                continue;
            fleet->requestSpritePixmapUpdate();
            fleet->moveSprite(getSlotPosition(slotID), false);
            // The fleets of a slot stand on the same point, so one icon stands for them: the
            // highest element ID wins, 40 out of 12, 40 and 31.
            if (!shown || fleet->getElementID() > shown->getElementID())
                shown = fleet;
        }
        if (shown)
            shown->makeVisible();
    }
    // The boxes take their height and numbers from the fleets, so they are refreshed with each
    // layout.
    updateInfluenceMarkers(-1);
}

void VXPlaymatNode::collectFleetUnits(int playerID, IntegerList& ships, IntegerList& personas,
                                      QString& iconName) const
{
    IntegerList fleetIDs;
    getFleetsOfPlayer(playerID, fleetIDs);
    int highest = 0;
    for (int fleetID : fleetIDs) {
        VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr;
        if (!fleet)
            continue;
        QString name;
        int priority = 0;
        fleet->collectOwnUnits(ships, personas, name, priority);
        // On equal priorities the earlier fleet keeps its icon: of 3, 5 and 5 the second fleet's
        // is used. If none is above 0, the caller's iconName stays unchanged.
        if (priority > highest) {
            highest = priority;
            iconName = name;
        }
    }
}

// Influence boxes.

int VXPlaymatNode::getInfluenceValue(int playerID) const
{
    IntegerList fleetIDs;
    getFleetsOfPlayer(playerID, fleetIDs);
    int value = 0;
    for (int fleetID : fleetIDs) {
        if (VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr)
            value += fleet->getInfluence();
    }
    // The system's own entry for the player comes on top of the fleets: fleets with 2 and 3 and an
    // entry of 1 give 6. A missing or non-integer entry adds nothing.
    ValueData own;
    if (getMapPropertyEntry(kInfluenceKey, playerID, &own) && own.isIntegerValue())
        value += own.getValueAsInteger();
    return value;
}

HVPixmapSprite* VXPlaymatNode::getInfluenceMarker(int playerID)
{
    // Returns null for a player without a box and leaves a null entry behind, which is why the
    // loops over the boxes allow for null.
    return mInfluenceMarkers[playerID];
}

int VXPlaymatNode::influenceZ() const
{
    // Above the markers of the fleets at the system, each icon with its box
    // of unit marks one higher: from the second seat on a fleet's icon
    // stands as high as the box or higher, and zoomed in, where the icon
    // grows over the box's place, it covered the box's number.
    int z = getZOrder() + kInfluenceZ;
    // With the system at height 10 the boxes start at 30; a fleet at height 35 lifts them to 37.
    for (const auto& [slotID, fleetIDs] : mFleetsBySlot)
        for (int fleetID : fleetIDs)
            if (const VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr)
                z = std::max(z, fleet->getZOrder() + 2);
    return z;
}

void VXPlaymatNode::setInfluenceMarker(int playerID, int value)
{
    // A reference into the map, so that a box made below is stored there at once.
    HVPixmapSprite*& box = mInfluenceMarkers[playerID];
    if (!box) {
        // No box is made for a value of 0 or less; one that exists is redrawn, and hidden at 0.
        if (value <= 0)
            return;
        box = new HVPixmapSprite(mContainer, mDataSource, mElementID);
    }
    box->setZValue(influenceZ());
    box->setVisible(value != 0);
    const QColor colour = panelColour(playerID);
    QPixmap pixmap(kInfluenceBoxSize);
    pixmap.fill(Qt::black);
    {
        // The scope ends this painter before the text engine gets the pixmap, since Qt allows one
        // active painter on a pixmap at a time.
        QPainter painter(&pixmap);
        painter.setPen(colour);
        // A one pixel outline reaches one past the given size, so 16 by 13 fills the 17 by 14 box.
        painter.drawRect(0, 0, kInfluenceBoxSize.width() - 1, kInfluenceBoxSize.height() - 1);
    }
    HVTextEngine::instance()->drawText(QString::number(value), kInfluencePointSize, kInfluenceFontId, &pixmap,
                                       pixmap.rect(), QRect(QPoint(2, 2), QPoint(14, 12)), colour.rgba(),
                                       kInfluenceFlags);
    box->setPixmap(pixmap, true);
}

void VXPlaymatNode::placeInfluenceMarkers()
{
    for (const auto& [playerID, box] : mInfluenceMarkers) {
        if (!box)
            continue;
        const int slot = getSlotForPlayer(playerID);
        const QPoint at = getSlotPosition(slot);
        const QSize size = itemSize(box);
        // Puts the box above or below the slot point and on its inner side where needed. At a
        // system at (100, 100) the top right slot is (125, 95), and a box of 17 by 14 goes to
        // (108, 81).
        switch (slot) {
        case kFleetSlotTopLeft: box->setPos(at.x(), at.y() - size.height()); break;
        case kFleetSlotTopRight: box->setPos(at.x() - size.width(), at.y() - size.height()); break;
        case kFleetSlotBottomRight: box->setPos(at.x() - size.width(), at.y()); break;
        default: box->setPos(at.x(), at.y()); break;
        }
    }
}

void VXPlaymatNode::updateInfluenceMarkers(int playerID)
{
    if (playerID == -1) {
        IntegerList players;
        if (mDataSource)
            mDataSource->collectPlayerIDs(players, false, false);
        for (int each : players)
            setInfluenceMarker(each, getInfluenceValue(each));
    } else {
        setInfluenceMarker(playerID, getInfluenceValue(playerID));
    }
    // Places all boxes, since one just made has no position yet and the fleets' slots decide where
    // it goes.
    placeInfluenceMarkers();
}

void VXPlaymatNode::handleFleetInfluenceUpdated(int fleetID)
{
    VXPlaymatFleet* fleet = mDataSource ? mDataSource->getFleet(fleetID) : nullptr;
    // If the fleet is gone its player is unknown, so every player's box is refreshed.
    updateInfluenceMarkers(fleet ? fleet->getDisplayPlayerID() : -1);
}

// Modification dots.

int VXPlaymatNode::countModifierCards(int playerID) const
{
    if (!mCard)
        return 0;
    ValueData children;
    // The node's own list of children comes first, even an empty one; the card's is asked when the
    // node has none.
    if (!HasProperties::getProperty(kChildrenKey, children) && !mCard->getProperty(kChildrenKey, children))
        return 0;
    if (!children.isIntegerListValue())
        return 0;
    Game* game = mCard->getGame();
    int count = 0;
    for (int childID : children.getValueAsIntegerList()) {
        // A child need not be a card, and an ID may no longer name an element; both give null and
        // are not counted.
        auto* card = game ? dynamic_cast<Card*>(game->getPlayElement(childID)) : nullptr;
        if (card && (card->isCardType(VXCard::kModificationType) || card->isCardType(VXCard::kMarkerType))
            && card->getPlayerID() == playerID)
            ++count;
    }
    return count;
}

void VXPlaymatNode::setModifierMarkers(int playerID, int count)
{
    QList<HVPixmapSprite*>& dots = mModifierMarkers[playerID];
    // Makes or removes just the difference: going from 3 dots to 5 adds two, from 3 to 1 takes the
    // last two away. New dots get their place on the circle in advance.
    while (dots.size() < count) {
        QPixmap pixmap(kModifierDotSide, kModifierDotSide);
        pixmap.fill(panelColour(playerID));
        auto* dot = new HVPixmapSprite(mContainer, mDataSource, mElementID);
        dot->setZValue(getZOrder() + kModifierDotZ);
        dot->setPixmap(pixmap, true);
        dot->show();
        dots.append(dot);
    }
    while (dots.size() > count) {
        HVPixmapSprite* dot = dots.takeLast();
        dot->hide();
        delete dot;
    }
}

void VXPlaymatNode::updateModifierMarkers()
{
    IntegerList players;
    if (mDataSource)
        mDataSource->collectPlayerIDs(players, false, false);
    int total = 0;
    for (int playerID : players) {
        const int count = countModifierCards(playerID);
        setModifierMarkers(playerID, count);
        total += count;
    }
    // A black hole's dots are made like others, but the zero total keeps its animation stopped.
    if (isSystemType(kBlackHoleType))
        total = 0;
    if (total > 0)
        startAnimation();
    else
        stopAnimation();
}

void VXPlaymatNode::advance()
{
    mTime += kNodeAdvanceSeconds;
    if (!mSprite)
        return;
    float angle = 0.0f;
    bool finished = false;
    if (!mRotationKeys.getValue(static_cast<float>(mTime), angle, kIPolLoopMode, finished))
        return;
    int groups = 0;
    // Counts the players with dots, as an emptied list stays in the map and must not take up a
    // share of the circle.
    for (const auto& [playerID, dots] : mModifierMarkers)
        groups += dots.isEmpty() ? 0 : 1;
    if (groups == 0)
        return;
    const float radius = static_cast<float>(itemSize(mSprite).width() / 2);
    // Spreads the groups evenly over a full turn: three players stand 120 degrees apart.
    const float step = 6.283185307f / static_cast<float>(groups);
    // A picture narrower than two pixels (one its store lacks) has no rim:
    // its dots stand together on its middle, where a step of 32 / 0 would
    // place every dot after the first at no number at all.
    const float dotStep = radius > 0.0f ? 32.0f / radius * 0.2f : 0.0f;
    const QPointF centre = mSprite->pos();
    for (const auto& [playerID, dots] : mModifierMarkers) {
        if (dots.isEmpty())
            continue;
        float b = angle;
        for (HVPixmapSprite* dot : dots) {
            dot->setPos(static_cast<int>(centre.x() + radius * std::cos(b)),
                        static_cast<int>(centre.y() + radius * std::sin(b)));
            // Dots of one group keep about 6.4 pixels apart along the rim at any radius: the step
            // is 0.2 radians at radius 32 and 0.4 at radius 16.
            b -= dotStep;
        }
        angle -= step;
    }
}
