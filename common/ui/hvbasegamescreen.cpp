/*
 * Routes game events to the card sources held in mContainerSources, the map that most handlers
 * search or loop over. Signals wired in connectGameDataSource arrive at the handle slots, which
 * look up a source by container or element id and change it, or open and close reveal windows. A
 * source receives these changes only once registerContainerSource has entered it. The map holds
 * guarded pointers, so a deleted source leaves a null entry that the loops skip. Reveal windows
 * have a map of their own, and those opened with a card list also enter their source in the
 * container map.
 */
#include "common/ui/hvbasegamescreen.h"

#include "common/client/clientapplication.h"
#include "common/game/card.h"
#include "common/game/game.h"
#include "common/game/player.h"
#include "common/kernel/hvbasegamedatasource.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcontainercarddatasource.h"
#include "common/kernel/hvgamecarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/widgets/hvcontainer.h"
#include "common/widgets/hvpicklistdialog.h"
#include "common/widgets/hvrevealwindow.h"
#include "common/widgets/hvtextedit.h"

#include <QDebug>
#include <QTextEdit>

#include <algorithm>

namespace {

// Played for a count of exactly 1 or -1; kTokensSound covers larger counts, and a count of 0 is
// silent.
constexpr int kTokenSound = 7;
constexpr int kTokensSound = 8;

} // namespace

HVBaseGameScreen::HVBaseGameScreen(QWidget* parent, const char* name, int lobbyId)
    : HVScreen(parent, name), mLobbyID(lobbyId)
{
}

// The lobby id stays -1 here, which makes buildScreen ignore the theme setting and skip the search
// for a return lobby.
HVBaseGameScreen::HVBaseGameScreen(QWidget* parent, const char* name, Game* game)
    : HVScreen(parent, name), mGame(game)
{
}

HVBaseGameScreen::~HVBaseGameScreen()
{
    // The windows are created with the screen as parent, so the base class destroys them after
    // this class's members are gone; they must let go of the screen before that.
    for (const auto& [id, window] : mRevealWindows)
        window->clearGameScreen();
    // The views of containers ask the screen for their sources as those go:
    // they go first, while the screen is still whole.
    qDeleteAll(findChildren<HVGameCardDataSource*>(Qt::FindDirectChildrenOnly));
}

void HVBaseGameScreen::buildScreen()
{
    const QString theme = HVSettings::instance()->readAccountEntry("/prefs/theme");
    // The account's theme counts only on a screen with a lobby and when it is not a default.
    // Otherwise the skin comes from the current style, or from the base class when no style
    // exists.
    if (!theme.isEmpty() && theme != "default" && theme != "Default" && mLobbyID != -1)
        mSkinName = theme;
    else
        mSkinName = HVStyle::instance() ? HVStyle::instance()->skinName() : HVScreen::skinName();
    if (Lobby* lobby = LobbyService::instance()->getLobby(mLobbyID))
        ClientApplication::instance()->setLobby(lobby);
    // 0 means that no return lobby was chosen yet; one given earlier through setReturnLobbyID is
    // kept.
    if (mReturnLobbyID == 0 && mLobbyID != -1)
        mReturnLobbyID = findReturnLobbyID();
    addToHistory();
    setFocusPolicy(Qt::StrongFocus);
    if (sMainWindow)
        connect(sMainWindow, &HVMainWindow::compactModeChanged, this, &HVBaseGameScreen::handleCompactModeChange);
}

int HVBaseGameScreen::findReturnLobbyID() const
{
    // An id above 1 is a settled choice. 0 (unset) and 1 (the fallback) lead to a new search.
    if (mReturnLobbyID > 1)
        return mReturnLobbyID;
    const Lobby* match = LobbyService::instance()->getLobby(mLobbyID);
    if (!match)
        return 1;
    const Lobby* lobby = match->getContainer();
    // Climbs from the lobby around the match to the first one of a stopping type or a league, or
    // else to the outermost. If match 40 lies in 30, which is of another type, and 30 lies in
    // general room 20, the result is 20. The comparison with the match ends the walk if the
    // containers form a loop.
    while (lobby && lobby->getContainer() && lobby != match) {
        const int type = lobby->getLobbyType();
        if (type == 0 || type == Lobby::kGeneralRoomType || type == 3 || lobby->isLeague())
            break;
        lobby = lobby->getContainer();
    }
    return lobby ? lobby->getGroupID() : 1;
}

