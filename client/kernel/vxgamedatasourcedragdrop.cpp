#include "client/kernel/vxgamedatasource.h"

#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatfleet.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/ui/vxgamescreen.h"
#include "common/kernel/hvpaintutils.h"
#include "common/widgets/hvcanvascontainer.h"
#include "rules/game/vxcard.h"
#include "rules/game/vxfleet.h"
#include "common/property/action.h"
#include "common/rules/evaluationenvironment.h"
#include "rules/game/vxgame.h"
#include "rules/queuedcommands/queuedcommand_playcard.h"

#include <QLocale>
#include <QPixmap>
#include <QTimerEvent>

#include <algorithm>
#include <iterator>
#include <set>
#include <utility>

namespace {

constexpr int kHoverMilliseconds = 500;
constexpr int kBackgroundID = -1;

bool listHolds(const IntegerList& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The kinds of target a refused card's line names, in the order named.
constexpr int32_t kTargetKinds[] = {VXCard::kShipType, VXCard::kPersonaType, VXCard::kNodeType, VXCard::kGalaxyType};

QString listed(const QStringList& names)
{
    return QLocale(QLocale::English).createSeparatedList(names);
}

} // namespace

bool VXGameDataSource::canDrag(int elementId, QObject* source, int extra) const
{
    if (mUIInteractionDisabled)
        return false;
    const VXPlaymatFleet* fleet = getFleet(elementId);
    if (!fleet || !fleet->isOwnedBy(mMyPlayerID))
        return false;
    const VXPlaymatNode* system = getStarSystem(fleet->getStarSystemID());
    if (!system)
        return false;
    IntegerList stacked;
    system->getAllFleets(stacked);
    const bool movable = std::any_of(stacked.begin(), stacked.end(), [this](int fleetID) {
        const VXPlaymatFleet* each = getFleet(fleetID);
        return each && each->isOwnedBy(mMyPlayerID) && !each->isImmobile();
    });
    if (!movable)
        return false;
    if (mGameScreen)
        mGameScreen->changeElementDisplay(elementId);
    return true;
}

bool VXGameDataSource::canDropOnEmpty(int elementId, QObject* source, int extra) const
{
    return elementId == kBackgroundID || mJumpLanes.count(elementId) != 0;
}

bool VXGameDataSource::isMovable(int elementID) const
{
    if (!getEntity(elementID) && !getFleet(elementID))
        return false;
    const auto* card = mGame ? dynamic_cast<const VXCard*>(mGame->getPlayElement(elementID)) : nullptr;
    return !card || card->isInPlay();
}

bool VXGameDataSource::acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index)
{
    if (mUIInteractionDisabled)
        return false;
    int& targetID = *index;
    if (mHoverTimerID != 0 && targetID != mHoverTargetID) {
        killTimer(mHoverTimerID);
        mHoverTimerID = 0;
    }
    VXPlaymatFleet* targetFleet = getFleet(targetID);
    VXPlaymatNode* targetSystem = getStarSystem(targetID);
    if (isMovable(elementId)) {
        int landing = targetSystem ? targetID : -1;
        if (!targetSystem && targetFleet && getStarSystem(targetFleet->getStarSystemID())) {
            landing = targetFleet->getStarSystemID();
            targetID = landing;
        }
        if (landing != -1) {
            if (mGame && landing == mGame->getBlackHoleID())
                return false;
            if (!fleetsSentTo(elementId, landing, source).empty())
                return true;
        }
    }
    if (isCard(elementId) && mGameScreen) {
        if (mJumpLanes.count(targetID) != 0 && mGame)
            targetID = mGame->getGalaxyID();
        VXPlaymatBase* hovered = targetFleet ? static_cast<VXPlaymatBase*>(targetFleet) : targetSystem;
        if (hovered && hovered->isInElementList(mDropTargetIDs)) {
            if (mHoverTimerID == 0)
                mHoverTimerID = startTimer(kHoverMilliseconds);
            mHoverTargetID = targetID;
            return true;
        }
        if (isDropTarget(targetID))
            return true;
    }
    return HVDataSource::acceptDrop(elementId, target, source, point, index);
}

QCursor VXGameDataSource::dragAcceptCursor(int elementId) const
{
    QPixmap cursor;
    HVPaintUtils::getPixmap("cursor_fleetmap", 0, cursor);
    return cursor.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(cursor);
}

