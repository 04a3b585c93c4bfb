/*
 * Builds and runs a card screen with a collection pane above a deck pane. Each tab is an entry
 * with its own card source, and the current collection and deck entries decide which sources the
 * views, menus, drags and title updates work on. User moves come down to moveToDeck or
 * moveToCollection, which shift copies one at a time between the two current sources and leave the
 * refresh, tab title and changed flag to finishMove. The entries and the splitter must exist
 * before connectSignals, which selects a tab and sets up the panes. Resizes of the deck panel
 * first restore the stored split and later record it.
 */
#include "common/kernel/hvdeckbuildercontroller.h"

#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvdeckbuilderscreen.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvmozpanel.h"
#include "common/widgets/hvtablecontainer.h"

#include <QAction>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabBar>

#include <algorithm>

namespace {

QString deckTr(const char* text)
{
    // The context is written out because a free function has no tr() of its own; controllerText
    // looks texts up under the same context.
    return QCoreApplication::translate("HVDeckBuilderController", text);
}

// Menu actions carry their id as data: 1 to 4 remove that many copies, 1001 to 1004 add 1 to 4,
// and this value marks the clear action, outside both ranges.
constexpr int kClearDeckID = 5000;
constexpr int kMaxCopies = 4;
constexpr int kGeneralRoomType = 1;
constexpr int kMozCompactHeight = 225;
constexpr int kMozSpacing = 7;

int elementCount(HVDBCardDataSource* source)
{
    std::vector<int> ids;
    source->getAllElementIDs(ids);
    return static_cast<int>(ids.size());
}

// Thousandths kept within 0 to 1000: a stored value outside them (a hand-
// edited settings file) would ask a pane longer than the splitter and give
// the next pane a negative length.
int proportion(int value)
{
    return std::clamp(value, 0, 1000);
}

} // namespace

HVDeckBuilderController::HVDeckBuilderController(QObject* parent, const char* name) : QObject(parent)
{
    setObjectName(QString::fromLatin1(name));
}

HVDeckBuilderController::~HVDeckBuilderController()
{
    // Only the entries are freed here. Their sources are created with the screen as parent in
    // createCardDataSource.
    for (HVDeckBuilderEntry* entry : mCollectionEntries)
        delete entry;
    for (HVDeckBuilderEntry* entry : mDeckEntries)
        delete entry;
}

QString HVDeckBuilderController::controllerText(const char* text) const
{
    return deckTr(text);
}

void HVDeckBuilderController::setupEntries()
{
    // The last argument becomes the data value of the source, which names the collection it loads.
    // The order of these calls is the order of the tabs.
    addCollectionEntry(deckTr("Offline"), HVDeckBuilderEntry::kOffline, "default");
    addCollectionEntry(deckTr("Online"), HVDeckBuilderEntry::kOnline, QString::number(HVSettings::getAccountID()));
    // The %1 stays in the stored title as a pattern: addDeckEntry fills it with 0 and
    // updateDeckTabTitle with the current element count.
    addDeckEntry(deckTr("Draw Deck (%1)"), 0);
}

void HVDeckBuilderController::prepareContainer(HVContainerBG* panel)
{
    panel->createTabBar();
}

void HVDeckBuilderController::buildLayout()
{
    auto* box = new QHBoxLayout;
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addSpacing(3);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* column : {left, right}) {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addSpacing(3);
    }
    // Without a filter panel the left column holds nothing but its spacing and stretch, and no
    // card info box is built, since that box sits on top of the filter panel.
    if (HVFilterPanel* panel = mScreen->filterPanel()) {
        left->addWidget(panel, 0, Qt::AlignTop);
        buildMozBox();
    }
    left->addStretch();
    box->addLayout(left);
    box->addLayout(right, 1);
    mSplitter = new QSplitter(Qt::Vertical, mScreen);
    mSplitter->setOpaqueResize(true);
    mSplitter->setHandleWidth(5);
    // The order of adding fixes the pane indexes: 0 is the collection, 1 the deck, 2 the optional
    // third pane. connectSignals, setSplitter and storeSplitter rely on these positions.
    mSplitter->addWidget(mScreen->collectionPanel());
    mSplitter->addWidget(mScreen->deckPanel());
    if (mScreen->thirdPaneHolder())
        mSplitter->addWidget(mScreen->thirdPaneHolder());
    right->addWidget(mSplitter, 1);
    mScreen->setScreenLayout(box);
}

