/*
 * Shows one battle on its own canvas: the units of each player in columns, the player panels, the
 * summary, the round bar, the background and the passing effects. Signals of the game data source
 * drive it. Joining and leaving change the shared maps of positions, leaders and ships, after
 * which performLayout places everything anew; shots, damage and explosions only read the places of
 * the sprites and add short-lived sprites that delete themselves. connectToGame must come before
 * buildBattleView, which looks up the star system through the game source.
 */
#include "client/kernel/vxbattledatasource.h"

#include "client/kernel/vxgamedatasource.h"
#include "client/kernel/vxplaymatcard.h"
#include "client/kernel/vxplaymatcombatroundbar.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsprite.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/kernel/vxplaymattext.h"
#include "client/widgets/vxentitysprite.h"
#include "common/kernel/hvpaintutils.h"
#include "client/ui/vxgamescreen.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvpixmapsprite.h"

#include <algorithm>
#include <cmath>

namespace {

// The frame step of every effect: a thirtieth of a second as a float.
constexpr float kBattleFrameStep = 1.0f / 30.0f;
// Rising effects and damage figures use this time as it stands; shots and explosions multiply
// theirs by the animation time factor.
constexpr float kBattleRiseSeconds = 2.0f;
// Position 2 stands at the right edge, beyond positions 3 to 5, so shotAngle ranks it as 10 rather
// than 2.
constexpr int kBattleSecondPositionWeight = 10;

// For these system types placeBackground puts the picture in the middle of the view, whoever holds
// the system.
bool hasCentredBackground(int systemType)
{
    static constexpr int kCentred[] = {20005, 20008, 20009, 20010, 20015, 20017};
    return std::find(std::begin(kCentred), std::end(kCentred), systemType) != std::end(kCentred);
}

// For these types buildBattleView makes no background sprite, and mBackground stays unset.
bool hasNoBackground(int systemType)
{
    return systemType == 20006 || systemType == 20007;
}

} // namespace

VXBattleDataSource::VXBattleDataSource(QObject* parent, const char* name) : HVDataSource(parent)
{
    setObjectName(QString::fromLatin1(name));
    loadFrames(mDamageFrames, "damage%04d", 90);
    loadFrames(mMissileFrames, "missile%02d", 90);
    loadFrames(mTorpedoFrames, "torp%04d", 30);
    loadFrames(mExplosionFrames, "explode%04d", 80);
    loadFrames(mHealFrames, "heal%04d", 90);
}

VXBattleDataSource::~VXBattleDataSource()
{
    // The loop walks a copy and the member is emptied first, so nothing that happens while a card
    // finishes can change the list under the loop.
    const QList<QPointer<VXPlaymatCard>> cards = mCards;
    mCards.clear();
    for (VXPlaymatCard* card : cards) {
        if (!card)
            continue;
        // Cut off before the card is finished: its destroyed signal must not reach
        // removePlaymatCard on an object that is being torn down.
        disconnect(card, nullptr, this, nullptr);
        card->handleDone(true);
    }
    delete mBackground;
}

// File numbers start at 1, so "damage%04d" with a count of 90 asks for damage0001 to damage0090. A
// pixmap is appended for each number whatever the lookup gives, which keeps list index i at file
// number i + 1.
void VXBattleDataSource::loadFrames(QList<QPixmap>& frames, const char* format, int count)
{
    frames.reserve(count);
    for (int i = 1; i <= count; ++i) {
        QPixmap pixmap;
        HVPaintUtils::getPixmap(QString::asprintf(format, i), 0, pixmap);
        frames.append(pixmap);
    }
}

// An effect number that matches no case gets the healing frames.
const QList<QPixmap>& VXBattleDataSource::getFrames(int effect) const
{
    switch (effect) {
    case kDamageFrames: return mDamageFrames;
    case kMissileFrames: return mMissileFrames;
    case kTorpedoFrames: return mTorpedoFrames;
    case kExplosionFrames: return mExplosionFrames;
    default: return mHealFrames;
    }
}

