// The player's side of a trade: gestures and menus that become trade
// commands, "Clear" and "Accept", and the way back to the lobby.

#include "common/ui/hvtradescreen.h"

#include "common/account/accountregistry.h"
#include "common/client/clientapplication.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvtradecarddatasource.h"
#include "common/kernel/textcleaning.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/trade_command/tradecommand_accepttrade.h"
#include "common/networking/trade_command/tradecommand_addcardtotrade.h"
#include "common/networking/trade_command/tradecommand_cleartrade.h"
#include "common/networking/trade_command/tradecommand_removecardfromtrade.h"
#include "common/property/collectiondata.h"
#include "common/property/collectionitem.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvtablecontainer.h"

#include <algorithm>
#include <vector>

namespace {

// Turns clicks, drags and menu choices into network commands for the current session. Gestures
// resolve an element to its archetype, pick the owner from the view it came from, and end in
// addCardsToTrade or removeCardsFromTrade, which check the request and send one command per card
// instance. Menus take the same way, with the number of copies coded in the item id. The data
// sources are only read on this path; they change in moveInstance, which the service's actions and
// the local "Clear" both reach. The lock is tested again at several stages, because it can change
// while a menu is open.
constexpr int kTradeLobbyGroup = 3;
constexpr int kTradeLobbyRole = 1;

void sendTradeCommand(NetworkCommand& command)
{
    ClientApplication::instance()->sendCommand(&command);
}

} // namespace

// A missing source and an archetype without a representation both count as 0, so callers need no
// test of their own.
int HVTradeScreen::countOf(HVTradeCardDataSource* source, int archetypeId)
{
    HVCardRep* rep = source ? source->getRepForDataID(archetypeId) : nullptr;
    return rep ? rep->getCount() : 0;
}

// With 4 copies and 1 wanted the result is 3. It can fall below zero, as with 1 copy and 3 wanted,
// which gives -2; fillCountItems then adds no items for it.
int HVTradeScreen::addableCount(HVTradeCardDataSource* collection, int archetypeId, bool lessDesired) const
{
    int count = countOf(collection, archetypeId);
    CollectionData* held = lessDesired ? collection->heldCollection() : nullptr;
    if (const CollectionItem* item = held ? held->getItem(archetypeId) : nullptr)
        count -= item->getQuantityDesired();
    return count;
}

// Sends requests only: the cards stay where they are until the matching add action arrives. The
// request is all or nothing, so a count that is too high sends no command at all.
void HVTradeScreen::addCardsToTrade(int archetypeId, int count, int ownerId)
{
    if (mLocked)
        return;
    // The rights belong to the owner of the cards, who may be the partner, so the message names
    // either the local player or the partner.
    if (!mayTradeAway(ownerId)) {
        if (sMainWindow) {
            // The error box reads the text engine's markup: the peer's name is
            // escaped, so that a tag of it shows as typed instead of being read.
            const QString name = QString::fromStdString(AccountRegistry::instance()->getDisplayName(ownerId));
            sMainWindow->showError(ownerId == localAccountID()
                                       ? tr("You may not trade any cards away.")
                                       : tr("%1 may not trade any cards away.").arg(escapeEngineMarkup(name)));
        }
        return;
    }
    // Any owner other than the local account is taken to be the partner.
    HVTradeCardDataSource* source = ownerId == localAccountID() ? mYourDataSource : mTheirDataSource;
    if (localAccountID() == 0 || !source)
        return;
    const InstanceIDList candidates = source->getInstances(archetypeId);
    int available = static_cast<int>(candidates.size());
    // Wanted copies are held back only from the local player's own collection; the partner's
    // wishes are not subtracted.
    CollectionData* held = source == mYourDataSource ? source->heldCollection() : nullptr;
    if (const CollectionItem* item = held ? held->getItem(archetypeId) : nullptr)
        available -= item->getQuantityDesired();
    // With 4 instances and 1 wanted, 3 are available: a request for 3 passes and one for 4 stops
    // here. As long as the wanted number is not negative, this also keeps the index below within
    // the candidates.
    if (available < count) {
        qWarning("Tried to add %d instances, but only have %d (%d)", count, static_cast<int>(candidates.size()),
                 available);
        return;
    }
    // Each command names one instance by archetype and instance number, so 3 copies take 3
    // commands.
    for (int index = 0; index < count; ++index) {
        TradeCommand_AddCardToTrade add;
        add.setTradeSessionID(mTradeSessionID);
        add.setArchetypeID(archetypeId);
        add.setInstanceNumber(candidates[index].getInstanceNumber());
        add.setAccountID(ownerId);
        sendTradeCommand(add);
    }
}