void HVBaseGameScreen::returnToLobby()
{
    // Uses the stored id as it is, without searching again, so buildScreen or setReturnLobbyID has
    // to have set it before.
    LobbyService::instance()->enterLobby(mReturnLobbyID);
    LobbyCommand_Join join;
    join.setAccountID(ClientApplication::instance()->getCurrentAccountID());
    join.setGroupID(mReturnLobbyID);
    join.setRole(kGeneralRole);
    ClientApplication::instance()->sendCommand(&join);
}

// Call this once for a source: Qt does not merge repeated connections, so a second call would make
// each signal run its slot twice. Slots that are virtual reach a derived screen's override even
// though they are named through this class.
void HVBaseGameScreen::connectGameDataSource(HVBaseGameDataSource* source)
{
    using S = HVBaseGameDataSource;
    using T = HVBaseGameScreen;
    connect(source, &S::addToken, this, &T::handleAddToken);
    connect(source, &S::removeToken, this, &T::handleRemoveToken);
    // The signal is overloaded, so the argument types must be spelled out to select the one with a
    // key, value and flag.
    connect(source, qOverload<int, int32_t, const ValueData*, bool>(&S::updateElement), this,
            &T::handleUpdateElement);
    connect(source, &S::debugGameStatus, this, &T::handleDebugGameStatus);
    connect(source, &S::setMyPlayerID, this, &T::handleSetMyPlayerID);
    connect(source, &S::addPlayer, this, &T::handleAddPlayer);
    connect(source, &S::removePlayer, this, &T::handleRemovePlayer);
    connect(source, &S::openReveal, this, &T::handleOpenReveal);
    connect(source, &S::addCardsToReveal, this, &T::handleAddCardsToReveal);
    connect(source, &S::closeReveal, this, &T::handleCloseReveal);
    connect(source, &S::setSendButtonOnClose, this, &T::handleSetSendButtonOnClose);
    connect(source, &S::getTarget, this, &T::handleGetTarget);
    connect(source, &S::updateHints, this, &T::handleUpdateHints);
    connect(source, &S::removeCard, this, &T::handleRemoveCard);
    connect(source, &S::readyCard, this, &T::handleReadyCard);
    connect(source, &S::unreadyCard, this, &T::handleUnreadyCard);
    connect(source, &S::setupPickList, this, &T::handleSetupPickList);
    connect(source, &S::setPlaymatMode, this, &T::handleSetPlaymatMode);
    connect(source, &S::offerDraw, this, &T::handleOfferDraw);
    connect(source, &S::cancelDraw, this, &T::handleCancelDraw);
    connect(source, &S::offerAdjourn, this, &T::handleOfferAdjourn);
    connect(source, &S::cancelAdjourn, this, &T::handleCancelAdjourn);
    connect(source, &S::setupTimer, this, &T::handleSetupTimer);
    connect(source, &S::updateTimer, this, &T::handleUpdateTimer);
    connect(source, &S::moveCard, this, &T::handleMoveCard);
}

HVCardDataSource* HVBaseGameScreen::findContainerSource(int containerId) const
{
    // Null is returned both for an id never entered and for one whose source has since been
    // deleted.
    const auto found = mContainerSources.find(containerId);
    return found == mContainerSources.end() ? nullptr : found->second.data();
}

HVCardDataSource* HVBaseGameScreen::findSourceForElement(int elementId) const
{
    for (const auto& [id, source] : mContainerSources)
        if (source && source->getRepForElement(elementId))
            return source;
    return nullptr;
}

int HVBaseGameScreen::holderIDOfElement(int elementId) const
{
    for (const auto& [id, source] : mContainerSources) {
        if (!source)
            continue;
        // For card 55 attached to card 40 in container 7 the result is 40; unattached, it is 7.
        // The container id comes from the map key, not from the source.
        if (HVCardRep* rep = source->getRepForElement(elementId))
            return rep->getParent() ? rep->getParent()->getDataID() : id;
    }
    return 0;
}

HVContainerCardDataSource* HVBaseGameScreen::createContainerSource(int containerId, int ownerPlayerId)
{
    auto* source = new HVContainerCardDataSource(this);
    source->setObjectName(QString("container%1").arg(containerId));
    source->setScreen(this);
    source->setContainerID(containerId);
    source->setOwnerPlayerID(ownerPlayerId);
    // The view hook runs after the id, owner and screen are set, so an override can rely on them.
    // The source is not yet registered then, so findContainerSource does not return it for this
    // id.
    attachDataSource(source);
    registerContainerSource(containerId, source);
    return source;
}

