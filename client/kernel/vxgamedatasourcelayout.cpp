/*
 * Places the map's pieces on the canvas, steps their animations, moves the scroll position and
 * answers small questions about player colours, pictures and sounds. A layout pass goes from star
 * systems, lanes and players to fleets, then to the summary and target lines, and finishes by
 * sizing and centring the view. Phase changes switch user input on or off and carry the scroll
 * position from the deploy phase to the next turn's start. Lookups that find no player or card
 * fall back to a default instead of failing.
 */
#include "client/kernel/vxgamedatasource.h"

#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/kernel/vxsoundservice.h"
#include "client/ui/vxgamescreen.h"
#include "common/all/animationpace.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxgame.h"

#include <QCoreApplication>

namespace {

constexpr int kRaceKey = 102;
// Used when no player card can be found at all; a player card with an unlisted race gets
// kNeutralSounds instead, so the two cases sound different.
constexpr int kDefaultMoveSound = 20169;
constexpr int kDefaultBeamSound = 20007;

// Movement and beam sounds by race.
struct RaceSounds {
    int race;
    int move;
    int beam;
};

constexpr RaceSounds kRaceSounds[] = {
    {20017, 20183, 20193}, {20018, 20175, 20186}, {20019, 20176, 20187},
    {20020, 20177, 20188}, {20021, 20178, 20189}, {20022, 20179, 20190},
    {20023, 20180, 20191}, {20024, 20184, 20194}, {20025, 20185, 20195},
    {20026, 20182, 20192},
};
// The sounds of a player card whose race is none of the table's.
constexpr RaceSounds kNeutralSounds{0, 20181, 20196};

// The sounds of the player's race; none without a player card.
const RaceSounds* soundsOfPlayer(const Game* game, int playerID)
{
    const Player* player = game ? game->getPlayer(playerID) : nullptr;
    Card* card = player ? player->getHolderCard() : nullptr;
    if (!card)
        return nullptr;
    const int race = card->getIntegerProperty(kRaceKey);
    for (const RaceSounds& sounds : kRaceSounds) {
        if (sounds.race == race)
            return &sounds;
    }
    return &kNeutralSounds;
}

} // namespace

void VXGameDataSource::performLayout()
{
    // The request is cleared before the container check, so a pass without a container still uses
    // it up.
    clearLayoutRequest();
    HVCanvasContainer* container = getCanvasContainer();
    if (!container)
        return;
    bool laidOut = false;
    for (const auto& [id, system] : mStarSystems) {
        system->layoutSprites();
        laidOut = true;
    }
    for (const auto& [id, lane] : mJumpLanes) {
        lane->layoutSprites();
        laidOut = true;
    }
    for (const auto& [id, player] : mPlayers) {
        player->layoutSprites();
        laidOut = true;
    }
    for (const auto& [id, fleet] : mFleets) {
        // A fleet that is animating without moving keeps its current scale and position, so the
        // layout does not disturb the running animation.
        if (!fleet->isAnimating() || fleet->isMoving()) {
            fleet->updateScale();
            fleet->updatePosition();
        }
        // Set even for a fleet that was skipped above: the flag tells whether the map holds any
        // piece, not whether one was moved.
        laidOut = true;
    }
    // A second loop, so that each indicator is refreshed after the positions of all fleets have
    // been dealt with in this pass.
    for (const auto& [id, fleet] : mFleets)
        fleet->refreshMotionIndicator();
    if (laidOut && mSummary)
        mSummary->layoutSprites();
    if (mGameScreen)
        mGameScreen->updateTargetLines();
    container->setCanvasSize(kMapExtent, kMapExtent);
    // The canvas size is set first, because the view is resized to it and then centred on the map.
    if (HVCanvasView* view = container->getCanvasView()) {
        view->resizeCanvas();
        view->centerOn(getMapCentre());
    }
    container->scheduleUpdate();
    mPanOffset = QPoint(0, 0);
}

void VXGameDataSource::handleCanvasAdvanced()
{
    // Iterates over a copy, since advance() may lead to changes in mAnimatedObjects. The QPointers
    // turn null when an object is deleted, so one destroyed by an earlier step is skipped.
    const QList<QPointer<VXPlaymatBase>> animated = mAnimatedObjects;
    for (const QPointer<VXPlaymatBase>& object : animated) {
        if (object)
            object->advance();
    }
}