// Works on the offers instead of the collections: the local player's cards lie in "They get", the
// partner's in "You get". Trade rights and wanted copies play no part, since the cards go back to
// their owner.
void HVTradeScreen::removeCardsFromTrade(int archetypeId, int count, int ownerId)
{
    if (mLocked)
        return;
    HVTradeCardDataSource* source = ownerId == localAccountID() ? mTheyGetDataSource : mYouGetDataSource;
    if (localAccountID() == 0 || !source)
        return;
    const InstanceIDList offered = source->getInstances(archetypeId);
    // Keeps the index in the loop within the list; a count that is too high sends nothing.
    if (static_cast<int>(offered.size()) < count) {
        qWarning("Tried to remove %d instances, but only have %d", count, static_cast<int>(offered.size()));
        return;
    }
    for (int index = 0; index < count; ++index) {
        TradeCommand_RemoveCardFromTrade remove;
        remove.setTradeSessionID(mTradeSessionID);
        remove.setArchetypeID(archetypeId);
        remove.setInstanceNumber(offered[index].getInstanceNumber());
        remove.setOwnerAccountID(ownerId);
        sendTradeCommand(remove);
    }
}

// Has to be asked while the tab in question is shown, because the answer follows the current data
// source.
int HVTradeScreen::shownCollectionOwner() const
{
    return mCurrentDataSource == mYourDataSource ? localAccountID() : mPartnerID;
}

// Asks for one copy of the element's card. An archetype of -1 means that the element gave no card,
// and nothing is sent.
void HVTradeScreen::handleElementExecuted(int elementId)
{
    const int archetype = archetypeOf(mCurrentDataSource, elementId);
    if (!mLocked && archetype != -1)
        addCardsToTrade(archetype, 1, shownCollectionOwner());
}

// Cards under "You get" belong to the partner, so the request to take one back names the partner
// as owner.
void HVTradeScreen::handleYouGetElementExecuted(int elementId)
{
    const int archetype = archetypeOf(mYouGetDataSource, elementId);
    if (!mLocked && archetype != -1)
        removeCardsFromTrade(archetype, 1, mPartnerID);
}

void HVTradeScreen::handleTheyGetElementExecuted(int elementId)
{
    const int archetype = archetypeOf(mTheyGetDataSource, elementId);
    if (!mLocked && archetype != -1)
        removeCardsFromTrade(archetype, 1, localAccountID());
}

// Only the container where the drag began decides: from an offer one copy is taken back, from the
// binder or the table one copy is added. The target, index, point and button state are not
// consulted.
void HVTradeScreen::handleDragCompletion(int elementId, HVContainer* source, HVContainer* target, int index,
                                         const QPoint& globalPoint, int buttonState)
{
    if (mLocked || !source)
        return;
    if (source == mYouGetContainer)
        handleYouGetElementExecuted(elementId);
    else if (source == mTheyGetContainer)
        handleTheyGetElementExecuted(elementId);
    else if (source == mBinderContainer || source == mTableContainer)
        handleElementExecuted(elementId);
}

