/*
 * Shows and edits a card collection, either the offline one from a file or the account's online
 * one. Each has its own data source, and mCurrentDataSource is the one on show; a table and a
 * binder display it in turn. Choosing a tab goes through collectionTabChanged, which swaps the
 * source under both views and the filter panel. Changes made by buttons and menus pass through
 * setQuantity, which raises mCollectionModified; leaving the screen or changing tabs then asks
 * about saving first. Opening products sends a command to the server, and the views follow when
 * the main window reports added or removed instances.
 */
#include "common/ui/hvcollectionmanagerscreen.h"

#include "common/client/clientapplication.h"
#include "common/kernel/hvcardrep.h"
#include "common/kernel/hvcmcarddatasource.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/textcleaning.h"
#include "common/networking/synch_command/synchronizationcommand_processbulkfulfillment.h"
#include "common/property/collectiondata.h"
#include "common/property/collectionitem.h"
#include "common/ui/hvfiledialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/screenhistoryentry.h"
#include "common/widgets/hvbindercanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvmozpanel.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvtablecontainer.h"

#include <QApplication>
#include <QBoxLayout>
#include <QTimer>

#include <algorithm>

namespace {

// Names this screen both in the navigation bar and in its history entry, so the two must agree.
constexpr int kCollectionManagerKind = 4;
// These keys name the quantity columns. The same numbers go to updateElement, come back from
// keyForColumn and are added to the fill items' menu IDs.
constexpr int kOwnedKey = 4039;
constexpr int kDesiredKey = 4086;
constexpr int kSurplusKey = 4087;
constexpr int kShortfallKey = 4088;
// The stored value for the binder, and the default for an account that has saved no choice yet.
constexpr int kBinderPage = 1;
constexpr int kCollectionMozHeight = 225;
constexpr int kPageSound = 1;
const char* const kCollectionExtension = ".vxn";

QString collectionFilter()
{
    // Gives a file dialog filter such as "Collections (*.vxn)", with only the word translated.
    return QString("%1 (*%2)").arg(QCoreApplication::translate("HVCollectionManagerScreen", "Collections"),
                                   kCollectionExtension);
}

// The fill items carry the column's key: owned or wanted.
bool isFillKey(int key)
{
    return key == kOwnedKey || key == kDesiredKey;
}

// The panel's stack id of the stored page. The panel's toggle labels its
// page 0 as the graphical view, so the binder goes on page 0 of the panel
// and the table on page 1: with the table on page 0 the toggle would name
// the wrong view while the binder is shown. "/collManager/canvas" keeps
// 0 for the table and 1 for the binder, and this maps between the two, as
// the lobby screen does for its match panel.
int stackPageOf(int storedPage)
{
    return storedPage == 0 ? HVContainerBG::kTablePage : HVContainerBG::kGraphicalPage;
}

} // namespace

HVCollectionManagerScreen::HVCollectionManagerScreen(QWidget* parent, const char* name)
    : HVFilterPanelScreen(parent, name)
{
}

// The order matters: the panels and data sources must exist before the views use them, and the
// views before connectViews wires them. The tabs come last of these, because choosing one sets off
// work in all the others.
void HVCollectionManagerScreen::buildScreen()
{
    HVFilterPanelScreen::buildScreen();
    createFilterPanel();
    mFilterPanel->build();
    mFilterPanel->setFocus();
    buildMozBox();
    connectPrintButtons();
    connect(this, &HVScreen::resized, mFilterPanel, &HVFilterPanel::handleResize);

    mCollectionPanel = new HVContainerBG(this, "collectionPanel", true);
    setupCollectionPanel();
    mCollectionPanel->build();
    mCollectionPanel->setHelpTopic("collectionmanager.");
    mCollectionPanel->showHelpButton();
    connect(this, &HVScreen::resized, mCollectionPanel, &HVContainerBG::handleResize);

    createDataSources();
    mTableContainer = new HVTableContainer(this, "collectionTable");
    // Both views start on the online source, which matches the tab chosen in createCollectionTabs.
    mTableContainer->setDataSource(mOnlineDataSource);
    mCollectionPanel->addWidgetToStack(mTableContainer, HVContainerBG::kTablePage);
    mBinderContainer = createBinderContainer();
    mBinderContainer->buildCanvas();
    mBinderContainer->setDataSource(mOnlineDataSource);
    mBinderContainer->setScale(0.37f);
    mBinderContainer->setSpacing(QPoint(5, 5));
    mBinderContainer->setMargin(QPoint(5, 8));
    mBinderContainer->setLayoutStrategy(HVDataSource::kBinderLayout);
    mBinderContainer->setBinderName("collection");
    // The binder is for looking and counting only; cards are neither dragged out of it nor dropped
    // into it.
    mBinderContainer->setDragEnabled(false);
    mBinderContainer->setDropEnabled(false);
    mBinderContainer->initBinder();
    mCollectionPanel->addWidgetToStack(mBinderContainer, HVContainerBG::kGraphicalPage);
    // Restores the saved view before connectViews has connected the toggled signal, so restoring
    // it does not write the setting again.
    mCollectionPanel->toggleWidgetPressed(
        stackPageOf(HVSettings::instance()->readAccountNumEntry("/collManager/canvas", kBinderPage)));

    connectViews();
    addToHistory();
    // Must follow connectViews: the tab selection made in there has to reach collectionTabChanged,
    // which sets mCurrentDataSource and mCurrentTab.
    createCollectionTabs();
    layoutScreen();
    createTournamentMonitor();
    applyStyle();
}

