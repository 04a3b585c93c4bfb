/*
 * Builds, finds and removes the objects of the galaxy board, and keeps its zoom, scroll and skip
 * state. Objects are made through one template that puts them in a map by element id and attaches
 * them to the canvas, and the getters read those same maps. The screen is to be set before the
 * first data change, because the summary is tied to the screen only when it is made; setting up
 * the canvas then starts the frame timer. Most match queries give an empty or neutral answer while
 * no match is bound. Teardown runs in a fixed order, as fleets and units still look at other board
 * objects while they go.
 */
#include "client/kernel/vxgamedatasource.h"

#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/ui/vxgamescreen.h"
#include "common/all/animationpace.h"
#include "common/all/hverror.h"
#include "common/game/card.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvsettings.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "rules/game/vxgame.h"
#include "rules/game/vxplayer.h"

#include <cmath>

namespace {

const QString kScaleFactorKey = QStringLiteral("/playmat/scaleFactor");

// A stored zoom that is not a finite number counts as 1.
double storedScaleFactor()
{
    const double stored = HVSettings::instance()->readAccountDoubleEntry(kScaleFactorKey, 1.0);
    const double scale = std::isfinite(stored) ? stored : 1.0;
    // These bounds are narrower than those of live zooming, so a zoom of 5.0 that was saved comes
    // back as 3.0, and one of 0.4 as 0.5.
    if (scale >= VXGameDataSource::kMaxStoredScaleFactor)
        return VXGameDataSource::kMaxStoredScaleFactor;
    if (scale < VXGameDataSource::kMinStoredScaleFactor)
        return VXGameDataSource::kMinStoredScaleFactor;
    return scale;
}

// Uses find rather than the index operator, so that asking for an unknown id yields null and adds
// no empty entry to the map.
template <class T>
T* lookup(const std::map<int, T*>& map, int elementID)
{
    const auto found = map.find(elementID);
    return found == map.end() ? nullptr : found->second;
}

} // namespace

VXGameDataSource::VXGameDataSource(QObject* parent, const char* name) : HVDataSource(parent)
{
    setObjectName(QString::fromLatin1(name ? name : ""));
    if (sEventSink)
        sEventSink->installEventFilter(this);
    connect(this, &VXGameDataSource::phaseTurnChange, this, &VXGameDataSource::handlePhaseTurnChange);
    mScaleFactor = storedScaleFactor();
}

VXGameDataSource::~VXGameDataSource()
{
    mAdvanceTimer.stop();
    // The platform's part lets the canvas go afterwards; our layout must not
    // run then.
    if (HVCanvasContainer* container = getCanvasContainer())
        disconnect(container, nullptr, this, nullptr);
    // Fleets leave their star systems, and units their fleets, while the
    // maps still name only live objects and the match's cards they read are
    // alive; then the other board objects go, and the match stops.
    for (auto fleet = mFleets.begin(); fleet != mFleets.end(); fleet = mFleets.begin()) {
        // The entry leaves the map before the delete, so a lookup made from the destructor cannot
        // find the dying fleet. The loop starts again at begin() because that destructor may
        // itself change the map.
        VXPlaymatFleet* gone = fleet->second;
        mFleets.erase(fleet);
        delete gone;
    }
    for (auto entity = mEntities.begin(); entity != mEntities.end(); entity = mEntities.begin()) {
        VXPlaymatEntity* gone = entity->second;
        mEntities.erase(entity);
        delete gone;
    }
    // Direct children only: a board object nested in another is deleted by its parent, and listing
    // it here as well would delete it twice.
    qDeleteAll(findChildren<VXPlaymatBase*>(Qt::FindDirectChildrenOnly));
    // A match stopped elsewhere first (a new standalone game stops the one
    // that ran) is gone already.
    if (mGame && Game::findGame(mGameID) == mGame)
        mGame->stop();
    mGame = nullptr;
}