void HVDeckBuilderController::buildMozBox()
{
    HVFilterPanel* filterPanel = mScreen->filterPanel();
    auto* mozBox = new QWidget(filterPanel->panel());
    mozBox->setObjectName("mozBox");
    // This source serves the info panel alone. It is in neither entry list, so tab changes and
    // releaseCollections do not touch it.
    auto* source = new HVDBCardDataSource(mScreen);
    source->setOwnerScreen(mScreen);
    configureInfoDataSource(source);
    auto* mozPanel = new HVMozPanel(mozBox, "mozPanel");
    mozPanel->setDataSource(source);
    mozPanel->setCompactHeight(kMozCompactHeight);
    auto* column = new QVBoxLayout(mozBox);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(mozPanel, 0, Qt::AlignTop | Qt::AlignHCenter);
    column->addSpacing(kMozSpacing);
    filterPanel->setTopWidget(mozBox);
}

void HVDeckBuilderController::connectSignals()
{
    // The panes must already be in the splitter, as setCollapsible works on an existing index.
    // With it off, dragging the handle cannot shrink the collection or the deck to nothing.
    if (mSplitter) {
        mSplitter->setCollapsible(0, false);
        mSplitter->setCollapsible(1, false);
    }
    if (QWidget* holder = mScreen->thirdPaneHolder(); holder && mScreen->thirdPane()) {
        auto* box = new QHBoxLayout(holder);
        box->setContentsMargins(12, 12, 12, 12);
        box->addWidget(mScreen->thirdPane());
    }
    // Kinds are bit flags, so an entry matches when the bit is set, whatever else its kind holds.
    // The first match in tab order wins, and null means there is none.
    const auto firstOfKind = [this](int bit) -> HVDeckBuilderEntry* {
        const auto found = std::find_if(mCollectionEntries.begin(), mCollectionEntries.end(),
                                        [bit](HVDeckBuilderEntry* entry) { return entry->kind & bit; });
        return found == mCollectionEntries.end() ? nullptr : *found;
    };
    HVDeckBuilderEntry* online = firstOfKind(HVDeckBuilderEntry::kOnline);
    HVDeckBuilderEntry* offline = firstOfKind(HVDeckBuilderEntry::kOffline);
    // The online collection is the starting selection. With no online entry no collection is
    // selected here, and currentCollectionSource stays null until selectCollection succeeds.
    if (online)
        selectCollection(online->tab);
    // Both sources write to the same panel title, so the summary that changed last is the one
    // shown.
    for (HVDeckBuilderEntry* entry : {online, offline})
        if (entry)
            connect(entry->source, &HVDataSource::summaryTextChanged, mScreen->collectionPanel(),
                    &HVContainerBG::setTitleText);
    // The deck panel is resized both when the window changes and when the handle above it is
    // dragged, so this one signal is enough to restore the split at first and to store it
    // afterwards.
    connect(mScreen->deckPanel(), &HVContainerBG::resized, this, &HVDeckBuilderController::storeSplitter);
}

void HVDeckBuilderController::setBackground(HVCanvasContainer* container)
{
    container->setBackground("parchment", 0);
    container->setSpacing(QPoint(3, 5));
    container->setMargin(QPoint(3, 8));
}

HVDBCardDataSource* HVDeckBuilderController::currentCollectionSource() const
{
    return mCurrentCollection ? mCurrentCollection->source : nullptr;
}

HVDBCardDataSource* HVDeckBuilderController::currentDeckSource() const
{
    return mCurrentDeck ? mCurrentDeck->source : nullptr;
}

bool HVDeckBuilderController::hasDeckCards() const
{
    // Looks through all deck tabs, not just the current one.
    return std::any_of(mDeckEntries.begin(), mDeckEntries.end(),
                       [](HVDeckBuilderEntry* entry) { return elementCount(entry->source) > 0; });
}