void HVCollectionManagerScreen::buildMozBox()
{
    mMozDataSource = new HVCMCardDataSource(this);
    mMozDataSource->setOwnerScreen(this);
    mMozDataSource->setShowInfoBoxes(false);
    setupMozDataSource(mMozDataSource);
    mMozPanel = addMozPanel(mMozDataSource, kCollectionMozHeight);
}

void HVCollectionManagerScreen::connectViews()
{
    connect(mCollectionPanel, &HVContainerBG::tabSelected, this, &HVCollectionManagerScreen::collectionTabChanged);
    connect(mCollectionPanel, &HVContainerBG::toggled, this, &HVCollectionManagerScreen::toggleWidgetPressed);
    connect(mFilterPanel, &HVFilterPanel::filterPerformed, this, &HVCollectionManagerScreen::filterPerformed);
    connect(mTableContainer, qOverload<int>(&HVContainer::elementSelected), this,
            &HVCollectionManagerScreen::updateMOZFromCollection);
    connect(mBinderContainer, &HVContainer::elementFocused, this, &HVCollectionManagerScreen::updateMOZFromCollection);
    // The binder has no columns, so it uses the overload without one. The table reports the column
    // under the mouse, which decides whether fill items are offered.
    connect(mBinderContainer, &HVContainer::elementRequestedContextMenu, this,
            qOverload<int, const QPoint&>(&HVCollectionManagerScreen::createCollectionContextMenu));
    connect(mTableContainer, &HVTableContainer::elementRequestedContextMenuWithColumn, this,
            qOverload<int, const QPoint&, int>(&HVCollectionManagerScreen::createCollectionContextMenu));
    connect(mBinderContainer, &HVContainer::defaultRequestedContextMenu, this,
            &HVCollectionManagerScreen::createDefaultContextMenu);
    connect(mBinderContainer, &HVCanvasContainer::buttonClicked, this, &HVCollectionManagerScreen::handleButtonClicked);
    connect(mBinderContainer, qOverload<int>(&HVContainer::elementExecuted), this,
            &HVCollectionManagerScreen::handleElementExecuted);
    connect(mTableContainer, &HVTableContainer::elementValueChanged, this,
            &HVCollectionManagerScreen::handleElementValueChanged);
    connect(mFilterPanel, &HVFilterPanel::newPressed, this, &HVCollectionManagerScreen::createNewCollection);
    connect(mFilterPanel, &HVFilterPanel::deletePressed, this, &HVCollectionManagerScreen::deleteCollection);
    connect(mFilterPanel, &HVFilterPanel::importExportPressed, this,
            &HVCollectionManagerScreen::importExportCollection);
    connect(mFilterPanel, &HVFilterPanel::savePressed, this, &HVCollectionManagerScreen::saveCollection);
    connect(mFilterPanel, &HVFilterPanel::saveAsPressed, this, &HVCollectionManagerScreen::saveAsCollection);
    // Adding and opening lead to the same place: both replace the offline collection by the chosen
    // file.
    connect(mFilterPanel, &HVFilterPanel::openAddPressed, this, &HVCollectionManagerScreen::openCollection);
    connect(mFilterPanel, &HVFilterPanel::openCollectionPressed, this, &HVCollectionManagerScreen::openCollection);
    connect(mFilterPanel, &HVFilterPanel::validateDeckPressed, this, &HVCollectionManagerScreen::validateDeck);
    // A game may keep the account's collection alone.
    for (HVCMCardDataSource* source : {mOfflineDataSource, mOnlineDataSource})
        if (source)
            connect(source, &HVDataSource::summaryTextChanged, this,
                    &HVCollectionManagerScreen::handleSummaryTextChanged);
    // The screen also works without a main window; it then gets no news of instances or compact
    // mode, and its card previews go nowhere.
    if (sMainWindow) {
        connect(this, &HVCollectionManagerScreen::updateMOZ, sMainWindow, &HVMainWindow::updateMOZ);
        connect(sMainWindow, &HVMainWindow::addInstances, this, &HVCollectionManagerScreen::handleAddInstances);
        connect(sMainWindow, &HVMainWindow::removeInstances, this, &HVCollectionManagerScreen::handleRemoveInstances);
        connect(sMainWindow, &HVMainWindow::compactModeChanged, this,
                &HVCollectionManagerScreen::handleCompactModeChange);
    }
}