void HVBaseGameScreen::registerContainerSource(int containerId, HVCardDataSource* source)
{
    // Indexing creates an empty entry for a new id, so the message appears only when a live source
    // is replaced. The replaced source is not deleted here.
    auto& entry = mContainerSources[containerId];
    if (entry)
        qDebug("Already had a container for %d (%p) overwriting with %p", containerId,
               static_cast<void*>(entry.data()), static_cast<void*>(source));
    entry = source;
}

void HVBaseGameScreen::unregisterContainerSource(int containerId)
{
    // Drops only the map entry; the source itself lives on with its owner.
    mContainerSources.erase(containerId);
}

void HVBaseGameScreen::connectCardSignals(HVCardDataSource* source)
{
    // Container and reveal sources share the card signals by name.
    connect(source, SIGNAL(cardClicked(int, int)), this, SLOT(cardClicked(int, int)));
    // These string-based connections are resolved at run time, so a changed signature on either
    // side shows up as a Qt warning and a dead connection, not as a compile error.
    connect(source, SIGNAL(cardDoubleClicked(int, int)), this, SLOT(cardDoubleClicked(int, int)));
    connect(source, SIGNAL(cardRequestedContextMenu(int, int, const QPoint&)), this,
            SLOT(cardRequestedContextMenu(int, int, const QPoint&)));
    connect(source, &HVDataSource::defaultRequestedContextMenu, this, &HVBaseGameScreen::defaultRequestedContextMenu);
}

void HVBaseGameScreen::connectDragSignals(HVContainer* container)
{
    connect(container, &HVContainer::dragAndDropCompleted, this, &HVBaseGameScreen::handleDragCompletion);
    connect(container, &HVContainer::dragAndDropCancelled, this, &HVBaseGameScreen::handleDragCancellation);
}

void HVBaseGameScreen::getTargetList(std::vector<int>& targets) const
{
    // These are the drop targets of a dragged card, a different list from the one isTarget
    // searches.
    targets.insert(targets.end(), mDropTargetIDs.begin(), mDropTargetIDs.end());
}

bool HVBaseGameScreen::isTarget(int containerId, int elementId) const
{
    // Only the element decides; the container id has no influence. The list is the one last stored
    // by handleGetTarget, unless clearTargets emptied it.
    return std::find(mTargetIDs.begin(), mTargetIDs.end(), elementId) != mTargetIDs.end();
}

void HVBaseGameScreen::updateHints(const IntegerList& elementIds, int hintType)
{
    const std::vector<int> ids(elementIds.begin(), elementIds.end());
    for (const auto& [id, source] : mContainerSources)
        if (source)
            source->setMarkedElements(ids, hintType);
}

int HVBaseGameScreen::playerIDForPlayerCard(int elementId) const
{
    // -1 means either that there is no game or that no player's holder card has this element id.
    if (!mGame)
        return -1;
    for (const Player* player : mGame->getPlayers())
        if (player && player->getHolderCard() && player->getHolderCard()->getElementID() == elementId)
            return player->getPlayerID();
    return -1;
}

void HVBaseGameScreen::handleAddToken(int elementId, int32_t tokenType, int count)
{
    if (count == 1 || count == -1)
        HVSoundService::instance()->playSound(kTokenSound);
    else if (count != 0)
        HVSoundService::instance()->playSound(kTokensSound);
    // The cast gives null for a deleted source as well as for one of another kind, so one test
    // skips both. The remaining sources are told without first checking that they show the
    // element.
    for (const auto& [id, source] : mContainerSources)
        if (auto* container = qobject_cast<HVContainerCardDataSource*>(source.data()))
            container->tokenAdded(elementId, tokenType, count);
}

void HVBaseGameScreen::handleRemoveToken(int elementId, int32_t tokenType, int count)
{
    // The sign of the count does not affect the choice: -1 sounds like 1, and -3 like 3.
    if (count == 1 || count == -1)
        HVSoundService::instance()->playSound(kTokenSound);
    else if (count != 0)
        HVSoundService::instance()->playSound(kTokensSound);
    for (const auto& [id, source] : mContainerSources)
        if (auto* container = qobject_cast<HVContainerCardDataSource*>(source.data()))
            container->tokenRemoved(elementId, tokenType, count);
}

void HVBaseGameScreen::handleUpdateElement(int elementId, int32_t key, const ValueData* value, bool flag)
{
    // The value pointer is only passed along during the call and not kept by the screen.
    for (const auto& [id, source] : mContainerSources)
        if (auto* container = qobject_cast<HVContainerCardDataSource*>(source.data()))
            container->elementPropertyChanged(elementId, key, value, flag);
}

void HVBaseGameScreen::setDebugStatusView(QTextEdit* view)
{
    mDebugStatusView = view;
}