HVDBCardDataSource* HVDeckBuilderController::createCardDataSource(HVDeckBuilderScreen* screen)
{
    return new HVDBCardDataSource(screen);
}

bool HVDeckBuilderController::isInGeneralRoom() const
{
    // The lobby lookup may give null, which counts as not being in a general room.
    const Lobby* lobby = LobbyService::instance()->getLobby(mScreen->lobbyID());
    return lobby && lobby->getLobbyType() == kGeneralRoomType;
}

HVDeckBuilderEntry* HVDeckBuilderController::newEntry(const QString& title, int kind)
{
    // Makes the part that collection and deck entries share. The tab index is left to the caller,
    // because it is known only once the tab has been added.
    auto* entry = new HVDeckBuilderEntry;
    entry->source = createCardDataSource(mScreen);
    configureDataSource(entry->source);
    entry->source->setOwnerScreen(mScreen);
    entry->source->setMaskZeroQuantity(true);
    entry->title = title;
    entry->kind = kind;
    return entry;
}

int HVDeckBuilderController::addCollectionEntry(const QString& title, int kind, const QString& collectionId)
{
    HVDeckBuilderEntry* entry = newEntry(title, kind);
    entry->source->setShowQuantity(true);
    entry->source->setData(collectionId);
    // A panel without a tab bar leaves the entry with its initial tab value, and that value is
    // what selectCollection then has to be given.
    if (QTabBar* tabs = mScreen->collectionPanel()->tabBar())
        entry->tab = tabs->addTab(title);
    mCollectionEntries.push_back(entry);
    // Called last, when the entry is already in the list and has its tab, so the hook can find and
    // select it.
    entryAdded(entry);
    return entry->tab;
}

int HVDeckBuilderController::addDeckEntry(const QString& title, int kind)
{
    HVDeckBuilderEntry* entry = newEntry(title, kind);
    if (QTabBar* tabs = mScreen->deckPanel()->tabBar())
        entry->tab = tabs->addTab(title.arg(0));
    mDeckEntries.push_back(entry);
    entryAdded(entry);
    return entry->tab;
}

bool HVDeckBuilderController::selectCollection(int tab)
{
    // selectEntry sets mCurrentCollection before it returns true, which is why it can be used
    // below without a check. An unknown tab returns false and leaves the selection, views and
    // filter panel as they were.
    if (!selectEntry(mCollectionEntries, tab, mCurrentCollection, mScreen->collectionCanvas(),
                     mScreen->collectionTable()))
        return false;
    showTab(mScreen->collectionPanel(), tab);
    if (HVFilterPanel* panel = mScreen->filterPanel()) {
        panel->setCollection(mCurrentCollection->source->getCollection());
        panel->resetFilterState();
    }
    return true;
}

bool HVDeckBuilderController::selectDeck(int tab)
{
    if (!selectEntry(mDeckEntries, tab, mCurrentDeck, mScreen->deckCanvas(), mScreen->deckTable()))
        return false;
    showTab(mScreen->deckPanel(), tab);
    return true;
}

void HVDeckBuilderController::showTab(HVContainerBG* panel, int tab)
{
    // The tab bar shows the entry shown; this is no tab change of the user.
    if (QTabBar* tabs = panel->tabBar(); tabs && tabs->currentIndex() != tab) {
        // The blocker lasts to the end of this block and holds back currentChanged, which would
        // otherwise report this index change like a click on the tab.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(tab);
    }
}

bool HVDeckBuilderController::selectEntry(const std::vector<HVDeckBuilderEntry*>& entries, int tab,
                                          HVDeckBuilderEntry*& current, HVCanvasContainer* canvas,
                                          HVTableContainer* table)
{
    // Because current is a reference to mCurrentCollection or mCurrentDeck, a match changes the
    // controller's selection itself. It is set before the source is shown, so code that runs
    // during the filling already sees the new entry.
    for (HVDeckBuilderEntry* entry : entries) {
        if (entry->tab != tab || !entry->source)
            continue;
        current = entry;
        showSource(entry->source, canvas, table);
        return true;
    }
    return false;
}