HVBinderCanvasContainer* HVCollectionManagerScreen::createBinderContainer()
{
    return new HVBinderCanvasContainer(this, "binder");
}

void HVCollectionManagerScreen::createDataSources()
{
    const auto make = [this](bool online, const QString& key) {
        auto* source = new HVCMCardDataSource(this);
        source->setOwnerScreen(this);
        // The online source locks the owned counts, while the offline one leaves them open to
        // editing.
        source->setOwnedCountsLocked(online);
        source->setMaskZeroQuantity(true);
        source->setData(key);
        return source;
    };
    mOfflineDataSource = make(false, "default");
    // The account ID is the key of the online collection, and "default" that of the offline one
    // until a file is opened.
    mOnlineDataSource = make(true, QString::number(HVSettings::instance()->getEffectiveAccountID()));
    updateBinderGrid();
}

// The IDs returned by addTab are kept, since collectionTabChanged compares against them to find
// the source.
void HVCollectionManagerScreen::createCollectionTabs()
{
    mOfflineTab = mCollectionPanel->addTab(tr("Offline"));
    mOnlineTab = mCollectionPanel->addTab(tr("Online"));
    mCollectionPanel->setCurrentTab(mOnlineTab);
}

void HVCollectionManagerScreen::layoutScreen()
{
    auto* box = new QHBoxLayout(this);
    // The negative spacing makes neighbouring columns overlap by 5 pixels.
    box->setSpacing(-5);
    box->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    for (QVBoxLayout* column : {left, right}) {
        column->setSpacing(0);
        column->setContentsMargins(0, 0, 0, 0);
        column->addSpacing(3);
    }
    left->addWidget(mFilterPanel, 0, Qt::AlignTop);
    left->addStretch();
    // The collection panel takes the spare height here and, through the stretch of its column, the
    // spare width as well; the filter panel's column gets no stretch.
    right->addWidget(mCollectionPanel, 1);
    box->addLayout(left);
    box->addLayout(right, 1);
    createNavTabBar(box, kCollectionManagerKind);
}

void HVCollectionManagerScreen::updateBinderGrid()
{
    // Compact mode asks for at least 2 rows of 6, which is 12 places, and otherwise for 3 rows,
    // which is 18. Without a main window the larger grid is used.
    const int rows = sMainWindow && sMainWindow->isCompactMode() ? 2 : 3;
    for (HVCMCardDataSource* source : {mOnlineDataSource, mOfflineDataSource})
        if (source)
            source->setMinimumGrid(rows, 6);
}

void HVCollectionManagerScreen::handleCompactModeChange()
{
    updateBinderGrid();
}

void HVCollectionManagerScreen::handleSummaryTextChanged(const QString& text)
{
    mCollectionPanel->setTitleText(text);
}

HVDBCardDataSource* HVCollectionManagerScreen::cardPoolDataSource() const
{
    return mCurrentDataSource;
}

bool HVCollectionManagerScreen::historyEntry(ScreenHistoryEntry& entry) const
{
    entry = ScreenHistoryEntry(kCollectionManagerKind, 0, tr("Collection Manager"));
    return true;
}