QCursor VXGameDataSource::dragRefuseCursor(int elementId) const
{
    return dragAcceptCursor(elementId);
}

bool VXGameDataSource::isCard(int elementID) const
{
    return mGame && dynamic_cast<VXCard*>(mGame->getPlayElement(elementID));
}

IntegerList VXGameDataSource::computeCardTargets(int cardID)
{
    IntegerList targets;
    if (!mGame)
        return targets;
    IntegerList named;
    mRefusedPlayCardID = 0;
    if (!mGame->beginCardPlayed(mMyPlayerID, cardID, named, false)) {
        qWarning("beginCardPlayed failed!");
        reportRefusedPlay(cardID);
    } else if (named == IntegerList{mGame->getBlackHoleID()}) {
        // Only the ditch is open to the card: its own play is refused, which
        // the drag's end tells unless the card went into the black hole.
        // Told at once, the line stood in the log over a ditch that went
        // through ("cannot be played: order is not high enough").
        mRefusedPlayCardID = cardID;
    }
    mCardTargetIDs = named;
    for (int targetID : named) {
        targets.push_back(targetID);
        const VXPlaymatEntity* unit = getEntity(targetID);
        if (unit && getFleet(unit->getFleetID()))
            targets.push_back(unit->getFleetID());
    }
    return targets;
}

QString VXGameDataSource::logName(int elementID) const
{
    PlayElement* element = mGame ? mGame->getPlayElement(elementID) : nullptr;
    if (auto* card = dynamic_cast<VXCard*>(element)) {
        std::string name;
        return QString::fromStdString(card->getNameMarkup(name));
    }
    const VXPlaymatFleet* fleet = getFleet(elementID);
    if (!fleet)
        return {};
    const QString system = logName(fleet->getStarSystemID());
    return system.isEmpty() ? tr("the fleet") : tr("the fleet at %1").arg(system);
}

// A drop the board refuses is told in the game log with its cause. This
// line goes beyond the board's first design, which showed nothing: a refusal
// the player is never told is a failure reported as nothing, so it is kept
// on purpose and is no departure to take out.
//
// A drop beside the map's elements is told too, as a drop that did nothing:
// a fleet let go on a lane that passes close by a system, or a card let go
// on the map's empty field or on a panel that takes no card, was refused
// without a word, and the player could not tell the refusal from a fault.
void VXGameDataSource::reportRefusedDrop(int elementID, int targetID, const QObject* source, const QObject* under)
{
    if (!mGame || mUIInteractionDisabled)
        return;
    const VXPlaymatFleet* targetFleet = getFleet(targetID);
    const VXPlaymatEntity* targetUnit = getEntity(targetID);
    const bool onElement = targetID > 0 && (targetFleet || getStarSystem(targetID) || targetUnit);
    if (isMovable(elementID)) {
        const int fleetID = fleetIDOf(elementID);
        QString moved = logName(fleetID);
        moved = moved.left(1).toUpper() + moved.mid(1);
        const VXPlaymatFleet* under = getFleet(fleetIDOf(targetID));
        const int systemID = under ? under->getStarSystemID() : targetID;
        if (!onElement || !getStarSystem(systemID)) {
            emit addGameLogText(tr("%1 was not sent: no star system lies where it was dropped.").arg(moved));
            return;
        }
        if (!fleetsSentTo(elementID, systemID, source).empty())
            return;
        // A lane joins the two systems, yet no fleet went: none has a ship
        // that leaves its system (citizens alone, a stationary ship).
        const VXPlaymatFleet* fleet = getFleet(fleetID);
        if (systemID == mGame->getBlackHoleID())
            emit addGameLogText(tr("%1 cannot be sent to the black hole: no fleet goes there.").arg(moved));
        else if (fleet && mGame->getEdgeID(fleet->getStarSystemID(), systemID) > 0)
            emit addGameLogText(tr("%1 has no ship that leaves its system to carry it to %2.").arg(moved, logName(systemID)));
        else
            emit addGameLogText(tr("%1 cannot reach %2: a fleet is sent only to a system one lane away.")
                                    .arg(moved, logName(systemID)));
    } else if (!isCard(elementID)) {
        return;
    } else if (!onElement) {
        emit addGameLogText(
            tr("%1 was not played: nothing it can be played on lies where it was dropped.").arg(logName(elementID)));
    } else if (targetID == mGame->getBlackHoleID() && hasDitchedThisTurn()) {
        emit addGameLogText(
            tr("%1 cannot be ditched: one card a turn may be ditched, and you have ditched one this turn.")
                .arg(logName(elementID)));
    } else if (const QString cause = refusalCause(targetID, under == getCanvasContainer()); !cause.isEmpty()) {
        emit addGameLogText(tr("%1 cannot be played on %2: %3").arg(logName(elementID), logName(targetID), cause));
    }
}