void HVDeckBuilderController::showSource(HVDBCardDataSource* source, HVCanvasContainer* canvas,
                                         HVTableContainer* table)
{
    // Both views get the source although one of them is filled, so the other does not keep
    // pointing at the previous tab's source. The test below uses isHidden, which is true only for
    // an explicitly hidden widget, so it also gives the right view before the screen is first
    // shown.
    canvas->setDataSource(source);
    table->setDataSource(source);
    // The view the panel shows is filled.
    if (table->isHidden())
        source->populateCanvas(canvas);
    else
        table->rebuild();
}

void HVDeckBuilderController::releaseCollections()
{
    // The entries and their sources stay; what goes back to the store is the collection each
    // source holds.
    for (HVDeckBuilderEntry* entry : mCollectionEntries)
        entry->source->releaseCollection();
}

bool HVDeckBuilderController::isOnlineCollectionSelected() const
{
    return mCurrentCollection && (mCurrentCollection->kind & HVDeckBuilderEntry::kOnline);
}

void HVDeckBuilderController::afterMove()
{
    // Uses both current sources and the current deck without checks: it is reached through
    // finishMove, whose callers return early when either source is null.
    currentCollectionSource()->updateAllElements();
    currentDeckSource()->updateAllElements();
    updateDeckTabTitle(mCurrentDeck->tab);
    refreshDeckTitle();
    mScreen->setDeckChanged(true);
}

bool HVDeckBuilderController::moveToDeck(int elementId, int count)
{
    HVDBCardDataSource* collection = currentCollectionSource();
    HVDBCardDataSource* deck = currentDeckSource();
    if (!collection || !deck)
        return false;
    int moved = 0;
    for (; moved < count; ++moved) {
        // The rep is looked up again for every copy, since the removal in the previous pass may
        // have changed or dropped it. A missing rep or a count of 0 means there is nothing left to
        // take.
        HVCardRep* rep = collection->getRepForElement(elementId);
        if (!rep || rep->getCount() == 0)
            break;
        // Read before the removal, after which the rep may no longer be valid.
        const int archetypeId = rep->getArchetypeID();
        collection->removeElement(elementId, false);
        deck->addElement(archetypeId, archetypeId, 2, false);
    }
    return finishMove(moved, count);
}

bool HVDeckBuilderController::moveToCollection(int elementId, int count)
{
    HVDBCardDataSource* collection = currentCollectionSource();
    HVDBCardDataSource* deck = currentDeckSource();
    if (!collection || !deck)
        return false;
    int moved = 0;
    for (; moved < count; ++moved) {
        HVCardRep* rep = deck->getRepForElement(elementId);
        if (!rep)
            break;
        // The last child goes first and the first copy goes last, so elementId keeps naming the
        // stack while further copies are taken. Once the first copy itself is taken, the next
        // lookup finds nothing and the loop ends.
        const std::vector<HVCardRep*> copies = rep->getSecondaryChildren();
        HVCardRep* taken = copies.empty() ? rep : copies.back();
        const int archetypeId = taken->getArchetypeID();
        deck->removeElement(taken->getElementID(), false);
        collection->addElement(archetypeId, archetypeId, 2, false);
    }
    return finishMove(moved, count);
}

// A move that stops before its first copy changes nothing. One that stops
// after some copies moved has still changed the deck, which then shows and
// is marked as changed, so that closing it asks to save the copies moved.
bool HVDeckBuilderController::finishMove(int moved, int count)
{
    // For example, 0 of 3 moved returns false with no refresh, 2 of 3 refreshes and still returns
    // false, and 3 of 3 refreshes and returns true.
    if (moved == 0 && count > 0)
        return false;
    afterMove();
    return moved == count;
}

HVCardRep* HVDeckBuilderController::firstCopy(HVCardRep* rep)
{
    // Further copies of a card hang as children under its first copy, so one step up from a child
    // reaches the top of the stack. A first copy is returned as it is, and null stays null.
    return rep && rep->getParent() ? rep->getParent() : rep;
}