bool HVCollectionManagerScreen::canLeave()
{
    // The base class may refuse first, in which case the user is not asked about saving.
    if (!HVScreen::canLeave())
        return false;
    if (!mCollectionModified)
        return true;
    switch (askUnsavedChanges(tr("You have unsaved changes to your collection. Would you like to save your changes "
                                 "before leaving the Collection Manager?"))) {
    // A failed save keeps the user on the screen, so the changes are not lost. That includes the
    // default collection, which saveCollection refuses.
    case Answer::Yes: return saveCollection();
    case Answer::No: return true;
    // Nothing unsaved is dropped without an answer.
    case Answer::Cancel:
    case Answer::Unanswered: return false;
    }
    return false;
}

void HVCollectionManagerScreen::collectionTabChanged(int tab)
{
    // The flag is still set only after a refused change, when the old tab is put back below. That
    // brings the signal here once more, and this second call must neither ask again nor switch the
    // source.
    if (mTabChangePending) {
        mTabChangePending = false;
        return;
    }
    mTabChangePending = true;
    if (mCollectionModified) {
        const Answer answer = askUnsavedChanges(tr("You have unsaved changes to your collection. Would you like to "
                                                   "save your changes before changing collections?"));
        // Choosing Yes counts as a refusal when the save fails. The flag is left set on purpose,
        // for the signal that setCurrentTab causes.
        if (answer == Answer::Cancel || (answer == Answer::Yes && !saveCollection())) {
            mCollectionPanel->setCurrentTab(mCurrentTab);
            return;
        }
    }
    // From here on the change goes ahead. Left set, the flag would swallow the user's next tab
    // change.
    mTabChangePending = false;
    HVCMCardDataSource* source = tab == mOnlineTab ? mOnlineDataSource : mOfflineDataSource;
    if (!source)
        return;
    showSource(source);
    mCurrentDataSource = source;
    mCurrentTab = tab;
    // The filter panel has to learn of the new collection before its state is reset, or it would
    // go on working with the old one.
    mFilterPanel->setCollection(source->getCollection());
    mFilterPanel->resetFilterState();
}

void HVCollectionManagerScreen::showSource(HVCMCardDataSource* source)
{
    mTableContainer->setDataSource(source);
    mBinderContainer->setDataSource(source);
    // Only the view on show is rebuilt. The other has its new source and is rebuilt by
    // toggleWidgetPressed when it comes up.
    if (auto* visible = qobject_cast<HVContainer*>(mCollectionPanel->visibleWidgetInStack()))
        visible->rebuild();
    // The layout waits until control is back in the event loop, after the caller has finished the
    // switch. With the source as context, the call is dropped if the source is deleted first.
    QTimer::singleShot(0, source, &HVDataSource::performLayout);
}

void HVCollectionManagerScreen::toggleWidgetPressed(int page)
{
    // The inverse of stackPageOf: the panel's table page is stored as 0 and its graphical page as
    // 1.
    const int stored = page == HVContainerBG::kTablePage ? 0 : kBinderPage;
    HVSettings::instance()->writeAccountEntry("/collManager/canvas", stored);
    // The source shown is the one laid out again.
    if (!mCurrentDataSource)
        return;
    if (auto* visible = qobject_cast<HVContainer*>(mCollectionPanel->visibleWidgetInStack()))
        visible->rebuild();
    QTimer::singleShot(0, mCurrentDataSource, &HVDataSource::performLayout);
}

void HVCollectionManagerScreen::filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter,
                                                SortCriteriaList& sort, FilterCriteriaList& search)
{
    if (mCurrentDataSource)
        mCurrentDataSource->filterPerformed(preSearch, filter, sort, search);
}

void HVCollectionManagerScreen::updateMOZFromCollection(int elementId)
{
    HVCardRep* rep = mCurrentDataSource ? mCurrentDataSource->getRepForElement(elementId) : nullptr;
    // An ID of -1 tells the main window that there is no card to show, as for an element without a
    // rep.
    emit updateMOZ(rep ? rep->getArchetypeID() : -1);
}

bool HVCollectionManagerScreen::loggedIn() const
{
    return ClientApplication::instance()->getCurrentAccount() != nullptr;
}