void HVBaseGameScreen::handleDebugGameStatus(const QString& text)
{
    if (!mDebugStatusView)
        return;
    // HVTextEdit is called through its own two-argument setText, which a call through the
    // QTextEdit pointer could not reach.
    if (auto* view = qobject_cast<HVTextEdit*>(mDebugStatusView.data()))
        view->setText(text, QString());
    else
        mDebugStatusView->setText(text);
}

void HVBaseGameScreen::handleGetTarget(const IntegerList& elementIds)
{
    // The targets and the mode are in place before the sources are marked, so a source that asks
    // isTarget while marking gets the new answer.
    mTargetIDs = elementIds;
    mPlaymatMode = kTargetMode;
    updateHints(elementIds, 1);
}

void HVBaseGameScreen::handleUpdateHints(const IntegerList& elementIds, int32_t hintType)
{
    // Only hints of type 1 are remembered, but hints of whatever type return the screen to play
    // mode. The target list is left alone.
    if (hintType == 1)
        mHintIDs = elementIds;
    updateHints(elementIds, hintType);
    mPlaymatMode = kPlayMode;
}

void HVBaseGameScreen::handleSetPlaymatMode(const QString& mode)
{
    // An unknown mode name leaves the current mode unchanged.
    if (mode == "play")
        mPlaymatMode = kPlayMode;
    else if (mode == "target")
        mPlaymatMode = kTargetMode;
}

void HVBaseGameScreen::setReady(int elementId, bool ready)
{
    for (const auto& [id, source] : mContainerSources) {
        if (!source)
            continue;
        // The search goes on after a match, because a card can appear in a table container and in
        // a reveal window at once. The representation is changed before the source is told to
        // update, so the update finds the new state.
        if (HVCardRep* rep = source->getRepForElement(elementId)) {
            rep->setReady(ready);
            source->updateElement(elementId, 4089);
        }
    }
}

void HVBaseGameScreen::handleReadyCard(int elementId)
{
    qDebug("handleReadyCard %d", elementId);
    setReady(elementId, true);
}

void HVBaseGameScreen::handleUnreadyCard(int elementId)
{
    qDebug("handleUnreadyCard %d", elementId);
    setReady(elementId, false);
}

void HVBaseGameScreen::handleRemoveCard(int elementId)
{
    // Reveal windows opened with a card list are reached too, since their sources are in the same
    // map.
    for (const auto& [id, source] : mContainerSources)
        if (source)
            source->removeElement(elementId, true);
}

void HVBaseGameScreen::handleMoveCard(int elementId, int sourceContainer, int targetContainer, int32_t containment)
{
    HVCardDataSource* from = findContainerSource(sourceContainer);
    // The id may name a card instead of a container; in that case the source that shows this card
    // is used.
    if (!from)
        from = findSourceForElement(sourceContainer);
    HVCardDataSource* to = findContainerSource(targetContainer);
    if (!to)
        to = findSourceForElement(targetContainer);
    // A source id of 0 or below is accepted silently, as a card may enter without coming from a
    // known container.
    if (!from && sourceContainer > 0)
        qDebug("Could not find source container %d.", sourceContainer);
    if (!to)
        qDebug("Could not find dest container %d.", targetContainer);
    if (!from && !to)
        return;
    // The ids of attached cards are copied before anything is removed, because the representations
    // they are read from may not survive the removal.
    std::vector<int> primary;
    std::vector<int> secondary;
    if (HVCardRep* rep = from ? from->getRepForDataID(elementId) : nullptr) {
        for (HVCardRep* child : rep->getPrimaryChildren())
            primary.push_back(child->getDataID());
        for (HVCardRep* child : rep->getSecondaryChildren())
            secondary.push_back(child->getDataID());
    }
    if (from) {
        // Attached cards leave before the card that holds them. Moving card 10 with primary child
        // 11 and secondary child 12 removes 11, then 12, then 10.
        for (int child : primary)
            from->removeElement(child, true);
        for (int child : secondary)
            from->removeElement(child, true);
        from->removeDataID(elementId, true);
    }
    // Without a known destination the card simply disappears from its old source.
    if (!to)
        return;
    // The card goes in first so that its children have something to attach to: 10 is added under
    // 0, then 11 under 10 with containment 1, and 12 under 10 with containment 2.
    to->addElement(elementId, 0, containment, true);
    for (int child : primary)
        to->addElement(child, elementId, 1, true);
    for (int child : secondary)
        to->addElement(child, elementId, 2, true);
}