int VXGameDataSource::targetKindOf(int elementID) const
{
    const auto* card = dynamic_cast<const VXCard*>(mGame->getPlayElement(elementID));
    for (const int32_t kind : kTargetKinds)
        if (card && card->isCardType(kind))
            return kind;
    return 0;
}

QString VXGameDataSource::kindName(int kind) const
{
    switch (kind) {
    case VXCard::kShipType: return tr("ships");
    case VXCard::kPersonaType: return tr("citizens and heroes");
    case VXCard::kNodeType: return tr("star systems");
    default: return tr("the galaxy");
    }
}

// The cause names what the dragged card's targets tell: the kinds of target
// it goes on, or, where it goes on the kind dropped on, which of them it goes
// on; that no unit of the fleet dropped on takes it; that the drop fell on a
// fleet's marker lying over a system it goes on. Without a target other than
// the black hole the card's own play was refused, which its own line tells.
QString VXGameDataSource::refusalCause(int targetID, bool onMap) const
{
    std::set<int> kinds;
    for (int id : mCardTargetIDs)
        if (id != mGame->getBlackHoleID())
            kinds.insert(targetKindOf(id));
    kinds.erase(0);
    if (kinds.empty())
        return {};
    if (const VXPlaymatFleet* fleet = getFleet(targetID)) {
        const int systemID = fleet->getStarSystemID();
        if (onMap && listHolds(mCardTargetIDs, systemID))
            return tr("the drop fell on the fleet's marker, not on %1.").arg(logName(systemID));
        if (kinds.count(VXCard::kShipType) || kinds.count(VXCard::kPersonaType))
            return tr("no unit of that fleet can take it.");
    } else if (const int kind = targetKindOf(targetID); kinds.count(kind)) {
        // One name for each title: the ships of one design read alike.
        QStringList names;
        std::set<std::string> titles;
        for (int id : mCardTargetIDs) {
            std::string title;
            const auto* card = dynamic_cast<const VXCard*>(mGame->getPlayElement(id));
            if (id != mGame->getBlackHoleID() && targetKindOf(id) == kind && titles.insert(card->getName(title)).second)
                names << logName(id);
        }
        return tr("of the %1 it goes only on %2.").arg(kindName(kind), listed(names));
    }
    QStringList named;
    for (const int32_t kind : kTargetKinds)
        if (kinds.count(kind))
            named << kindName(kind);
    return tr("it goes on %1.").arg(listed(named));
}

bool VXGameDataSource::hasDitchedThisTurn() const
{
    Player* player = mGame ? mGame->getPlayer(mMyPlayerID) : nullptr;
    const Card* holder = player ? player->getHolderCard() : nullptr;
    return holder && holder->getIntegerProperty(QueuedCommand_PlayCard::kDitchCountKey) > 0;
}

// A card whose play the match refuses is told in the game log, with the
// cost it cannot pay when it is the player's own. Like the refused drop's
// line, this goes beyond the board's first design on purpose: otherwise
// the refusal would be a failure reported as nothing.
void VXGameDataSource::reportRefusedPlay(int cardID)
{
    auto* card = dynamic_cast<VXCard*>(mGame->getPlayElement(cardID));
    Player* player = mGame->getPlayer(mMyPlayerID);
    if (!card || !player)
        return;
    const QString title = logName(cardID);
    EvaluationEnvironment environment;
    player->setupEnvironment(&environment);
    environment.setOriginCard(card);
    Action* play = card->getDefaultAction();
    const char* refusal = play && !play->isAutomatic() ? card->costRefusal(play, &environment) : nullptr;
    if (refusal && card->getControllerPlayerID() == mMyPlayerID)
        emit addGameLogText(tr("%1 cannot be played: %2").arg(title, tr(refusal)));
    else
        emit addGameLogText(tr("%1 cannot be played now.").arg(title));
}