// Null is accepted and only clears the screen. Call it once for a screen: these connections are
// not unique ones, so a second call would make each waypoint or card play handled twice.
void VXGameDataSource::setGameScreen(VXGameScreen* screen)
{
    mGameScreen = screen;
    setOwnerScreen(screen);
    if (!screen)
        return;
    connect(screen, &VXGameScreen::waypointSet, this, &VXGameDataSource::handleWaypointSet);
    connect(screen, &VXGameScreen::cardPlayed, this, &VXGameDataSource::handleCardPlayed);
}

void VXGameDataSource::dataChanged()
{
    // The summary is made on the first call only, and its resize connection with it. An owner
    // screen set after that call would not be connected to it.
    if (!mSummary) {
        mSummary = new VXPlaymatSummary(this, "summary!");
        registerPlaymatObject(mSummary);
        if (auto* screen = qobject_cast<VXGameScreen*>(ownerScreen()))
            connect(screen, &VXGameScreen::resized, mSummary, &VXPlaymatSummary::handleResize);
    }
    auto* game = dynamic_cast<VXGame*>(Game::getCurrentGame());
    hv_assert_quoted(game, "this->game");
    mGame = game;
    // The id is kept beside the pointer so that the destructor can ask whether the match still
    // exists without touching an object that may be gone.
    mGameID = game->getGameID();
}

void VXGameDataSource::setupTable(HVTableContainer* tableContainer)
{
    HVDataSource::setupTable(tableContainer);
    if (tableContainer->table())
        tableContainer->table()->setColumnCount(0);
}

void VXGameDataSource::setupCanvas(HVCanvasContainer* canvasContainer)
{
    populateCanvas(canvasContainer);
    // The unique connections let this run again for the same container without a handler being
    // called twice for one event.
    connect(canvasContainer, qOverload<int>(&HVContainer::elementExecuted), this,
            &VXGameDataSource::handleElementExecuted, Qt::UniqueConnection);
    connect(canvasContainer, &HVContainer::elementRequestedContextMenu, this,
            &VXGameDataSource::handleRequestedContextMenu, Qt::UniqueConnection);
    connect(canvasContainer, &HVContainer::defaultRequestedContextMenu, this,
            &VXGameDataSource::handleDefaultRequestedContextMenu, Qt::UniqueConnection);
    connect(canvasContainer->getCanvas(), &HVCanvas::advanced, this, &VXGameDataSource::handleCanvasAdvanced,
            Qt::UniqueConnection);
    // Drops the timer's link to the canvas of an earlier call; otherwise that canvas would go on
    // advancing, or the same one would advance twice per tick.
    disconnect(&mAdvanceTimer, nullptr, nullptr, nullptr);
    connect(&mAdvanceTimer, &QTimer::timeout, canvasContainer->getCanvas(), &HVCanvas::advance);
    // One frame each time the timer fires: at another pace the same frames
    // come faster or slower.
    mAdvanceTimer.start(AnimationPace::wallMilliseconds(kAdvanceMilliseconds));
}

void VXGameDataSource::fillTableCell(int row, int elementId, int key, bool rebuilding)
{
    // The board shows no table columns.
}

template <class T>
T* VXGameDataSource::findOrCreate(std::map<int, T*>& map, int elementID, const char* name)
{
    // The full re-post describes the board again: an object the id already
    // has takes the new values, so that no second one stays on the board.
    T*& slot = map[elementID];
    // The index operator has just put a null in the map for a new id. The object is stored there
    // before it is registered, so code run by the registration can already find it by id, though
    // its own element id is set only afterwards.
    if (!slot) {
        slot = new T(this, name);
        registerPlaymatObject(slot);
        slot->setElementID(elementID);
    }
    return slot;
}

VXPlaymatNode* VXGameDataSource::createStarSystem(int elementID, int systemType)
{
    VXPlaymatNode* system = findOrCreate(mStarSystems, elementID, "star system!");
    system->setSystemType(systemType);
    requestPerformLayout();
    return system;
}