int HVDeckBuilderController::copiesInDeck(HVCardRep* first)
{
    if (!first)
        return 0;
    // A first copy counts as one even when its own count is 0, as performOpenDeckHelper sets it
    // for a card the collection could not supply. With a count of 0 and two children the result is
    // 1 + 2 = 3.
    return std::max(1, first->getCount()) + static_cast<int>(first->getSecondaryChildren().size());
}

QMenu* HVDeckBuilderController::newMenu(const char* name)
{
    auto* menu = new QMenu(mScreen);
    menu->setObjectName(name);
    return menu;
}

QMenu* HVDeckBuilderController::deckPopup(int elementId)
{
    HVDBCardDataSource* deck = currentDeckSource();
    HVDBCardDataSource* collection = currentCollectionSource();
    // A click on any copy is taken to the first one, so that the whole stack is counted. The
    // result is null, meaning no menu, when the element is gone or the current collection has no
    // rep for that card.
    HVCardRep* first = deck ? firstCopy(deck->getRepForElement(elementId)) : nullptr;
    HVCardRep* available = first && collection ? collection->getRepForDataID(first->getArchetypeID()) : nullptr;
    if (!available)
        return nullptr;
    // Kept for respondToDeckPopup, which runs later, when a row is chosen. Here it is an element
    // of the deck; collectionPopup stores an element of the collection in the same field.
    mPopupElement = first->getElementID();
    const int inDeck = copiesInDeck(first);
    QMenu* menu = newMenu("deckPopup");
    const auto addRow = [this, menu](const QString& verb, int number, int id, bool enabled) {
        QAction* action = menu->addAction(deckTr("%1 %2").arg(verb).arg(number));
        action->setData(id);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, id] { respondToDeckPopup(id); });
    };
    for (int number = 1; number <= kMaxCopies; ++number)
        addRow(deckTr("Remove"), number, number, number <= inDeck);
    menu->addSeparator();
    // An Add row needs room under the limit and enough copies in the collection. With 3 in the
    // deck and 5 available, only "Add 1" is enabled, since 4 - 3 = 1.
    for (int number = 1; number <= kMaxCopies; ++number)
        addRow(deckTr("Add"), number, 1000 + number,
               number <= kMaxCopies - inDeck && number <= available->getCount());
    menu->addSeparator();
    QAction* clear = menu->addAction(deckTr("Clear Current Deck"));
    clear->setData(kClearDeckID);
    clear->setEnabled(elementCount(deck) > 0);
    connect(clear, &QAction::triggered, this, &HVDeckBuilderController::clearCurrentDeckContainer);
    return menu;
}

QMenu* HVDeckBuilderController::collectionPopup(int elementId)
{
    HVDBCardDataSource* collection = currentCollectionSource();
    HVDBCardDataSource* deck = currentDeckSource();
    HVCardRep* rep = collection ? collection->getRepForElement(elementId) : nullptr;
    if (!rep || !deck)
        return nullptr;
    // An element of the collection source this time, as respondToCollectionPopup expects.
    mPopupElement = elementId;
    QMenu* menu = newMenu("collectionPopup");
    const auto addRow = [this, menu](const QString& verb, int number, int id, bool enabled) {
        QAction* action = menu->addAction(deckTr("%1 %2").arg(verb).arg(number));
        action->setData(id);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, id] { respondToCollectionPopup(id); });
    };
    for (int number = 1; number <= kMaxCopies; ++number)
        addRow(deckTr("Add"), number, 1000 + number, number <= rep->getCount());
    // The result is 0 when the deck lacks the card. The Remove rows are then still listed, but all
    // disabled and without the separator.
    const int inDeck = copiesInDeck(firstCopy(deck->getRepForDataID(rep->getArchetypeID())));
    if (inDeck > 0)
        menu->addSeparator();
    for (int number = 1; number <= kMaxCopies; ++number)
        addRow(deckTr("Remove"), number, number, number <= inDeck);
    return menu;
}

QMenu* HVDeckBuilderController::clearDeckPopup()
{
    HVDBCardDataSource* deck = currentDeckSource();
    if (!deck)
        return nullptr;
    QMenu* menu = newMenu("clearDeckPopup");
    QAction* clear = menu->addAction(deckTr("Clear the Current Deck"));
    clear->setData(kClearDeckID);
    clear->setEnabled(elementCount(deck) > 0);
    connect(clear, &QAction::triggered, this, &HVDeckBuilderController::clearCurrentDeckContainer);
    return menu;
}