// A null source is stored too, and the other methods test for it. The connections are plain ones,
// so a second call with the same source would run each handler twice for one signal.
void VXBattleDataSource::connectToGame(VXGameDataSource* source)
{
    mGameDataSource = source;
    if (!source)
        return;
    connect(source, &VXGameDataSource::battleRoundStarted, this, &VXBattleDataSource::handleBattleRoundStarted);
    connect(source, &VXGameDataSource::battleRoundEnded, this, &VXBattleDataSource::handleBattleRoundEnded);
    connect(source, &VXGameDataSource::torpedoFired, this, &VXBattleDataSource::handleTorpedoFired);
    connect(source, &VXGameDataSource::missileFired, this, &VXBattleDataSource::handleMissileFired);
    connect(source, &VXGameDataSource::beamFired, this, &VXBattleDataSource::handleBeamFired);
    connect(source, &VXGameDataSource::cannonFired, this, &VXBattleDataSource::handleCannonFired);
    connect(source, &VXGameDataSource::damageReceived, this, &VXBattleDataSource::handleDamageReceived);
    connect(source, &VXGameDataSource::healingReceived, this, &VXBattleDataSource::handleHealingReceived);
    connect(source, &VXGameDataSource::entityExploded, this, &VXBattleDataSource::handleEntityExploded);
    connect(source, &VXGameDataSource::entityLeftBattle, this, &VXBattleDataSource::handleEntityLeftBattle);
    connect(source, &VXGameDataSource::addPlayerToBattle, this, &VXBattleDataSource::handleAddPlayerToBattle);
    connect(source, &VXGameDataSource::addShipToBattle, this, &VXBattleDataSource::handleAddShipToBattle);
    connect(source, &VXGameDataSource::addLeaderToBattle, this, &VXBattleDataSource::handleAddLeaderToBattle);
    connect(source, &VXGameDataSource::displayCardAndWait, this, &VXBattleDataSource::handleDisplayCardAndWait);
}

void VXBattleDataSource::buildBattleView()
{
    mSummary = new VXPlaymatSummary(this, "summary");
    mSummary->setOnGalaxyMap(false);
    mSummary->setMode(VXPlaymatSummary::kBattleMode);
    mSummary->setContainer(getCanvasContainer());
    mSummary->attachToCanvas(mGameDataSource);
    if (HVScreen* screen = ownerScreen())
        connect(screen, &HVScreen::resized, mSummary, &VXPlaymatSummary::handleResize);

    VXPlaymatNode* system = mGameDataSource ? mGameDataSource->getStarSystem(mBattleSystemID) : nullptr;
    int systemType = kDefaultSystemType;
    QString backgroundName = QStringLiteral("industrial_world_battle");
    if (system) {
        systemType = system->getSystemType();
        // Read once here; placeBackground later compares this player with the battle positions to
        // choose a side.
        mSystemPlayerID = system->getDisplayPlayerID();
    }
    mCentreBackground = hasCentredBackground(systemType);
    if (!hasNoBackground(systemType)) {
        // Without a known system the default type and picture name set above remain in use.
        if (system)
            backgroundName = system->getImageName() + QStringLiteral("_battle");
        mBackground = new HVPixmapSprite(getCanvasContainer(), this, mBattleSystemID);
        mBackground->setPixmapName(backgroundName, 0, false);
        mBackground->setZValue(-100);
        // Hidden until placeBackground has given it a position, so it does not show at the canvas
        // origin first.
        mBackground->hide();
    }

    mRoundBar = new VXPlaymatCombatRoundBar(this, "roundBar");
    mRoundBar->setOnGalaxyMap(false);
    mRoundBar->setElementID(mBattleSystemID);
    mRoundBar->setContainer(getCanvasContainer());
    mRoundBar->attachToCanvas(mGameDataSource);
    updateAllElements();
}