// An item's id is its base plus the number of copies, which respondWithCounts takes apart again.
// With 7 addable copies first and 2 removable second, the ids are 1 to 5, a separator, then 1001
// and 1002.
void HVTradeScreen::fillCountItems(HVPopupMenu* menu, int firstCount, int firstBase, int secondCount, int secondBase)
{
    const auto textFor = [](int base) {
        return base == kRemoveItems ? tr("Remove %1 from the trade") : tr("Add %1 to the trade");
    };
    const int first = std::min(firstCount, kMenuCap);
    const int second = std::min(secondCount, kMenuCap);
    for (int count = 1; count <= first; ++count)
        menu->insertItem(textFor(firstBase).arg(count), firstBase + count);
    // The separator needs items on both sides; a count of zero or less adds none.
    if (first > 0 && second > 0)
        menu->insertSeparator();
    for (int count = 1; count <= second; ++count)
        menu->insertItem(textFor(secondBase).arg(count), secondBase + count);
}

// Waits until the menu is done. The member set first lets contextMenu() find the menu meanwhile
// and, being a QPointer, turns null once the menu is deleted.
void HVTradeScreen::runMenu(HVPopupMenu* menu, const QPoint& point, int elementId,
                            void (HVTradeScreen::*respond)(int, int))
{
    mMenu = menu;
    // The screen may be deleted while its menu runs, taking the menu along:
    // nothing of the screen is touched before it is known to live.
    QPointer<HVTradeScreen> alive(this);
    const int choice = HVPopupMenu::runOnce(menu, point);
    // A choice of -1 means that no item was picked. The test of the guard has to come first, since
    // the call goes to a member of the screen.
    if (alive && choice != -1)
        (this->*respond)(choice, elementId);
}

void HVTradeScreen::createCollectionContextMenu(int elementId, const QPoint& point)
{
    const int archetype = archetypeOf(mCurrentDataSource, elementId);
    if (mLocked || archetype == -1)
        return;
    const bool local = mCurrentDataSource == mYourDataSource;
    // The offer belongs to the same owner as the collection shown, so "add" and "remove" in one
    // menu concern the same player's cards.
    HVTradeCardDataSource* offer = local ? mTheyGetDataSource : mYouGetDataSource;
    auto* menu = new HVPopupMenu(this, "collectionMenu");
    fillCountItems(menu, addableCount(mCurrentDataSource, archetype, local), kAddItems, countOf(offer, archetype),
                   kRemoveItems);
    runMenu(menu, point, elementId, &HVTradeScreen::respondToCollectionPopup);
}

void HVTradeScreen::createYouGetContextMenu(int elementId, const QPoint& point)
{
    const int archetype = archetypeOf(mYouGetDataSource, elementId);
    // The menu opens only if the partner's collection also has a representation for the archetype.
    if (mLocked || archetype == -1 || !mTheirDataSource->getRepForDataID(archetype))
        return;
    auto* menu = new HVPopupMenu(this, "youGetMenu");
    // In an offer the remove items come first, in the collection menu the add items; the ids mean
    // the same in both.
    fillCountItems(menu, countOf(mYouGetDataSource, archetype), kRemoveItems, countOf(mTheirDataSource, archetype),
                   kAddItems);
    runMenu(menu, point, elementId, &HVTradeScreen::respondToYouGetPopup);
}

void HVTradeScreen::createTheyGetContextMenu(int elementId, const QPoint& point)
{
    const int archetype = archetypeOf(mTheyGetDataSource, elementId);
    if (mLocked || archetype == -1 || !mYourDataSource->getRepForDataID(archetype))
        return;
    auto* menu = new HVPopupMenu(this, "theyGetMenu");
    fillCountItems(menu, countOf(mTheyGetDataSource, archetype), kRemoveItems, countOf(mYourDataSource, archetype),
                   kAddItems);
    runMenu(menu, point, elementId, &HVTradeScreen::respondToTheyGetPopup);
}