// Without a main window the message is dropped; the same goes for showFailure.
void HVCollectionManagerScreen::notImplemented(const QString& feature)
{
    if (sMainWindow)
        sMainWindow->showError(tr("%1 is not yet implemented.").arg(feature));
}

void HVCollectionManagerScreen::showFailure(const QString& text)
{
    if (sMainWindow)
        sMainWindow->showFatalError(text);
}

void HVCollectionManagerScreen::createNewCollection()
{
    notImplemented(tr("Creating new collections"));
}

void HVCollectionManagerScreen::deleteCollection()
{
    notImplemented(tr("Deleting a collection"));
}

void HVCollectionManagerScreen::importExportCollection()
{
    notImplemented(tr("Importing and exporting of collections"));
}

void HVCollectionManagerScreen::validateDeck()
{
    showFailure(tr("Deck validation is not available within the Collection Manager."));
}

// Returns true only when the collection was really stored, and callers rely on this to decide
// whether the user may move on. mCollectionModified is cleared only then, so after a failure the
// question comes up again.
bool HVCollectionManagerScreen::saveCollection()
{
    if (!mCurrentDataSource)
        return false;
    CollectionData* collection = mCurrentDataSource->getCollection();
    // Lower case makes the test catch "Default" as well. Without a collection the ID is empty and
    // the save goes on to the data source.
    const QString id = collection ? QString::fromStdString(collection->getCollectionID()).toLower() : QString();
    if (id == "default" || id == "/default") {
        showFailure(tr("You cannot save as the default collection. Any changes to default%1 will be lost with the "
                       "next update. Please choose Save As and save under a different file name.")
                        .arg(kCollectionExtension));
        return false;
    }
    // The two kinds of collection are stored in different ways: the online one through the server,
    // which needs a connection, the other locally.
    const bool online = onlineShown();
    const bool saved = online ? mCurrentDataSource->saveOnlineCollection() : mCurrentDataSource->saveCollection();
    if (!saved) {
        showFailure(online ? tr("An error occurred while saving your collection. Make sure that you're online and "
                                "connected to the server.")
                           : tr("An error occurred while saving your collection."));
        return false;
    }
    mCollectionModified = false;
    return true;
}

void HVCollectionManagerScreen::saveAsCollection()
{
    QString path = HVFileDialog::ask(this, {HVFileDialog::Mode::Save, dataPath("collections"), collectionFilter(),
                                            tr("Choose a filename to save collection as."),
                                            "Save Collection Dialog"});
    // An empty path means that the dialog was cancelled, which is no error and needs no message.
    if (path.isEmpty() || !mCurrentDataSource)
        return;
    // A name typed as "mine" becomes "mine.vxn". This has to come before the test for the default
    // name, so that a plain "default" is caught too.
    if (!path.endsWith(kCollectionExtension))
        path += kCollectionExtension;
    if (path.endsWith(QString("default") + kCollectionExtension)) {
        showFailure(tr("You cannot save as the default collection. Any changes to default%1 will be lost with the "
                       "next update. Please choose to save under a different file name.")
                        .arg(kCollectionExtension));
        return;
    }
    // The modified flag stays set when writing fails, so the changes are still asked about later.
    if (mCurrentDataSource->saveCollectionAs(path))
        mCollectionModified = false;
    else if (sMainWindow)
        sMainWindow->showFatalMarkup(tr("An error occurred while writing your collection to <tt>%1</tt>. Please make "
                                        "sure that the path was valid and that it is not read only.")
                                         .arg(escapeEngineMarkup(path)));
}

void HVCollectionManagerScreen::openCollection()
{
    // A file can only replace the offline source, so the online tab has to be left first.
    if (onlineShown()) {
        showFailure(tr("You can't open a collection while viewing your online collection"));
        return;
    }
    const QString path = HVFileDialog::ask(this, {HVFileDialog::Mode::Open, dataPath("collections"),
                                                  collectionFilter(), tr("Choose a collection to open"),
                                                  "open collection dialog"});
    if (path.isEmpty())
        return;
    mCollectionPath = path;
    // The flag goes in ahead of setData, which here gets a file path and not a key such as
    // "default".
    mOfflineDataSource->setLoadFromFile(true);
    mOfflineDataSource->setData(path);
    mOfflineDataSource->updateAllElements();
    mFilterPanel->setCollection(mOfflineDataSource->getCollection());
    // The filter is run again because the cards on show still come from the collection that was
    // there before.
    mFilterPanel->performFilter();
}