// Gives 0 for a player who has no position yet; getColumnStart then answers 0 and
// getColumnDirection 1.
int VXBattleDataSource::getPosition(int playerID) const
{
    const auto found = mPositions.find(playerID);
    return found == mPositions.end() ? 0 : found->second;
}

// Left edge of a player's first column. Position 1 is at the left; position 2 is measured from the
// right edge, so a container 1000 wide gives 865; positions 3 to 5 stand 120 apart between them.
int VXBattleDataSource::getColumnStart(int position) const
{
    switch (position) {
    case 1: return 5;
    case 2: {
        const HVCanvasContainer* container = getCanvasContainer();
        return container ? container->geometry().width() - 135 : 0;
    }
    case 3: return 380;
    case 4: return 500;
    case 5: return 620;
    default: return 0;
    }
}

// Says which way further columns go when the first is full. Position 2 is at the right edge and
// must grow leftwards. Position 3 grows to the right until somebody holds position 4, whose column
// is there, and from then on to the left.
int VXBattleDataSource::getColumnDirection(int position) const
{
    if (position == 2)
        return -1;
    if (position == 3) {
        const bool fourthTaken = std::any_of(mPositions.begin(), mPositions.end(),
                                             [](const auto& entry) { return entry.second == 4; });
        return fourthTaken ? -1 : 1;
    }
    return 1;
}

// Distance between two columns of one player. The limits of 12 and 20 are the ones
// createSpriteForElement uses for the size mode and have to change together with them: 12 units
// give 75, 13 give 45 and 21 give 55.
int VXBattleDataSource::columnStep(int unitCount)
{
    if (unitCount > 20)
        return 55;
    if (unitCount > 12)
        return 45;
    return 75;
}

// Appends to the list without clearing it, which lets collectElementIDs gather several players in
// one list. The leader comes first and so takes the top of the player's first column.
void VXBattleDataSource::playerElements(int playerID, std::vector<int>& ids) const
{
    const auto leader = mLeaders.find(playerID);
    if (leader != mLeaders.end())
        ids.push_back(leader->second);
    const auto ships = mShips.find(playerID);
    if (ships != mShips.end())
        ids.insert(ids.end(), ships->second.begin(), ships->second.end());
}

void VXBattleDataSource::collectElementIDs(std::vector<int>& ids) const
{
    if (!mGameDataSource)
        return;
    IntegerList players;
    mGameDataSource->collectOrderedPlayerIDs(players, false);
    for (int playerID : players)
        playerElements(playerID, ids);
}

// Half the leader's leadership in whole numbers, so 7 gives 3. No leader, no game source or an
// unknown entity gives 0.
int VXBattleDataSource::getLeadershipBonus(int playerID) const
{
    const auto leader = mLeaders.find(playerID);
    if (leader == mLeaders.end() || !mGameDataSource)
        return 0;
    const VXPlaymatEntity* unit = mGameDataSource->getEntity(leader->second);
    return unit ? unit->getIntProperty(kLeadershipKey) / 2 : 0;
}

void VXBattleDataSource::setShipBonuses(int playerID, int bonus)
{
    const auto ships = mShips.find(playerID);
    if (ships == mShips.end() || !mGameDataSource)
        return;
    for (int shipID : ships->second) {
        if (VXPlaymatEntity* unit = mGameDataSource->getEntity(shipID))
            unit->setIntProperty(kLeadershipBonusKey, bonus);
    }
}

void VXBattleDataSource::refreshFleetBonuses()
{
    VXPlaymatNode* system = mGameDataSource ? mGameDataSource->getStarSystem(mBattleSystemID) : nullptr;
    if (!system)
        return;
    IntegerList fleets;
    system->getAllFleets(fleets);
    for (int fleetID : fleets) {
        if (VXPlaymatFleet* fleet = mGameDataSource->getFleet(fleetID))
            fleet->updateLeadershipBonus();
    }
}