// Looks the archetype up and tests the lock again, because both may have changed while the menu
// was open.
void HVTradeScreen::respondWithCounts(int id, HVTradeCardDataSource* source, int elementId, int ownerId)
{
    const int archetype = archetypeOf(source, elementId);
    if (mLocked || archetype == -1)
        return;
    // The bases themselves and ids outside the two ranges do nothing. Id 3 adds 3 copies, and 1003
    // removes 3.
    if (id > kAddItems && id <= kAddItems + kMenuCap)
        addCardsToTrade(archetype, id - kAddItems, ownerId);
    else if (id > kRemoveItems && id <= kRemoveItems + kMenuCap)
        removeCardsFromTrade(archetype, id - kRemoveItems, ownerId);
}

void HVTradeScreen::respondToCollectionPopup(int id, int elementId)
{
    respondWithCounts(id, mCurrentDataSource, elementId, shownCollectionOwner());
}

void HVTradeScreen::respondToYouGetPopup(int id, int elementId)
{
    respondWithCounts(id, mYouGetDataSource, elementId, mPartnerID);
}

void HVTradeScreen::respondToTheyGetPopup(int id, int elementId)
{
    respondWithCounts(id, mTheyGetDataSource, elementId, localAccountID());
}

// This menu concerns no card, so 0 is passed as the element, and it opens even while the trade is
// locked.
void HVTradeScreen::defaultRequestedContextMenu(const QPoint& point)
{
    auto* menu = new HVPopupMenu(this, "exitMenu");
    menu->insertItem(tr("Exit trade session"), kExitItem);
    runMenu(menu, point, 0, &HVTradeScreen::respondToExitPopup);
}

// The element parameter is unused; it is there because runMenu takes responses of this signature
// only.
void HVTradeScreen::respondToExitPopup(int id, int elementId)
{
    if (id == kExitItem)
        handleReturnToLobby();
}

// Only asks to join the lobby and closes nothing itself. The exit menu and the service's end of
// the session both come through here.
void HVTradeScreen::handleReturnToLobby()
{
    LobbyCommand_Join join;
    join.setAccountID(localAccountID());
    join.setGroupID(kTradeLobbyGroup);
    join.setRole(kTradeLobbyRole);
    sendTradeCommand(join);
}

// Tells the service and then empties the local offer without waiting for its reply.
void HVTradeScreen::clearTheyGetContainer()
{
    TradeCommand_ClearTrade clear;
    clear.setTradeSessionID(mTradeSessionID);
    sendTradeCommand(clear);
    clearTradeContainers(mTheyGetDataSource, mYourDataSource);
}

// Passes on both states of the button, so taking an acceptance back is sent as well, with false.
void HVTradeScreen::toggleAcceptTheyGetContainer(bool accepted)
{
    TradeCommand_AcceptTrade accept;
    accept.setTradeSessionID(mTradeSessionID);
    accept.setTradeButton(accepted);
    sendTradeCommand(accept);
}

// A source keeps a card in two places, under its archetype for the view and as an instance in its
// list. Both are changed on both sides, or the counts shown would drift from the instances that
// commands are built from. Neither source may be null.
void HVTradeScreen::moveInstance(HVTradeCardDataSource* from, HVTradeCardDataSource* to, const InstanceID& instance)
{
    from->removeDataID(instance.getArchetypeID(), true);
    from->removeInstance(instance);
    to->addElement(instance.getArchetypeID(), 0, 3, true);
    to->addInstance(instance);
}

void HVTradeScreen::clearTradeContainers(HVTradeCardDataSource* from, HVTradeCardDataSource* to)
{
    if (!from || !to)
        return;
    std::vector<int> elements;
    // The ids are collected before the first move, because moving cards changes the source that is
    // being walked.
    from->getAllElementIDs(elements);
    for (const int elementId : elements) {
        // An element without a representation is logged and skipped, so the rest of the offer is
        // still cleared.
        HVCardRep* rep = from->getRepForElement(elementId);
        if (!rep) {
            qWarning("couldn't get cardRep for %d", elementId);
            continue;
        }
        // The representation may go with its last copy.
        const int archetype = rep->getArchetypeID();
        for (const InstanceID& instance : from->getInstances(archetype))
            moveInstance(from, to, instance);
    }
}