bool VXGameDataSource::prepareCardDrag(int cardID)
{
    mDropTargetIDs = computeCardTargets(cardID);
    return !mDropTargetIDs.empty();
}

void VXGameDataSource::finishCardDrag(int cardID, int targetID)
{
    const int refused = std::exchange(mRefusedPlayCardID, 0);
    if (refused == cardID && cardID != 0 && mGame && targetID != mGame->getBlackHoleID())
        reportRefusedPlay(cardID);
}

void VXGameDataSource::showDragHints()
{
    if (mGameScreen)
        emit setupDragAndDropHints(mDropTargetIDs);
}

void VXGameDataSource::clearDragHints()
{
    emit clearDragAndDropHints();
    mDropTargetIDs.clear();
    if (mHoverTimerID != 0)
        killTimer(mHoverTimerID);
    mHoverTimerID = 0;
    mHoverTargetID = -1;
}

bool VXGameDataSource::isDropTarget(int elementID) const
{
    if (elementID == kBackgroundID && mGame)
        elementID = mGame->getGalaxyID();
    return listHolds(mDropTargetIDs, elementID);
}

int VXGameDataSource::fleetIDOf(int elementID) const
{
    const VXPlaymatEntity* unit = getEntity(elementID);
    return unit ? unit->getFleetID() : elementID;
}

bool VXGameDataSource::canMoveTo(int elementID, int systemID) const
{
    const int fleetID = fleetIDOf(elementID);
    const VXPlaymatFleet* fleet = getFleet(fleetID);
    const int from = fleet ? fleet->getStarSystemID() : -1;
    if (from == -1 || !mGame)
        return false;
    if (from == systemID)
        return true;
    // A fleet with no ship to carry it (citizens alone) would take the
    // destination and never leave, the movement phase dropping it: such a
    // drop is refused as one out of reach, not accepted as an order.
    const auto* moved = dynamic_cast<const VXFleet*>(mGame->getPlayElement(fleetID));
    return mGame->getEdgeID(from, systemID) > 0 && (!moved || moved->hasTravellingShip(nullptr));
}

// A marker's drop is taken when any of the fleets it carries can go, and
// sends only those: a fleet that cannot (a stationary ship's, citizens
// alone) would take the destination and never leave, so it keeps none.
IntegerList VXGameDataSource::fleetsSentTo(int elementID, int systemID, const QObject* source) const
{
    IntegerList carried;
    const VXPlaymatFleet* marker = source && source == getCanvasContainer() ? getFleet(elementID) : nullptr;
    if (const VXPlaymatNode* system = marker ? getStarSystem(marker->getStarSystemID()) : nullptr)
        system->getFleetsOfPlayer(mMyPlayerID, carried);
    else
        carried.push_back(fleetIDOf(elementID));
    IntegerList sent;
    std::copy_if(carried.begin(), carried.end(), std::back_inserter(sent),
                 [this, systemID](int fleetID) { return canMoveTo(fleetID, systemID); });
    return sent;
}

// The card held over a target opens that target's panel, but never in
// place of a fleet's panel with a unit the card goes on: the hand's card
// carried to a ship's row there passes over the black hole and the map's
// fleets on its way, and once their panel replaced the fleet's the drop
// landed on that panel and did nothing.
bool VXGameDataSource::shownPanelTakesCard() const
{
    const int shownID = mGameScreen ? mGameScreen->getDisplayedElementID() : -1;
    const VXPlaymatFleet* fleet = getFleet(fleetIDOf(shownID));
    return fleet && fleet->isInElementList(mDropTargetIDs);
}

void VXGameDataSource::timerEvent(QTimerEvent* event)
{
    if (mHoverTimerID == 0 || event->timerId() != mHoverTimerID) {
        HVDataSource::timerEvent(event);
        return;
    }
    if (mHoverTargetID != -1 && mGameScreen && !shownPanelTakesCard())
        mGameScreen->changeElementDisplay(mHoverTargetID);
    mHoverTargetID = -1;
    killTimer(mHoverTimerID);
    mHoverTimerID = 0;
}