void VXBattleDataSource::addPlayer(int playerID)
{
    // A position is handed out once and kept for the whole battle, so the ship and leader handlers
    // can call this each time.
    if (mPositions.count(playerID))
        return;
    mPositions[playerID] = mNextPosition++;
    // The neutral player takes a position, which its units need for their columns, but gets no
    // panel.
    if (!mGameDataSource || playerID == mGameDataSource->getNeutralPlayerID())
        return;
    VXPlaymatPlayer* mapPanel = mGameDataSource->getPlayerByPlayerID(playerID);
    if (!mapPanel)
        return;
    auto* panel = new VXPlaymatPlayer(this, "player!");
    panel->setOnGalaxyMap(false);
    panel->setAvatarStyle(2);
    panel->setContainer(getCanvasContainer());
    panel->attachToCanvas(mGameDataSource);
    panel->copyStateFrom(*mapPanel);
    mPlayerPanels.append(panel);
    requestUpdateAllElements();
}

// Only the local player is added from this signal; others are added when their first ship or
// leader arrives.
void VXBattleDataSource::handleAddPlayerToBattle(int playerID)
{
    if (mGameDataSource && playerID == mGameDataSource->getMyPlayerID())
        addPlayer(playerID);
}

void VXBattleDataSource::handleAddShipToBattle(int playerID, int shipID)
{
    addPlayer(playerID);
    const auto left = std::find(mLeftBattle.begin(), mLeftBattle.end(), shipID);
    // A unit that comes back must be taken off this list, or performLayout would go on hiding it.
    if (left != mLeftBattle.end())
        mLeftBattle.erase(left);
    const int bonus = getLeadershipBonus(playerID);
    if (VXPlaymatEntity* unit = mGameDataSource ? mGameDataSource->getEntity(shipID) : nullptr) {
        // The unique connection keeps a unit that joins again from being rendered twice for one
        // update.
        connect(unit, &VXPlaymatEntity::entityUpdated, this, &VXBattleDataSource::handleEntityUpdated,
                Qt::UniqueConnection);
        unit->setIntProperty(kLeadershipBonusKey, bonus);
    }
    mShips[playerID].push_back(shipID);
    performLayout();
    requestUpdateAllElements();
}

void VXBattleDataSource::handleAddLeaderToBattle(int playerID, int leaderID)
{
    addPlayer(playerID);
    const auto left = std::find(mLeftBattle.begin(), mLeftBattle.end(), leaderID);
    if (left != mLeftBattle.end())
        mLeftBattle.erase(left);
    mLeaders[playerID] = leaderID;
    if (VXPlaymatEntity* unit = mGameDataSource ? mGameDataSource->getEntity(leaderID) : nullptr) {
        connect(unit, &VXPlaymatEntity::entityUpdated, this, &VXBattleDataSource::handleEntityUpdated,
                Qt::UniqueConnection);
        // Ships already in the battle get the bonus here, and ships that come later read it in
        // handleAddShipToBattle. A leadership of 5 gives 2.
        setShipBonuses(playerID, unit->getIntProperty(kLeadershipKey) / 2);
    }
    performLayout();
    requestUpdateAllElements();
}

// A ship stays in mShips and is only noted as left, so the layout hides it but keeps its row. A
// leader is also taken out of mLeaders, and the player's ships lose the bonus.
void VXBattleDataSource::handleEntityLeftBattle(int elementID)
{
    mLeftBattle.push_back(elementID);
    for (auto it = mLeaders.begin(); it != mLeaders.end(); ++it) {
        if (it->second != elementID)
            continue;
        // The player is read before the erase, which makes the iterator invalid; for the same
        // reason the loop ends right after it.
        const int playerID = it->first;
        mLeaders.erase(it);
        setShipBonuses(playerID, 0);
        break;
    }
    if (VXPlaymatEntity* unit = mGameDataSource ? mGameDataSource->getEntity(elementID) : nullptr)
        disconnect(unit, &VXPlaymatEntity::entityUpdated, this, &VXBattleDataSource::handleEntityUpdated);
    performLayout();
    requestUpdateAllElements();
}