// Both star systems must exist before the lane. If either is missing the result is null, so
// callers have to check it.
VXPlaymatEdge* VXGameDataSource::createJumpLane(int elementID, int startID, int endID, int waypoints)
{
    VXPlaymatNode* start = getStarSystem(startID);
    VXPlaymatNode* end = getStarSystem(endID);
    if (!start || !end) {
        qWarning("ending node: 0x%llx (%d) starting node: 0x%llx (%d)",
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(end)), endID,
                 static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(start)), startID);
        return nullptr;
    }
    // Reached only once both ends are known, so a refused lane leaves no half-made entry, and a
    // lane that already has this id stays unchanged.
    VXPlaymatEdge* lane = findOrCreate(mJumpLanes, elementID, "edge!");
    lane->setStartNode(start);
    lane->setEndNode(end);
    lane->setLength(waypoints);
    requestPerformLayout();
    return lane;
}

VXPlaymatFleet* VXGameDataSource::createFleet(int elementID, int ownerID)
{
    VXPlaymatFleet* fleet = findOrCreate(mFleets, elementID, "fleet!");
    fleet->setOwnerID(ownerID);
    // Sent for a re-posted fleet too, so listeners must cope with an id they already know. The
    // owner is set by then.
    emit fleetAdded(elementID);
    return fleet;
}

void VXGameDataSource::removeFleet(int elementID)
{
    const auto found = mFleets.find(elementID);
    if (found == mFleets.end())
        return;
    VXPlaymatFleet* fleet = found->second;
    mFleets.erase(found);
    delete fleet;
    // Sent after the delete: listeners get an id for which getFleet already returns null, and can
    // use it only to drop their own records.
    emit fleetRemoved(elementID);
}

// The two ids differ in use: the element id is the map's key, while the player id is what
// getPlayerByPlayerID searches for.
VXPlaymatPlayer* VXGameDataSource::createPlayer(int elementID, int playerID)
{
    VXPlaymatPlayer* player = findOrCreate(mPlayers, elementID, "player!");
    player->setPlayerID(playerID);
    return player;
}

VXPlaymatEntity* VXGameDataSource::createEntity(int elementID)
{
    return findOrCreate(mEntities, elementID, "entity!");
}

// Unlike removeFleet this sends no signal; an unknown id is ignored.
void VXGameDataSource::removeEntity(int elementID)
{
    const auto found = mEntities.find(elementID);
    if (found == mEntities.end())
        return;
    VXPlaymatEntity* entity = found->second;
    mEntities.erase(found);
    delete entity;
}

VXPlaymatNode* VXGameDataSource::getStarSystem(int elementID) const
{
    return lookup(mStarSystems, elementID);
}

VXPlaymatEdge* VXGameDataSource::getJumpLane(int elementID) const
{
    return lookup(mJumpLanes, elementID);
}

VXPlaymatFleet* VXGameDataSource::getFleet(int elementID) const
{
    return lookup(mFleets, elementID);
}

VXPlaymatPlayer* VXGameDataSource::getPlayer(int elementID) const
{
    return lookup(mPlayers, elementID);
}

VXPlaymatEntity* VXGameDataSource::getEntity(int elementID) const
{
    return lookup(mEntities, elementID);
}

VXPlaymatPlayer* VXGameDataSource::getPlayerByPlayerID(int playerID) const
{
    for (const auto& [elementID, player] : mPlayers) {
        if (player->getPlayerID() == playerID)
            return player;
    }
    return nullptr;
}

// The maps are asked in a fixed order and the first hit wins: players, fleets, star systems,
// lanes, units.
VXPlaymatBase* VXGameDataSource::getPlaymatElement(int elementID) const
{
    if (VXPlaymatBase* player = getPlayer(elementID))
        return player;
    if (VXPlaymatBase* fleet = getFleet(elementID))
        return fleet;
    if (VXPlaymatBase* system = getStarSystem(elementID))
        return system;
    if (VXPlaymatBase* lane = getJumpLane(elementID))
        return lane;
    if (VXPlaymatBase* entity = getEntity(elementID))
        return entity;
    // The summary is in none of the maps and answers to its reserved id; the result is still null
    // before the first dataChanged.
    return elementID == kSummaryElementID ? mSummary : nullptr;
}

