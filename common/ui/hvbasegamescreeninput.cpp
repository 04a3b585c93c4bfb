/*
 * Turns mouse input on the game screen into calls on the game: clicks, double clicks, context
 * menus and drags. mPlaymatMode decides what a click means: in target mode it picks a target, in
 * play mode a double click plays a card. A drag has two ends: beginCardPlay stores the legal
 * targets in mDropTargetIDs, and handleDragCompletion or handleDragCancellation uses or drops
 * them. Moves are followed by flushNetwork, so they do not sit in the send buffer. Menus run their
 * own event loop, after which the screen may be gone.
 */
#include "common/ui/hvbasegamescreen.h"

#include "common/client/clientapplication.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/pileplayarea.h"
#include "common/game/player.h"
#include "common/game/playerplayarea.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvcontainercarddatasource.h"
#include "common/kernel/hvgamecarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsoundservice.h"
#include "common/networking/networkservice.h"
#include "common/property/action.h"
#include "common/widgets/hvcontainer.h"
#include "common/widgets/hvpopupmenu.h"

#include <QGuiApplication>
#include <QPointer>

namespace {

// Played only when a double click really played the card, not when it fell through to opening a
// container.
constexpr int kPlayedSound = 3;
// Shift in the button state of a drop, in our numbers.
constexpr int kShiftState = 0x100;

} // namespace