void VXBattleDataSource::handleEntityUpdated(int elementID)
{
    updateCanvasElement(elementID, 0);
}

// The key is not looked at: any change draws the whole sprite again. An element without a sprite
// is passed over.
void VXBattleDataSource::updateCanvasElement(int elementId, int key)
{
    if (HVCanvasItem* sprite = spriteForElement(elementId))
        sprite->render();
}

// The size mode follows the number of units the owner has at this moment, leader included: up to
// 12 give mode 0, 13 to 20 mode 1, more than 20 mode 2. It is chosen here, when the sprite is
// made, and not by performLayout.
HVCanvasItem* VXBattleDataSource::createSpriteForElement(HVCanvasContainer* container, int elementId)
{
    int sizeMode = 0;
    if (VXPlaymatBase* unit = mGameDataSource ? mGameDataSource->getPlaymatElement(elementId) : nullptr) {
        std::vector<int> ids;
        playerElements(unit->getDisplayPlayerID(), ids);
        const int count = static_cast<int>(ids.size());
        sizeMode = count > 20 ? 2 : count > 12 ? 1 : 0;
    }
    auto* sprite = new VXEntitySprite(container, this, elementId);
    sprite->setSizeMode(sizeMode);
    sprite->setGameDataSource(mGameDataSource);
    sprite->rescale();
    return sprite;
}

// Fills each player's columns from the top down, then places the panels, summary, round bar and
// background. The pending layout request is cleared first, even when there is no container or game
// source to work with.
void VXBattleDataSource::performLayout()
{
    clearLayoutRequest();
    HVCanvasContainer* container = getCanvasContainer();
    if (!container || !mGameDataSource)
        return;
    const QPoint margin = container->getMargin();
    const QPoint spacing = container->getSpacing();
    // Lowest y a unit may reach: a viewport 600 high with a vertical margin of 10 leaves 600 - 20
    // - 80 = 500.
    const int limit = container->getCanvasView()->viewport()->height() - 2 * margin.y() - 80;
    IntegerList players;
    mGameDataSource->collectOrderedPlayerIDs(players, false);
    for (int playerID : players) {
        std::vector<int> ids;
        playerElements(playerID, ids);
        if (ids.empty())
            continue;
        const int position = getPosition(playerID);
        const int step = columnStep(static_cast<int>(ids.size())) * getColumnDirection(position);
        int x = getColumnStart(position);
        int y = kFirstRow;
        for (int id : ids) {
            HVCanvasItem* sprite = spriteForElement(id);
            if (!sprite)
                continue;
            const int h = sprite->getHeight(1);
            // The sprite that would cross the limit starts the next column. With a limit of 500,
            // one of height 100 still fits at y 400 but moves over at 401. One too tall for any
            // column is placed at the top of the next all the same.
            if (y + h > limit) {
                x += step;
                y = kFirstRow;
            }
            if (std::find(mLeftBattle.begin(), mLeftBattle.end(), id) != mLeftBattle.end()) {
                sprite->hide();
            } else {
                sprite->placeAt(1, x, y, 0);
                sprite->show();
            }
            // Advanced for hidden units as well, so the ships below one that has left do not move
            // up.
            y += h + spacing.y();
        }
    }
    for (VXPlaymatPlayer* panel : mPlayerPanels) {
        const int position = getPosition(panel->getPlayerID());
        panel->setCavityPixmapName(position == 1   ? QStringLiteral("right_avatar_cavity")
                                   : position == 2 ? QStringLiteral("left_avatar_cavity")
                                                   : QStringLiteral("middle_avatar_cavity"));
        // The panel begins 5 pixels left of the column: x 0 for position 1 and 375 for position 3.
        panel->layoutAt(QPoint(getColumnStart(position) - 5, 0));
    }
    if (mSummary)
        mSummary->layoutSprites();
    if (mRoundBar)
        mRoundBar->layoutSprites();
    placeBackground();
}