// A card without an entry counts as 0 for each key. Surplus and shortfall are not stored but
// worked out, and they may be negative: owning 3 and wanting 5 gives a surplus of -2 and a
// shortfall of 2.
int HVCollectionManagerScreen::quantityFor(int archetypeId, int key) const
{
    CollectionData* collection = mCurrentDataSource ? mCurrentDataSource->getCollection() : nullptr;
    const CollectionItem* item = collection ? collection->getItem(archetypeId) : nullptr;
    if (!item)
        return 0;
    const int owned = item->getQuantityOwned();
    const int desired = item->getQuantityDesired();
    switch (key) {
    case kOwnedKey: return owned;
    case kDesiredKey: return desired;
    case kSurplusKey: return owned - desired;
    case kShortfallKey: return desired - owned;
    default: return 0;
    }
}

void HVCollectionManagerScreen::setQuantity(int archetypeId, int key, int value)
{
    CollectionData* collection = mCurrentDataSource ? mCurrentDataSource->getCollection() : nullptr;
    if (!collection)
        return;
    CollectionItem* item = collection->getItem(archetypeId);
    // A card gets its entry only when a quantity is first set. The item is then fetched from the
    // collection again, because the collection takes the created one over.
    if (!item) {
        auto created = std::make_unique<CollectionItem>();
        created->setArchetypeID(archetypeId);
        collection->addItem(archetypeId, created);
        item = collection->getItem(archetypeId);
    }
    if (!item)
        return;
    // Only the owned and desired quantities can be set; surplus and shortfall follow from them.
    if (key == kOwnedKey)
        item->setQuantityOwned(value);
    else if (key == kDesiredKey)
        item->setQuantityDesired(value);
    mCollectionModified = true;
}

void HVCollectionManagerScreen::handleElementValueChanged(int elementId, int key)
{
    // Only records that something was edited in the table, so that leaving or changing tabs asks
    // about saving.
    mCollectionModified = true;
}

void HVCollectionManagerScreen::handleButtonClicked(int elementId, int button)
{
    if (!mCurrentDataSource)
        return;
    // Element 0 stands for the binder itself and not a card. Its buttons turn the page, with -2
    // for back and -1 for forward, and other values are the tab to go to.
    if (elementId == 0) {
        HVSoundService::instance()->playSound(kPageSound);
        if (button == -2)
            mCurrentDataSource->previousPage();
        else if (button == -1)
            mCurrentDataSource->nextPage();
        else
            mCurrentDataSource->setCurrentTab(button, false);
        return;
    }
    HVCardRep* rep = mCurrentDataSource->getRepForElement(elementId);
    if (!rep || button < 1 || button > 4)
        return;
    // Buttons 1 and 2 change the owned count, 3 and 4 the desired one; the odd one takes a copy
    // away and the even one adds one. Button 3 thus lowers the desired count by 1.
    const int key = button <= 2 ? kOwnedKey : kDesiredKey;
    const int step = button % 2 == 0 ? 1 : -1;
    const int archetype = rep->getArchetypeID();
    // The count stops at 0: taking one away from 0 gives max(0, -1), which is 0 again.
    setQuantity(archetype, key, std::max(0, quantityFor(archetype, key) + step));
    mCurrentDataSource->updateElement(elementId, key);
}

void HVCollectionManagerScreen::addCollectionEntries(HVPopupMenu* menu)
{
    // Online, the owned counts are locked, so the save item speaks of target quantities alone.
    const bool online = mCurrentDataSource == mOnlineDataSource;
    menu->insertItem(online ? tr("Save target quantity changes") : tr("Save collection"), kSaveItem);
    menu->insertItem(tr("Mark all cards over 4 for trade"), kMarkOverFourItem);
    menu->insertItem(tr("Mark all for trade"), kMarkAllItem);
    menu->insertItem(tr("Mark none for trade"), kMarkNoneItem);
    // Relies on the four item IDs being consecutive, from kSaveItem to kMarkNoneItem. Online, they
    // all need a login; offline, they are always enabled.
    for (int id = kSaveItem; id <= kMarkNoneItem; ++id)
        menu->setItemEnabled(id, !online || loggedIn());
}

void HVCollectionManagerScreen::createCollectionContextMenu(int elementId, const QPoint& point)
{
    // The column is only looked at while the table is visible, so the 0 has no effect in the
    // binder.
    createCollectionContextMenu(elementId, point, 0);
}