// Scrolls just far enough to bring an element near the edge back into view, and adds nothing to
// the scroll position when it is already well inside. Players, black holes and unknown IDs are
// ignored.
void VXGameDataSource::centerOnElement(int elementID)
{
    VXPlaymatBase* object = getPlaymatElement(elementID);
    if (!object || qobject_cast<VXPlaymatPlayer*>(object))
        return;
    auto* system = qobject_cast<VXPlaymatNode*>(object);
    if (system && system->isSystemType(VXPlaymatBase::kBlackHoleType))
        return;
    const bool fleet = qobject_cast<VXPlaymatFleet*>(object) != nullptr;
    const int margin = fleet ? 10 : 40;
    const int extra = fleet ? 20 : 60;
    const QPoint position = object->getPosition();
    // A position of exactly (0, 0) is taken as not placed yet, so there is nothing to scroll to.
    if (position == QPoint(0, 0))
        return;
    const int dx = position.x() - getMapCentre().x();
    const int dy = position.y() - getMapCentre().y();
    HVCanvasContainer* container = getCanvasContainer();
    const int w2 = container ? container->visibleWidth() / 2 : 0;
    const int h2 = container ? container->visibleHeight() / 2 : 0;
    // With a visible width of 800, w2 is 400 and a star system's limit is 400 - 40 = 360. At dx =
    // 500 the shift is 400 - 500 - 100 = -200, which puts the system at 300, or 100 inside the
    // right edge.
    int cx = 0;
    if (dx < -(w2 - margin))
        cx = -dx - w2 + margin + extra;
    else if (dx > w2 - margin)
        cx = w2 - dx - (margin + extra);
    int cy = 0;
    // The upper limit is 30 tighter than the lower one, so elements near the top trigger scrolling
    // sooner.
    const int top = h2 - (margin + 30);
    if (dy < -top)
        cy = -dy - top + margin + extra + 30;
    else if (dy > h2 - margin)
        cy = h2 - dy - (margin + extra);
    setScrollPosition(mScrollPosition + QPoint(cx, cy), true);
}

QColor VXGameDataSource::getPlayerColorForID(int playerID) const
{
    VXPlaymatPlayer* player = getPlayerByPlayerID(playerID);
    return player ? player->getPlayerColor() : QColor(Qt::white);
}

QString VXGameDataSource::getPlayerColorNameForID(int playerID) const
{
    VXPlaymatPlayer* player = getPlayerByPlayerID(playerID);
    return player ? player->getPlayerColorName() : QStringLiteral("white");
}

QImage VXGameDataSource::loadSmallImage(const QString& name) const
{
    const QString fullName = QStringLiteral("small_") + name;
    // A source that does not decode is held as an empty picture.
    if (HVMimeSourceFactory::contains(fullName)) {
        const QImage image = HVMimeSourceFactory::pixmap(fullName).toImage();
        if (!image.isNull())
            return image;
        qDebug("QTextImage: cannot decode %s", qPrintable(fullName));
    } else {
        qDebug("QTextImage: no mimesource for %s", qPrintable(fullName));
    }
    // Reached both when the source is absent and when it fails to decode; the picture is then
    // requested through HVPaintUtils, with image as the output argument.
    QImage image;
    HVPaintUtils::getImage(fullName, kCardImageKind, image);
    return image;
}

void VXGameDataSource::holdDisplayActions(int milliseconds)
{
    if (sEventSink)
        sEventSink->blockFor(AnimationPace::wallMilliseconds(milliseconds));
}

void VXGameDataSource::playGameSound(int soundID)
{
    // Stays silent while battles or whole turns are being skipped, as the sounds would have no
    // animation to go with.
    if (mSkipBattleAnimations || mSkipToNextTurn)
        return;
    VXSoundService::instance()->playSound(soundID, false);
}

int VXGameDataSource::getMoveSound(const VXPlaymatBase* object) const
{
    const RaceSounds* sounds = object ? soundsOfPlayer(mGame, object->getDisplayPlayerID()) : nullptr;
    return sounds ? sounds->move : kDefaultMoveSound;
}

int VXGameDataSource::getBeamSound(int elementID) const
{
    auto* card = mGame ? dynamic_cast<VXCard*>(mGame->getPlayElement(elementID)) : nullptr;
    const RaceSounds* sounds = card ? soundsOfPlayer(mGame, card->getControllerPlayerID()) : nullptr;
    return sounds ? sounds->beam : kDefaultBeamSound;
}

void VXGameDataSource::handlePhaseTurnChange(ePhaseID phase, int turn)
{
    if (phase == kPlanningPhase && !isObserver()) {
        mUIInteractionDisabled = false;
        reachSynchPoint();
    } else {
        mUIInteractionDisabled = true;
        if (phase == kDeployPhase) {
            // Lets pending events run before the scroll position is saved, so any scrolling they
            // cause is included. Slots of this object can run during these calls.
            for (int pass = 0; pass < 4; ++pass)
                QCoreApplication::processEvents();
            mSavedScrollPosition = mScrollPosition;
        } else if (phase == kBeginTurnPhase) {
            // Returns to the position stored in the deploy phase, undoing scrolling done in
            // between.
            setScrollPosition(mSavedScrollPosition, true);
        }
    }
    // Emitted in each phase, after the flag is set, so listeners receive the current state even if
    // it did not change. Observers get true in the planning phase too.
    emit updateUIInteraction(mUIInteractionDisabled);
}

void VXGameDataSource::handleWaypointSet(int fleetID, int waypointID)
{
    // A refusal by the game is only logged; the panel that sent the signal is not told.
    if (mGame && !mGame->setWaypointForFleet(mMyPlayerID, fleetID, waypointID))
        qWarning("game->setWaypointForFleet retured false!");
}