// Needs the container and the game source, which performLayout has checked before it calls. The
// tests run in order: centred types first, then the side of the holder. In a view of 1000 by 700,
// a holder in position 1 puts the picture at (-150, 430) and another player's system at (550,
// 430).
void VXBattleDataSource::placeBackground()
{
    if (!mBackground)
        return;
    const HVCanvasView* view = getCanvasContainer()->getCanvasView();
    const int w = view->width();
    const int h = view->height();
    const int width = mBackground->getWidth();
    QPoint at;
    if (mCentreBackground)
        at = QPoint(w / 2 - width / 2, h / 2 - mBackground->getHeight() / 2);
    else if (getPosition(mSystemPlayerID) == 1)
        at = QPoint(-150, h - 270);
    // A system nobody holds has the display player -1 (an element's owner
    // before one is known), not 0: it stands in the middle like one of the
    // neutral player, not on the far side as another player's.
    else if (mSystemPlayerID <= 0 || mSystemPlayerID == mGameDataSource->getNeutralPlayerID())
        at = QPoint(w / 2 - width / 2, h - 270);
    else
        at = QPoint(w - 450, h - 270);
    mBackground->setPos(at);
    mBackground->show();
}

// The sprite's position is its top left corner, so half its size is added. The caller must pass a
// valid found pointer and test it, since the empty point returned for a missing sprite is also a
// real place.
QPoint VXBattleDataSource::spriteCentre(int elementID, bool* found) const
{
    const HVCanvasItem* sprite = spriteForElement(elementID);
    *found = sprite != nullptr;
    if (!sprite)
        return QPoint();
    return QPoint(static_cast<int>(sprite->x()) + sprite->getWidth() / 2,
                  static_cast<int>(sprite->y()) + sprite->getHeight() / 2);
}

int VXBattleDataSource::shotAngle(int fromID, int toID) const
{
    bool fromFound = false;
    bool toFound = false;
    const QPoint from = spriteCentre(fromID, &fromFound);
    const QPoint to = spriteCentre(toID, &toFound);
    // Two units in one place give no direction.
    if (!fromFound || !toFound || from == to)
        return 0;
    // The arc tangent only covers -90 to 90 degrees and cannot tell left from right; the half turn
    // below makes up for that.
    double angle = std::atan(static_cast<double>(to.y() - from.y()) / static_cast<double>(to.x() - from.x())) *
                   180.0 / 3.1415926535;
    // Ranks positions from left to right. From position 3 to position 2 the ranks are 3 and 10, so
    // the shot is not turned; from 2 at (500, 100) to 1 at (100, 100) they are 10 and 1, and the
    // angle becomes -180.
    auto weight = [this](int elementID) {
        const VXPlaymatBase* unit = mGameDataSource ? mGameDataSource->getPlaymatElement(elementID) : nullptr;
        const int position = unit ? getPosition(unit->getDisplayPlayerID()) : 0;
        return position == 2 ? kBattleSecondPositionWeight : position;
    };
    const int pf = weight(fromID);
    const int pt = weight(toID);
    if (pt < pf || (pt == pf && from.y() < to.y()))
        angle -= 180.0;
    return static_cast<int>(angle);
}

// The sprite deletes itself once its path is done, so the caller must give it a path or delete it,
// as shoot does.
VXPlaymatSprite* VXBattleDataSource::effectSprite(int targetID)
{
    auto* sprite = new VXPlaymatSprite(this, nullptr);
    sprite->setContainer(getCanvasContainer());
    sprite->attachToCanvas(mGameDataSource);
    sprite->setDeleteWhenDone(true);
    sprite->setElementID(targetID);
    return sprite;
}