void VXGameDataSource::registerPlaymatObject(VXPlaymatBase* object)
{
    object->setContainer(getCanvasContainer());
    object->attachToCanvas(this);
}

void VXGameDataSource::addAnimatedObject(VXPlaymatBase* object)
{
    // An object is listed once however often it is added. The entries are guarded pointers that
    // turn null when their object is deleted, so none of them dangles.
    for (const QPointer<VXPlaymatBase>& entry : mAnimatedObjects) {
        if (entry == object)
            return;
    }
    mAnimatedObjects.append(QPointer<VXPlaymatBase>(object));
}

void VXGameDataSource::removeAnimatedObject(VXPlaymatBase* object)
{
    mAnimatedObjects.removeIf([object](const QPointer<VXPlaymatBase>& entry) { return entry == object; });
}

// Stricter than getJumpLane: without a bound match the answer is false even for a lane in the map.
bool VXGameDataSource::hasJumpLane(int elementID) const
{
    return mGame && mJumpLanes.count(elementID) != 0;
}

int VXGameDataSource::getNeutralPlayerID() const
{
    const Player* neutral = mGame ? mGame->getNeutralPlayer() : nullptr;
    return neutral ? neutral->getPlayerID() : 0;
}

// Appends to the list. The first flag leaves out the one player the match names as its neutral,
// the second each seat that reports itself neutral; a player that is not a VXPlayer passes the
// second test.
void VXGameDataSource::collectPlayerIDs(IntegerList& ids, bool skipNeutralPlayer, bool skipNeutralPlayers) const
{
    if (!mGame)
        return;
    const Player* neutral = mGame->getNeutralPlayer();
    for (Player* player : mGame->getPlayers()) {
        if (skipNeutralPlayer && player == neutral)
            continue;
        const auto* seat = dynamic_cast<const VXPlayer*>(player);
        if (skipNeutralPlayers && seat && seat->isNeutralPlayer())
            continue;
        ids.push_back(player->getPlayerID());
    }
}

void VXGameDataSource::collectOrderedPlayerIDs(IntegerList& ids, bool skipNeutral) const
{
    if (!mGame)
        return;
    if (!skipNeutral) {
        // Replaces what the list held, whereas the filtered path below appends to it.
        ids = mGame->getPlayerIDs();
        return;
    }
    const Player* neutral = mGame->getNeutralPlayer();
    for (int playerID : mGame->getPlayerIDs()) {
        const Player* player = mGame->getPlayer(playerID);
        // The cast also fails on null, so an id without a player is skipped along with players of
        // another type.
        if (dynamic_cast<const VXPlayer*>(player) && player != neutral)
            ids.push_back(playerID);
    }
}

// Goes from the fleet to the fleets stacked at its location, to their units, to the cards in each
// unit and the cards those hold. The board supplies the fleets and unit ids, the match the cards,
// so nothing is added without a match.
void VXGameDataSource::collectFleetCards(IntegerList& ids, int fleetID) const
{
    VXPlaymatFleet* fleet = getFleet(fleetID);
    if (!fleet)
        return;
    const int displayPlayer = fleet->getDisplayPlayerID();
    IntegerList stacked;
    fleet->collectFleetsAtLocation(stacked, displayPlayer);
    for (int stackedID : stacked) {
        VXPlaymatFleet* each = getFleet(stackedID);
        // The stack may name a fleet the board no longer has, or one shown for another player;
        // neither may add its cards.
        if (!each || each->getDisplayPlayerID() != displayPlayer)
            continue;
        IntegerList units;
        each->appendEntityIDs(units);
        for (int unitID : units) {
            PlayElement* unit = mGame ? mGame->getPlayElement(unitID) : nullptr;
            if (!unit)
                continue;
            CardList cards;
            unit->collectContainedCards(cards);
            for (Card* card : cards) {
                CardList held;
                card->collectAllCards(held);
                for (Card* each : held)
                    ids.push_back(each->getElementID());
            }
        }
    }
}