void HVDeckBuilderController::respondToDeckPopup(int id)
{
    // Ids above 1000 add: 1002 moves 2 copies to the deck. Element ids belong to one source, so
    // the clicked deck element is first matched by archetype to its element in the collection, the
    // one moveToDeck needs.
    if (id > 1000 && id < 4000) {
        HVCardRep* clicked = currentDeckSource() ? currentDeckSource()->getRepForElement(mPopupElement) : nullptr;
        if (!clicked) {
            qDebug("got null clicked card rep");
            return;
        }
        HVCardRep* other = currentCollectionSource()->getRepForDataID(clicked->getArchetypeID());
        if (!other) {
            qDebug("got null other card rep");
            return;
        }
        moveToDeck(other->getElementID(), id - 1000);
        return;
    }
    moveToCollection(mPopupElement, id);
}

void HVDeckBuilderController::respondToCollectionPopup(int id)
{
    // Here the add case can use the stored element directly, and it is the remove case that must
    // find the matching element in the other source.
    if (id > 1000) {
        moveToDeck(mPopupElement, id - 1000);
        return;
    }
    HVCardRep* clicked =
        currentCollectionSource() ? currentCollectionSource()->getRepForElement(mPopupElement) : nullptr;
    if (!clicked) {
        qDebug("got null clicked card rep");
        return;
    }
    // moveToCollection needs the first copy: started from a child, it would find no children below
    // it and stop after that one copy.
    HVCardRep* other = firstCopy(currentDeckSource()->getRepForDataID(clicked->getArchetypeID()));
    if (!other) {
        qDebug("got null other card rep");
        return;
    }
    moveToCollection(other->getElementID(), id);
}

void HVDeckBuilderController::respondToDrag(int elementId, HVContainer* from, HVContainer* to, int target,
                                            const QPoint& point, int buttonState)
{
    // Finds the source behind either kind of view, so a drag works between canvas and table alike.
    // Any other container gives null and the drag is ignored.
    const auto sourceOf = [](HVContainer* container) -> HVDataSource* {
        if (auto* canvas = qobject_cast<HVCanvasContainer*>(container))
            return canvas->dataSource();
        if (auto* table = qobject_cast<HVTableContainer*>(container))
            return table->dataSource();
        return nullptr;
    };
    HVDataSource* fromSource = sourceOf(from);
    HVDataSource* toSource = sourceOf(to);
    if (!fromSource || !toSource || !currentCollectionSource() || !currentDeckSource())
        return;
    // Direction is decided by comparing sources, not containers. A drag within one source, or to
    // one that is not current, moves nothing.
    if (fromSource == currentCollectionSource() && toSource == currentDeckSource())
        moveToDeck(elementId, 1);
    else if (fromSource == currentDeckSource() && toSource == currentCollectionSource())
        moveToCollection(elementId, 1);
}

void HVDeckBuilderController::handleMoveCardToDeck(int elementId)
{
    moveToDeck(elementId, 1);
}

void HVDeckBuilderController::handleMoveCardToCollection(int elementId)
{
    moveToCollection(elementId, 1);
}

void HVDeckBuilderController::clearDeckEntry(HVDeckBuilderEntry* entry)
{
    HVDBCardDataSource* deck = entry->source;
    std::vector<int> ids;
    // The ids are copied first because the loop removes elements from the source it walks. An id
    // whose rep has gone by its turn is skipped.
    deck->getAllElementIDs(ids);
    HVDBCardDataSource* collection = currentCollectionSource();
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        HVCardRep* rep = deck->getRepForElement(*id);
        if (!rep)
            continue;
        // Copies with a count of 0 were never supplied by the collection, so returning them would
        // add cards the player does not have. Entries marked kKeepsCards give nothing back.
        if (!(entry->kind & HVDeckBuilderEntry::kKeepsCards) && collection && rep->getCount() > 0)
            collection->addElement(rep->getArchetypeID(), rep->getArchetypeID(), 2, false);
        deck->removeElement(*id, false);
    }
    deck->updateAllElements();
}