// Frame i appears i thirtieths of a second after the start: frame 30 at one second.
void VXBattleDataSource::addFrames(VXPlaymatSprite* sprite, const QList<QPixmap>& frames)
{
    for (int i = 0; i < frames.size(); ++i)
        sprite->addFrame(kBattleFrameStep * static_cast<float>(i), frames[i]);
}

// If either end has no sprite, no path is added and the sprite stays still, which is what shoot
// tests for afterwards. A time of 0.7 with a factor of 2 makes the flight last 1.4 seconds.
void VXBattleDataSource::animateBetween(VXPlaymatSprite* sprite, float seconds, int fromID, int toID)
{
    bool fromFound = false;
    bool toFound = false;
    const QPoint from = spriteCentre(fromID, &fromFound);
    const QPoint to = spriteCentre(toID, &toFound);
    if (!fromFound || !toFound)
        return;
    sprite->setPosition(from);
    sprite->layoutSprites();
    const double factor = mGameDataSource ? mGameDataSource->getAnimationTimeFactor() : 1.0;
    sprite->addPathPoint(static_cast<float>(seconds * factor), to);
}

// With frames the shot is animated; with a null pointer it is the single named picture, shown from
// time 0.
void VXBattleDataSource::shoot(int fromID, int toID, const QList<QPixmap>* frames, const QString& pixmapName,
                               float seconds, bool rotated)
{
    VXPlaymatSprite* sprite = effectSprite(0);
    if (frames)
        addFrames(sprite, *frames);
    else
        sprite->addFrameByName(0.0f, pixmapName);
    animateBetween(sprite, seconds, fromID, toID);
    if (rotated)
        sprite->setRotation(shotAngle(fromID, toID));
    // A shot between elements of which one has no sprite never flies: its
    // sprite, already given its frames, would stay on the canvas, never
    // advanced and never deleted.
    if (!sprite->isMoving())
        sprite->deleteLater();
}

void VXBattleDataSource::handleTorpedoFired(int fromID, int toID)
{
    shoot(fromID, toID, &mTorpedoFrames, QString(), 0.7f, false);
}

void VXBattleDataSource::handleMissileFired(int fromID, int toID)
{
    shoot(fromID, toID, &mMissileFrames, QString(), 0.7f, true);
}

void VXBattleDataSource::handleBeamFired(int fromID, int toID)
{
    const VXPlaymatEntity* unit = mGameDataSource ? mGameDataSource->getEntity(fromID) : nullptr;
    if (!unit)
        return;
    // The picture name ends in the firing unit's colour, which is why a shot from an unknown unit
    // is dropped above.
    shoot(fromID, toID, nullptr, QStringLiteral("laser_fire_") + unit->getPlayerColorName(), 0.8f, true);
}

void VXBattleDataSource::handleCannonFired(int fromID, int toID)
{
    shoot(fromID, toID, nullptr, QStringLiteral("cannon0001"), 0.4f, true);
}

// Plays the frames on the target while the sprite drifts 10 pixels up. Returns false and makes
// nothing if the target has no sprite, so that handleDamageReceived leaves out its figure too.
bool VXBattleDataSource::rise(int targetID, const QList<QPixmap>& frames)
{
    bool found = false;
    const QPoint centre = spriteCentre(targetID, &found);
    if (!found)
        return false;
    VXPlaymatSprite* sprite = effectSprite(targetID);
    addFrames(sprite, frames);
    sprite->setPosition(centre);
    sprite->layoutSprites();
    sprite->addPathPoint(kBattleRiseSeconds, centre - QPoint(0, 10));
    return true;
}