bool VXGameDataSource::noPlaymatScrolling() const
{
    return mGame && mGame->getGameOption("noplaymatscrolling") == 1;
}

bool VXGameDataSource::isObserver() const
{
    return mGame && mGame->isObserverMode();
}

// Does not limit the scale: callers pass a positive value, since the next change divides by it.
void VXGameDataSource::setScaleFactor(double scale, bool relayout)
{
    if (noPlaymatScrolling())
        return;
    const double old = mScaleFactor;
    mScaleFactor = scale;
    // Listeners run before the scroll position is converted, so they see the new scale with the
    // old position.
    emit scalingFactorChanged(scale);
    // Keeps the same map point in place: the position is taken back to scale 1, rounded, then
    // scaled up. From 2.0 to 3.0, an x of 301 becomes 150.5, rounds to 151 and ends as 453.
    mScrollPosition = QPoint(static_cast<int>(std::lround(mScrollPosition.x() / old) * scale),
                             static_cast<int>(std::lround(mScrollPosition.y() / old) * scale));
    mPanOffset = QPoint(0, 0);
    if (relayout)
        performLayout();
    HVSettings::instance()->writeAccountEntry(kScaleFactorKey, scale);
}

void VXGameDataSource::zoomBy(int delta)
{
    const double scale = mScaleFactor;
    // A tolerance is needed because repeated fractional steps seldom land on exactly 1.0.
    const bool atOne = scale > 0.999 && scale < 1.001;
    // Below 1 the steps are five times finer, and at 1 the direction decides. A delta of 120 goes
    // from 1.0 to 1.25, while -120 goes to 0.95.
    const bool slow = atOne ? delta < 0 : scale < 1.0;
    const double step = delta / (slow ? 2400.0 : 480.0);
    double next = scale + step;
    if (next >= kMaxScaleFactor)
        next = kMaxScaleFactor;
    if (next <= kMinScaleFactor)
        next = kMinScaleFactor;
    setScaleFactor(next, true);
}

void VXGameDataSource::setScrollPosition(const QPoint& position, bool relayout)
{
    if (noPlaymatScrolling())
        return;
    mScrollPosition = position;
    if (relayout)
        performLayout();
}

// Only stores the offset; it starts no layout, and the next zoom change resets it to zero.
void VXGameDataSource::setPanOffset(const QPoint& offset)
{
    if (!noPlaymatScrolling())
        mPanOffset = offset;
}

QString VXGameDataSource::toolTipText(int elementId, int layoutIndex)
{
    VXPlaymatBase* element = getPlaymatElement(elementId);
    return element ? element->getInfoText(layoutIndex) : QString();
}

QRect VXGameDataSource::toolTipRect(int elementId, int layoutIndex)
{
    VXPlaymatBase* element = getPlaymatElement(elementId);
    return element ? element->getRightLabelRect(layoutIndex) : QRect();
}

QRect VXGameDataSource::toolTipArea(int elementId, int layoutIndex)
{
    VXPlaymatBase* element = getPlaymatElement(elementId);
    return element ? element->getLeftLabelRect(layoutIndex) : QRect();
}

void VXGameDataSource::setSkipBattleAnimations(bool skip)
{
    // Outside combat the call is ignored in both directions, so the flag cannot be cleared here
    // either.
    if (mCurrentPhase != kCombatPhase)
        return;
    mSkipBattleAnimations = skip;
    if (skip)
        mAnimationTimeFactor = 0.0;
}

void VXGameDataSource::setSkipToNextTurn(bool skip)
{
    if (mCurrentPhase == kPlanningPhase)
        return;
    mSkipToNextTurn = skip;
    // Set directly, because setSkipBattleAnimations would refuse outside the combat phase. Passing
    // false leaves this flag as it was.
    if (skip)
        mSkipBattleAnimations = true;
}

#include "moc_vxgamedatasource.cpp"