void HVDeckBuilderController::clearCurrentDeckContainer()
{
    if (!mCurrentDeck)
        return;
    clearDeckEntry(mCurrentDeck);
    if (HVDBCardDataSource* collection = currentCollectionSource())
        collection->updateAllElements();
    // Emptying one tab is an edit of the deck, so it is marked as changed; clearDeck instead
    // unloads the deck and takes the mark away.
    mScreen->setDeckChanged(true);
    refreshDeckTitle();
}

void HVDeckBuilderController::clearDeck()
{
    // Empties every deck tab, then forgets the file name and the changed mark, so that no deck
    // counts as loaded.
    for (HVDeckBuilderEntry* entry : mDeckEntries)
        clearDeckEntry(entry);
    mScreen->setDeckChanged(false);
    mScreen->setSecondFlag(false);
    mScreen->deckPanel()->setTitleText(deckTr("None loaded"));
    mScreen->setDeckFileName(QString());
    updateDeckTabTitles();
    refreshDeckTitle();
}

void HVDeckBuilderController::performOpenDeckHelper(const std::vector<int>& archetypeIds,
                                                    HVDBCardDataSource* deckSource, bool takeFromCollection)
{
    HVDBCardDataSource* collection = currentCollectionSource();
    for (const int archetypeId : archetypeIds) {
        deckSource->addElement(archetypeId, archetypeId, 2, false);
        HVCardRep* owned = collection ? collection->getRepForDataID(archetypeId) : nullptr;
        // Read before the removal below, so it tells whether this copy could still be supplied.
        // With two copies owned, takeFromCollection set and each removal lowering the count by
        // one, three equal ids see 2, 1 and 0, and the third is marked as lacking. With no
        // collection, every copy is.
        const int available = owned ? owned->getCount() : 0;
        if (takeFromCollection && collection)
            collection->removeDataID(archetypeId, false);
        if (available != 0)
            continue;
        HVCardRep* first = deckSource->findTopLevelRep(archetypeId);
        if (!first)
            continue;
        // The last child, or the first copy when it is alone, is treated as the copy just added.
        // Its count of 0 marks it as not owned, which clearDeckEntry checks before giving cards
        // back.
        const std::vector<HVCardRep*> copies = first->getSecondaryChildren();
        (copies.empty() ? first : copies.back())->setCount(0);
    }
    deckSource->updateAllElements();
}

void HVDeckBuilderController::setDeckTitle(const QString& name, bool online)
{
    // The full title is kept here and shortened only for display.
    mDeckTitle = online ? deckTr("Online Deck %1").arg(name) : name;
    updateDeckContainerTitle();
}

void HVDeckBuilderController::updateDeckContainerTitle()
{
    // Titles of up to 20 characters stay whole; longer ones become 17 characters plus three dots,
    // again 20. The online prefix counts too: in English it takes 12, so an online name longer
    // than 8 characters is cut.
    const QString name = mDeckTitle.size() > 20 ? mDeckTitle.left(17) + "..." : mDeckTitle;
    mScreen->deckPanel()->setTitleText(deckTr("%1 loaded").arg(name));
}

void HVDeckBuilderController::updateDeckTabTitle(int tab)
{
    QTabBar* tabs = mScreen->deckPanel()->tabBar();
    if (!tabs)
        return;
    // The count is put into the stored pattern each time, so "Draw Deck (%1)" with 40 elements
    // shows as "Draw Deck (40)".
    for (HVDeckBuilderEntry* entry : mDeckEntries)
        if (entry->tab == tab)
            tabs->setTabText(tab, entry->title.arg(elementCount(entry->source)));
}

void HVDeckBuilderController::updateDeckTabTitles()
{
    for (HVDeckBuilderEntry* entry : mDeckEntries)
        updateDeckTabTitle(entry->tab);
}

void HVDeckBuilderController::updateMOZFromCollection(int elementId)
{
    HVCardRep* rep = currentCollectionSource() ? currentCollectionSource()->getRepForElement(elementId) : nullptr;
    // The signal is sent even when the element has no rep, with -1 standing for no card.
    emit updateMOZ(rep ? rep->getArchetypeID() : -1);
}