void HVCollectionManagerScreen::createCollectionContextMenu(int elementId, const QPoint& point, int column)
{
    HVCardRep* rep = mCurrentDataSource ? mCurrentDataSource->getRepForElement(elementId) : nullptr;
    if (!rep)
        return;
    auto* menu = new HVPopupMenu(this, "collectionMenu");
    if (mCollectionPanel->visibleWidgetInStack() == mTableContainer) {
        const int key = mCurrentDataSource->keyForColumn(column);
        const bool offline = mCurrentDataSource == mOfflineDataSource;
        // Desired counts can be filled in either collection, owned counts only in the offline one.
        // Other columns get no fill items.
        if (key == kDesiredKey || (offline && key == kOwnedKey)) {
            // The column's key is part of the item ID, so respondToCollectionPopup learns both the
            // direction and the column from one number.
            menu->insertItem(tr("Fill Upward"), key + kFillUpItems);
            menu->insertItem(tr("Fill Downward"), key + kFillDownItems);
            const bool enabled = offline || loggedIn();
            menu->setItemEnabled(key + kFillUpItems, enabled);
            menu->setItemEnabled(key + kFillDownItems, enabled);
        }
    }
    if (rep->isOpenable() && mCurrentDataSource != mOfflineDataSource) {
        // Offers no more than the player has and no more than may be opened at once: with 3 owned
        // and a limit of 10 there are entries for 1, 2 and 3. With none owned, neither entries nor
        // a separator appear.
        const int openable = std::min(rep->getMaxOpenCount(), rep->getCount());
        for (int count = 1; count <= openable; ++count) {
            const QString noun = HVCardRep::productWord(count);
            menu->insertItem(count == 1 ? tr("Open a %1").arg(noun) : tr("Open %1 %2").arg(count).arg(noun),
                             kOpenItems + count);
            menu->setItemEnabled(kOpenItems + count, loggedIn());
        }
        if (openable > 0)
            menu->insertSeparator();
    }
    addCollectionEntries(menu);
    runMenu(menu, point, elementId);
}

void HVCollectionManagerScreen::createDefaultContextMenu(const QPoint& point)
{
    if (!mCurrentDataSource)
        return;
    auto* menu = new HVPopupMenu(this, "collectionMenu");
    addCollectionEntries(menu);
    // There is no card under the mouse, so element 0 is passed; the entries of this menu do not
    // use it.
    runMenu(menu, point, 0);
}

void HVCollectionManagerScreen::runMenu(HVPopupMenu* menu, const QPoint& point, int elementId)
{
    mMenu = menu;
    // The screen may be deleted while its menu runs, taking the menu along:
    // nothing of the screen is touched before it is known to live.
    QPointer<HVCollectionManagerScreen> alive(this);
    const int choice = HVPopupMenu::runOnce(menu, point);
    if (alive && choice != -1)
        respondToCollectionPopup(choice, elementId);
}

void HVCollectionManagerScreen::respondToCollectionPopup(int id, int elementId)
{
    if (id == kSaveItem) {
        saveCollection();
    } else if (id >= kMarkOverFourItem && id <= kMarkNoneItem) {
        // The three mark items share one handler, which tells them apart by the ID.
        markForTrade(id);
    } else if (id > kOpenItems && id < kFillUpItems) {
        if (HVCardRep* rep = mCurrentDataSource ? mCurrentDataSource->getRepForElement(elementId) : nullptr)
            openInstances(rep->getArchetypeID(), id - kOpenItems);
    } else if (isFillKey(id - kFillUpItems)) {
        fill(id - kFillUpItems, elementId, true);
    } else if (isFillKey(id - kFillDownItems)) {
        fill(id - kFillDownItems, elementId, false);
    }
}