void HVBaseGameScreen::openRevealWindow(int revealId, const QString& title, bool closable, bool replyRequested,
                                        const QString& text, const IntegerList& elementIds)
{
    auto* window = new HVRevealWindow(this, "revealWindow");
    window->buildFrame();
    window->setRevealInfo(revealId, title, closable, replyRequested, text);
    window->setGameScreen(this);
    // This enters the source in the container map under the reveal id, so ready, token and removal
    // events also reach the cards in the window.
    HVContainerCardDataSource* source = createContainerSource(revealId, -2);
    connectCardSignals(source);
    attachDataSource(source);
    window->setDataSource(source, true);
    window->addCardList(std::vector<int>(elementIds.begin(), elementIds.end()));
    centerWidget(window, true);
    window->show();
    // Registration reads the id from the window, so it has to come after setRevealInfo.
    registerRevealWindow(window);
}

void HVBaseGameScreen::openContainerReveal(int containerId)
{
    auto* window = new HVRevealWindow(this, "revealWindow");
    window->buildFrame();
    // Local windows count up from 1, while windows opened by the game add kGameRevealOffset: the
    // game's reveal 3 becomes 1003 and does not collide with local window 3.
    window->setRevealInfo(mNextRevealID++, QString(), true, false, QString());
    window->setGameScreen(this);
    auto* source = new HVGameCardDataSource(this);
    source->setObjectName(QString("revealContainer%1").arg(containerId));
    source->setScreen(this);
    // The window's cards come from the container itself, not from a list, and this source is not
    // entered in the container map.
    source->addContainer(containerId);
    connectCardSignals(source);
    attachDataSource(source);
    window->setDataSource(source, false);
    centerWidget(window, true);
    window->show();
    registerRevealWindow(window);
}

void HVBaseGameScreen::handleOpenReveal(int revealId, const QString& title, bool closable, bool replyRequested,
                                        const QString& text, const IntegerList& elementIds)
{
    openRevealWindow(revealId + kGameRevealOffset, title, closable, replyRequested, text, elementIds);
}

void HVBaseGameScreen::handleAddCardsToReveal(int revealId, const IntegerList& elementIds)
{
    // Cards for a reveal that is not open are dropped.
    if (HVRevealWindow* window = revealWindow(revealId + kGameRevealOffset))
        window->addCardList(std::vector<int>(elementIds.begin(), elementIds.end()));
}

void HVBaseGameScreen::handleCloseReveal(int revealId)
{
    HVRevealWindow* window = revealWindow(revealId + kGameRevealOffset);
    if (!window)
        return;
    // Taken out of the maps first, so a lookup during closing no longer finds the window. Deletion
    // then waits for the event loop, which lets calls still running inside the window finish.
    unregisterRevealWindow(window);
    window->closeDialog();
    window->deleteLater();
}

void HVBaseGameScreen::handleSetSendButtonOnClose(int revealId, bool send)
{
    HVRevealWindow* window = revealWindow(revealId + kGameRevealOffset);
    if (!window)
        return;
    if (send)
        window->enableCloseButton();
    else
        window->disableCloseButton();
}

void HVBaseGameScreen::registerRevealWindow(HVRevealWindow* window)
{
    mRevealWindows.emplace(window->revealID(), window);
}

void HVBaseGameScreen::unregisterRevealWindow(HVRevealWindow* window)
{
    // Only a window opened with a card list has its source under its reveal id. The type test
    // keeps closing local window 1, for example, from erasing table container 1.
    if (qobject_cast<HVContainerCardDataSource*>(window->dataSource()))
        unregisterContainerSource(window->revealID());
    // Matched by pointer, not by id: a window whose id was already taken was never entered, and
    // erasing by id would drop the other window.
    std::erase_if(mRevealWindows, [window](const auto& entry) { return entry.second == window; });
}

HVRevealWindow* HVBaseGameScreen::revealWindow(int revealId) const
{
    const auto found = mRevealWindows.find(revealId);
    return found != mRevealWindows.end() ? found->second : nullptr;
}

void HVBaseGameScreen::handleSetupPickList(int minimum, int maximum, const QString& title, const QString& itemName,
                                           bool flag, const QStringList& options)
{
    HVPickListDialog* pickList =
        HVPickListDialog::create(this, mGame, minimum, maximum, title, itemName, flag, options);
    // The offset is added to the screen's own position, so a screen at (10, 20) puts the dialog at
    // (203, 120).
    placeWidget(pickList, x() + 193, y() + 100);
    pickList->show();
}

#include "moc_hvbasegamescreen.cpp"