void VXBattleDataSource::handleDamageReceived(int targetID, int amount)
{
    if (!rise(targetID, mDamageFrames))
        return;
    bool found = false;
    const QPoint centre = spriteCentre(targetID, &found);
    auto* figure = new VXPlaymatText(this, "animatedDamageText");
    figure->setContainer(getCanvasContainer());
    figure->attachToCanvas(mGameDataSource);
    figure->setText(QString::number(amount));
    figure->setColor(Qt::black);
    figure->setPointSize(14);
    figure->setFlags(68);
    figure->setSize(QSize(20, 20));
    figure->setClampMode(1);
    figure->setDeleteWhenDone(true);
    // Half the 20 pixel width to the left and 15 up: for a centre of (200, 300) the box starts at
    // (190, 285), and its middle is 5 pixels above the unit's.
    const QPoint at(centre.x() - 10, centre.y() - 15);
    figure->setPosition(at);
    figure->layoutSprites();
    // The path ends where it starts: the figure stands still, and the path only sets how long it
    // stays before it is deleted.
    figure->addPathPoint(kBattleRiseSeconds, at);
}

void VXBattleDataSource::handleHealingReceived(int targetID, int amount)
{
    rise(targetID, mHealFrames);
}

void VXBattleDataSource::handleEntityExploded(int elementID)
{
    bool found = false;
    const QPoint centre = spriteCentre(elementID, &found);
    if (!found)
        return;
    VXPlaymatSprite* sprite = effectSprite(elementID);
    addFrames(sprite, mExplosionFrames);
    sprite->setPosition(centre);
    sprite->layoutSprites();
    const double factor = mGameDataSource ? mGameDataSource->getAnimationTimeFactor() : 1.0;
    // A path to the same point keeps the explosion in place for its time, after which the sprite
    // deletes itself.
    sprite->addPathPoint(static_cast<float>(2.5666666f * factor), centre);
}

void VXBattleDataSource::handleDisplayCardAndWait(int cardID, int second, int targetID, eCardDeploymentStatus status,
                                                  float seconds, int displayTime, bool flag)
{
    HVCanvasContainer* container = getCanvasContainer();
    if (!container || !mGameDataSource)
        return;
    const HVCanvasView* view = container->getCanvasView();
    // The middle of the view in scene coordinates, so it holds when the canvas is scrolled. It
    // serves when the target has no sprite; otherwise the anchor is the middle of the target's top
    // edge.
    QPoint anchor = view->mapToScene(QPoint(view->geometry().width() / 2, view->geometry().height() / 2)).toPoint();
    if (const HVCanvasItem* sprite = spriteForElement(targetID))
        anchor = QPoint(static_cast<int>(sprite->x()) + sprite->getWidth() / 2, static_cast<int>(sprite->y()));
    auto* card = new VXPlaymatCard(mGameDataSource, "playmatcard");
    if (auto* screen = qobject_cast<VXGameScreen*>(ownerScreen()))
        connect(screen, &VXGameScreen::leftMouseButtonClicked, card, &VXPlaymatCard::handleLeftMouseButtonClicked);
    card->attachToCanvas(mGameDataSource);
    card->setContainer(container);
    card->setElementID(cardID);
    card->setDisplayTime(displayTime);
    card->setStatus(status);
    card->setSmall(true);
    card->startDisplay(seconds, 0.2f, 1.0f, anchor);
    // The list holds guarded pointers, which turn null when a card is deleted elsewhere; the
    // destructor finishes the cards still in it.
    mCards.append(card);
    connect(card, &QObject::destroyed, this, &VXBattleDataSource::removePlaymatCard);
}

// Drops each entry whose guard is null instead of searching for the card passed in.
void VXBattleDataSource::removePlaymatCard(QObject* card)
{
    // The card is going: its guard is already clear.
    mCards.removeIf([](const QPointer<VXPlaymatCard>& each) { return each.isNull(); });
}

#include "moc_vxbattledatasource.cpp"