bool HVBaseGameScreen::isShiftPressed()
{
    // Asks for the state of the keys at this moment, not the state at the last event Qt delivered.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool HVBaseGameScreen::acceptsInput() const
{
    // True also guarantees that mGame is set, so the handlers that test this first use mGame
    // without a check of their own.
    return mGame && !mGame->isObserverMode();
}

void HVBaseGameScreen::flushNetwork()
{
    NetworkService::instance()->flushSendBuffer();
}

bool HVBaseGameScreen::beginCardPlay(int elementId)
{
    if (!mGame)
        return false;
    // The game fills this list with the elements the card may be dropped on. When it refuses the
    // play, the targets of an earlier drag stay as they were.
    IntegerList targets;
    if (!mGame->beginCardPlayed(mMyPlayerID, elementId, targets, false))
        return false;
    mDropTargetIDs.assign(targets.begin(), targets.end());
    updateHints(targets, 1);
    return true;
}

void HVBaseGameScreen::cardClicked(int containerId, int elementId)
{
    // Outside target mode a single click does nothing, and in target mode a click on anything but
    // a legal target leaves the choice open.
    if (!acceptsInput() || mPlaymatMode != kTargetMode || !isTarget(containerId, elementId))
        return;
    mGame->cardSelected(mMyPlayerID, elementId, false, isShiftPressed());
    clearTargets();
    mPlaymatMode = kPlayMode;
    flushNetwork();
}

void HVBaseGameScreen::cardDoubleClicked(int containerId, int elementId)
{
    if (!acceptsInput())
        return;
    // While a target is being chosen a double click must not start another play, so it can only
    // open a container.
    if (mPlaymatMode == kTargetMode) {
        attemptContainerOpen(containerId);
        return;
    }
    const bool played = mGame->cardPlayed(mMyPlayerID, elementId, false, isShiftPressed());
    clearTargets();
    mPlaymatMode = kPlayMode;
    flushNetwork();
    // A refused play is taken as a wish to look inside. The mode is already back to kPlayMode by
    // then.
    if (played)
        HVSoundService::instance()->playSound(kPlayedSound);
    else
        attemptContainerOpen(containerId);
}

void HVBaseGameScreen::attemptContainerOpen(int containerId)
{
    // The cast gives null for a missing source as well as for one of another kind, so one test
    // covers both. A negative owner ID means that no player owns the container.
    auto* source = qobject_cast<HVContainerCardDataSource*>(findContainerSource(containerId));
    if (!source || source->getOwnerPlayerID() < 0 || !mGame || !mGame->getPlayer(source->getOwnerPlayerID()))
        return;
    openContainerReveal(containerId);
}

// elementId is changed for the caller: the draw deck's placeholder is replaced by the deck's own
// element ID, which the chosen action must then be sent with. Null means there is no menu to show.
HVPopupMenu* HVBaseGameScreen::buildCardMenu(int& elementId)
{
    if (!acceptsInput() || mPlaymatMode != kPlayMode)
        return nullptr;
    Player* player = mGame->getPlayer(mMyPlayerID);
    if (!player)
        return nullptr;
    if (elementId == kDrawDeckElement) {
        const PilePlayArea* deck = player->getPlayArea() ? player->getPlayArea()->getDrawDeck() : nullptr;
        if (!deck)
            return nullptr;
        elementId = deck->getElementID();
    }
    auto* card = dynamic_cast<Card*>(mGame->getPlayElement(elementId));
    if (!card)
        return nullptr;
    ActionList usable;
    ActionList unusable;
    player->getAvailableActions(card, usable, unusable);
    if (usable.empty() && unusable.empty())
        return nullptr;
    auto* menu = new HVPopupMenu(this, "actionPopup");
    // Usable actions come first. The unusable ones are listed too, but disabled, so the player
    // sees that they exist. The item ID is the action ID, which lets the caller pass the menu's
    // result straight on.
    for (const ActionList* list : {&usable, &unusable}) {
        for (const Action* action : *list) {
            const QString text = QString::fromStdString(action->getText(card));
            menu->insertItem(QString("<nobr>%1</nobr>").arg(text), action->getActionID(), false, elementId);
            menu->setItemEnabled(action->getActionID(), list == &usable);
        }
    }
    return menu;
}

void HVBaseGameScreen::cardRequestedContextMenu(int containerId, int elementId, const QPoint& position)
{
    int element = elementId;
    HVPopupMenu* menu = buildCardMenu(element);
    if (!menu)
        return;
    // The screen can be deleted while the menu runs, and the guarded pointer then turns null. A
    // result of -1 means nothing was chosen.
    const QPointer<HVBaseGameScreen> self(this);
    const int chosen = HVPopupMenu::runOnce(menu, position);
    if (self && chosen != -1)
        cardActionSelected(chosen, element);
}

void HVBaseGameScreen::cardActionSelected(int actionId, int elementId)
{
    if (!mGame)
        return;
    mGame->actionPlayed(mMyPlayerID, elementId, actionId, false, false);
    flushNetwork();
}

HVPopupMenu* HVBaseGameScreen::buildDefaultMenu()
{
    if (!mGame)
        return nullptr;
    auto* menu = new HVPopupMenu(this, "defaultPopup");
    const auto add = [this, menu](const QString& text, int id) {
        menu->insertItem(text, id, false, 0);
        // While mPopupOpen is set the items are shown but disabled, so no second dialog is started
        // over the first.
        menu->setItemEnabled(id, !mPopupOpen);
    };
    const ClientApplication* application = ClientApplication::instance();
    // Tested before observer mode, so an observer of a finished game is offered the lobby too.
    if (mGame->isGameOver() || !mGame->isGameSetup()) {
        add(tr("Return To Lobby"), kReturnToLobbyItem);
    } else if (mGame->isObserverMode()) {
        add(tr("Stop observing"), kStopObservingItem);
    } else {
        add(tr("Concede"), kConcedeItem);
        // An ID of 0 stands for no tournament or no league. A league game can be drawn but not
        // adjourned, and a tournament game offers neither.
        if (application->getTournamentID() == 0) {
            add(tr("Offer draw"), kOfferDrawItem);
            if (application->getLeagueID() == 0 && !HVSettings::isGuest())
                add(tr("Offer adjourn"), kOfferAdjournItem);
        }
        add(tr("Show Cards Removed From Play."), kRemovedCardsItem);
    }
    return menu;
}

void HVBaseGameScreen::defaultRequestedContextMenu(const QPoint& position)
{
    HVPopupMenu* menu = buildDefaultMenu();
    if (!menu)
        return;
    const QPointer<HVBaseGameScreen> self(this);
    const int chosen = HVPopupMenu::runOnce(menu, position);
    if (!self)
        return;
    switch (chosen) {
    case kConcedeItem: handleConfirmConcede(); break;
    case kOfferDrawItem: handleConfirmOfferDraw(); break;
    case kOfferAdjournItem: handleConfirmOfferAdjourn(); break;
    case kStopObservingItem:
    case kReturnToLobbyItem: returnToLobby(); break;
    default: break;
    }
}

void HVBaseGameScreen::handleDragCompletion(int elementId, HVContainer* source, HVContainer* target, int dropElement,
                                            const QPoint& position, int buttonState)
{
    if (!acceptsInput())
        return;
    // Shift is read from the drop itself, not from the keyboard as for clicks.
    const bool shift = (buttonState & kShiftState) != 0;
    mGame->cardPlayed(mMyPlayerID, elementId, false, shift);
    // Element IDs start at 1 here, so 0 can mean that the drop hit no element.
    int chosen = dropElement >= 1 ? dropElement : 0;
    if (chosen == 0 && target) {
        if (auto* shown = qobject_cast<HVGameCardDataSource*>(target->dataSource())) {
            std::vector<int> all;
            std::vector<int> topLevel;
            shown->collectContainerElements(all, topLevel);
            // A drop on the container's background picks the first of its elements that is a legal
            // target. The container's order decides: with elements 12, 15, 18 and targets 18, 15
            // the choice is 15.
            for (int each : all) {
                if (std::find(mDropTargetIDs.begin(), mDropTargetIDs.end(), each) != mDropTargetIDs.end()) {
                    chosen = each;
                    break;
                }
            }
        }
    }
    // The play has been announced above, so this selection answers it with the target.
    if (chosen != 0)
        mGame->cardSelected(mMyPlayerID, chosen, false, shift);
    clearTargets();
    mPlaymatMode = kPlayMode;
    mDropTargetIDs.clear();
    flushNetwork();
}

void HVBaseGameScreen::handleDragCancellation(int elementId, HVContainer* source, const QPoint& position)
{
    if (!acceptsInput())
        return;
    // Closes the play that beginCardPlay opened. The stored targets are dropped as well, so that a
    // later drop cannot match them.
    mGame->dragStopped(mMyPlayerID, elementId);
    updateHints(mHintIDs, 1);
    flushNetwork();
    mDropTargetIDs.clear();
}