void HVCollectionManagerScreen::markForTrade(int id)
{
    CollectionData* collection = mCurrentDataSource ? mCurrentDataSource->getCollection() : nullptr;
    if (!collection)
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    std::vector<int> ids;
    // Only the cards in the current layout are marked, so a filter narrows what the menu entry
    // changes.
    mCurrentDataSource->getLayoutElementIDs(ids);
    for (const int elementId : ids) {
        HVCardRep* rep = mCurrentDataSource->getRepForElement(elementId);
        if (!rep)
            continue;
        const int archetype = rep->getArchetypeID();
        // A card is marked through its desired count, since what is owned beyond it is the
        // surplus. With 6 owned, wanting 4 leaves a surplus of 2, wanting 0 leaves all 6, and
        // wanting 6 leaves none.
        const int desired = id == kMarkOverFourItem ? 4 : id == kMarkAllItem ? 0 : quantityFor(archetype, kOwnedKey);
        setQuantity(archetype, kDesiredKey, desired);
        mCurrentDataSource->updateElement(elementId, kDesiredKey);
    }
    QApplication::restoreOverrideCursor();
}

void HVCollectionManagerScreen::fill(int key, int elementId, bool upward)
{
    HVCardRep* rep = mCurrentDataSource ? mCurrentDataSource->getRepForElement(elementId) : nullptr;
    if (!rep || !mCurrentDataSource->getCollection())
        return;
    // Read before the loop. The clicked row is part of the range too and simply gets its own value
    // back.
    const int value = quantityFor(rep->getArchetypeID(), key);
    // The rows as the table shows them, sorted and filtered: not the order
    // in which the cards were added.
    std::vector<int> ids;
    mCurrentDataSource->getLayoutElementIDs(ids);
    const auto at = std::find(ids.begin(), ids.end(), elementId);
    if (at == ids.end())
        return;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Both ranges include the clicked row. With rows 7, 3, 9, 5 and a click on 9, upward covers 7,
    // 3, 9 and downward covers 9, 5. The list is a local copy, so updating elements does not
    // disturb the loop.
    const auto first = upward ? ids.begin() : at;
    const auto last = upward ? at + 1 : ids.end();
    for (auto each = first; each != last; ++each) {
        if (HVCardRep* target = mCurrentDataSource->getRepForElement(*each)) {
            setQuantity(target->getArchetypeID(), key, value);
            mCurrentDataSource->updateElement(*each, key);
        }
    }
    QApplication::restoreOverrideCursor();
}

void HVCollectionManagerScreen::openInstances(int archetypeId, int count)
{
    // Checked here again because a double click gets here without passing the menu, which disables
    // its entries when logged out.
    if (!onlineShown() || !loggedIn() || !mCurrentDataSource)
        return;
    CollectionData* collection = mCurrentDataSource->getCollection();
    const CollectionItem* item = collection ? collection->getItem(archetypeId) : nullptr;
    if (!item)
        return;
    const InstanceIDList& instances = item->getInstances();
    // The menu took its count from the rep, while the instances come from the collection. If the
    // two disagree nothing is sent, and the range below cannot run past the end.
    if (static_cast<int>(instances.size()) < count) {
        qWarning("Tried to open %d instances, but there were only %d.", count, static_cast<int>(instances.size()));
        return;
    }
    SynchronizationCommand_ProcessBulkFulfillment command;
    // Takes the first instances in the list; which copies of the same card are opened makes no
    // difference here.
    command.setInstances(InstanceIDList(instances.begin(), instances.begin() + count));
    ClientApplication::instance()->sendCommand(&command);
}

void HVCollectionManagerScreen::handleElementExecuted(int elementId)
{
    HVCardRep* rep = mCurrentDataSource ? mCurrentDataSource->getRepForElement(elementId) : nullptr;
    // Executing a card that can be opened opens a single one; other cards do not react.
    if (rep && rep->isOpenable())
        openInstances(rep->getArchetypeID(), 1);
}

void HVCollectionManagerScreen::handleAddInstances(const InstanceIDList& instances)
{
    // New instances may belong to cards that the layout does not show yet, so the whole filter is
    // run again. The instances concern the account, so the offline view is left alone.
    if (onlineShown())
        mFilterPanel->performFilter();
}

void HVCollectionManagerScreen::handleRemoveInstances(const InstanceIDList& instances)
{
    if (!onlineShown() || !mCurrentDataSource)
        return;
    // Refreshes just the owned column of each card concerned, without a new filter run. An
    // instance whose card has no rep in the current source is passed over.
    for (const InstanceID& instance : instances)
        if (HVCardRep* rep = mCurrentDataSource->getRepForDataID(instance.getArchetypeID()))
            mCurrentDataSource->updateElement(rep->getElementID(), kOwnedKey);
}

#include "moc_hvcollectionmanagerscreen.cpp"