void HVDeckBuilderController::updateMOZFromDeck(int elementId)
{
    HVCardRep* rep = currentDeckSource() ? currentDeckSource()->getRepForElement(elementId) : nullptr;
    emit updateMOZ(rep ? rep->getArchetypeID() : -1);
}

void HVDeckBuilderController::filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter,
                                              SortCriteriaList& sort, FilterCriteriaList& search)
{
    // The filter goes to the current collection alone; the deck sources are left as they are.
    if (HVDBCardDataSource* collection = currentCollectionSource())
        collection->filterPerformed(preSearch, filter, sort, search);
}

int HVDeckBuilderController::splitterLength(int panes) const
{
    // Handles take room that the panes cannot share: a height of 610 with three panes and handles
    // of 5 leaves 600. The result can be zero or negative for a very small splitter, which both
    // callers check.
    return mSplitter->height() - (panes - 1) * mSplitter->handleWidth();
}

void HVDeckBuilderController::setSplitter()
{
    if (!mSplitter)
        return;
    const int panes = mScreen->thirdPane() ? 3 : 2;
    const int length = splitterLength(panes);
    // A splitter not yet laid out has no room to share. Marked restored
    // then, with nothing applied, its first resize with room would store the
    // split Qt chose over the player's proportions; left unmarked, that
    // resize restores them.
    if (length <= 0)
        return;
    // Set before setSizes, since that may resize the deck panel and so lead into storeSplitter,
    // which with the flag still false would call setSplitter again.
    mSplitterRestored = true;
    HVSettings* settings = HVSettings::instance();
    const double first =
        proportion(settings->readAccountNumEntry(QString("/deckbuilder/splitter%1").arg(panes), panes == 2 ? 650 : 550))
        / 1000.0;
    // With three panes, a length of 400 and the defaults 550 and 150, the first pane gets 220,
    // which leaves 180; the second gets 85% of that, 153, and the third the remaining 27.
    QList<int> sizes{static_cast<int>(length * first + 0.5)};
    const int rest = length - sizes[0];
    if (panes == 2) {
        sizes.append(rest);
    } else {
        // This share is in thousandths of what the first pane leaves, not of the whole length;
        // storeSplitter writes it the same way.
        const double third = proportion(settings->readAccountNumEntry("/deckbuilder/splitter3_2", 150)) / 1000.0;
        sizes.append(static_cast<int>(rest * (1 - third) + 0.5));
        // Taken by subtraction, not rounded on its own, so the sizes add up to the full length.
        sizes.append(rest - sizes[1]);
    }
    mSplitter->setSizes(sizes);
    if (QWidget* pane = mScreen->thirdPane())
        pane->update();
}

void HVDeckBuilderController::storeSplitter()
{
    if (!mSplitter)
        return;
    // Until the stored split has been applied, a resize must not overwrite it, so it is used to
    // try the restore instead.
    if (!mSplitterRestored) {
        setSplitter();
        return;
    }
    const QList<int> sizes = mSplitter->sizes();
    const int length = splitterLength(static_cast<int>(sizes.size()));
    // A splitter squeezed to no room has no proportions to tell.
    if (length <= 0 || sizes.isEmpty())
        return;
    HVSettings* settings = HVSettings::instance();
    // The key ends in the number of panes, so the two-pane and three-pane layouts keep separate
    // values. A first pane of 325 in a length of 500 is stored as 650.
    settings->writeAccountEntry(QString("/deckbuilder/splitter%1").arg(sizes.size()),
                                proportion(static_cast<int>(sizes[0] * 1000.0 / length)));
    const int rest = length - sizes[0];
    // The third pane is measured against the rest: 27 of 180 is stored as 150. A rest of 0 would
    // divide by zero, so the old value is then kept.
    if (sizes.size() == 3 && rest > 0)
        settings->writeAccountEntry("/deckbuilder/splitter3_2", proportion(static_cast<int>(sizes[2] * 1000.0 / rest)));
}

#include "moc_hvdeckbuildercontroller.cpp"
