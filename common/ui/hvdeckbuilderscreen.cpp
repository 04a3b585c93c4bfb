/*
 * Runs the screen where cards move between a collection side and a deck side, each a panel holding
 * a table and a canvas page. buildScreen creates the controller and wires the views and filter
 * panel; most events then pass to the controller, while this class keeps the save state and runs
 * the file and online dialogs. mDeckPath holds either a file path or an online deck's name, and
 * mOnlineDeck decides which way Save takes it. New, open and collection changes first go through
 * askToSaveDeckChanges and clear the deck only when that allows it.
 */
#include "common/ui/hvdeckbuilderscreen.h"

#include "common/client/clientapplication.h"
#include "common/kernel/hvdbcarddatasource.h"
#include "common/kernel/hvdeckbuildercontroller.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/textcleaning.h"
#include "common/networking/deck_command/deckcommand_addonlinedeck.h"
#include "common/networking/deck_command/deckcommand_deleteonlinedeck.h"
#include "common/property/deck.h"
#include "common/property/deckdb.h"
#include "common/ui/hvfiledialog.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvonlinedeckdialog.h"
#include "common/ui/screenhistoryentry.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtextedit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>

#include <functional>
#include <memory>

namespace {

constexpr int kDeckBuilderKind = 5;
// The canvas layout strategy and scroll-bar modes of both sides.
constexpr int kCanvasLayout = 1;
constexpr int kScrollBarOff = 1;
constexpr int kScrollBarOn = 2;
// The stored page: 1 the canvas, 0 the table.
constexpr int kCanvasPage = 1;

// Callers append this directly to a file name or to the "*" of a dialog filter, so it has to bring
// its own leading dot.
QString deckExtension()
{
    return QString::fromStdString(DeckDB::getFileExtension());
}

// The panel's stack id of the stored page.
int stackPage(int storedPage)
{
    // Only a stored 0 selects the table. Any other number, such as 1 or an unexpected 7, falls
    // back to the canvas, so a page is shown whatever the setting holds.
    return storedPage == 0 ? HVContainerBG::kTablePage : HVContainerBG::kGraphicalPage;
}

// Qt keeps override cursors on a stack, so each set needs exactly one restore. Nested calls
// therefore undo only their own cursor.
void withWaitCursor(const std::function<void()>& work)
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    work();
    QApplication::restoreOverrideCursor();
}

} // namespace

// The panels and views exist from here on, but they are not usable yet: buildSide builds and fills
// them later, when there is a controller to prepare them.
HVDeckBuilderScreen::HVDeckBuilderScreen(QWidget* parent, const char* name)
    : HVFilterPanelScreen(parent, name),
      mCollectionPanel(new HVContainerBG(this, "collectionPanel", true)),
      mCollectionCanvas(new HVCanvasContainer(this)),
      mCollectionTable(new HVTableContainer(this, "collectionTable")),
      mDeckPanel(new HVContainerBG(this, "deckPanel", true)),
      mDeckCanvas(new HVCanvasContainer(this)),
      mDeckTable(new HVTableContainer(this, "deckTable"))
{
    // Until the panels take their pages, the canvases are what shows.
    mCollectionTable->hide();
    mDeckTable->hide();
}

// The controller's updateMOZ is passed on as the screen's own signal, so listeners connect to the
// screen and need not know the controller. A null controller is stored without any wiring.
void HVDeckBuilderScreen::setController(HVDeckBuilderController* controller)
{
    mController = controller;
    if (!mController)
        return;
    mController->setScreen(this);
    connect(mController, &HVDeckBuilderController::updateMOZ, this, &HVDeckBuilderScreen::updateMOZ);
}

void HVDeckBuilderScreen::setThirdPane(QWidget* pane, QWidget* holder)
{
    mThirdPane = pane;
    mThirdPaneHolder = holder;
}

void HVDeckBuilderScreen::setScreenLayout(QBoxLayout* layout)
{
    // QWidget::setLayout does not replace a layout that is already installed, so the old one has
    // to be deleted first. Deleting null is harmless when there was none.
    delete this->layout();
    setLayout(layout);
}

QStringList HVDeckBuilderScreen::onlineDeckNames() const
{
    // The ids double as the names shown in the online deck dialog. The name picked there comes
    // back unchanged as the id for the cache lookup, so the text must not be altered on the way.
    QStringList names;
    for (const std::string& id : DeckDB::instance()->getOnlineDeckIDs())
        names.append(QString::fromStdString(id));
    return names;
}

void HVDeckBuilderScreen::createController()
{
    setController(new HVDeckBuilderController(this, "deckBuilderController"));
}

void HVDeckBuilderScreen::createFilterPanel()
{
    mFilterPanel = new HVFilterPanel(this, "filterPanel");
}

// Maps the stored card size to a canvas scale: 1 gives 0.22, 3 gives 0.5, and 2 or any other value
// gives 0.33. Both sides are built with the same scale.
float HVDeckBuilderScreen::scaleForCardSize(int size) const
{
    switch (size) {
    case 1: return 0.22f;
    case 3: return 0.5f;
    default: return 0.33f;
    }
}

void HVDeckBuilderScreen::buildScreen()
{
    HVFilterPanelScreen::buildScreen();
    buildDeckBuilder();
}

// The order matters. The controller comes first because the later steps call it, and the filter
// panel must exist before connectPrintButtons and the resize connection use it. Both sides have to
// be built before setupEntries and the first deck tab are handled, and the controller connects its
// own signals last.
void HVDeckBuilderScreen::buildDeckBuilder()
{
    createController();
    // The size is read once per build, so a changed setting shows on the canvases the next time
    // the screen is built.
    const int cardSize = HVSettings::instance()->readAccountNumEntry("/prefs/deckCardSize", defaultCardSize());
    const float scale = scaleForCardSize(cardSize);
    createFilterPanel();
    mFilterPanel->setDeckMode(true);
    mFilterPanel->build();
    mFilterPanel->setFocus();
    mController->buildLayout();
    connectPrintButtons();
    connect(this, &HVScreen::resized, mFilterPanel, &HVFilterPanel::handleResize);

    buildCollectionSide(scale);
    buildDeckSide(scale);

    // Chat is created only in the general room. Elsewhere mChatPanel is not set here, which is why
    // copyChatHistory tests it before use.
    if (mController->isInGeneralRoom()) {
        mChatFrame = new HVFrameBox(mController->getSplitter(), "chatFrame", "trim");
        mChatPanel = new HVChatPanel(mChatFrame, "chatPanel", mLobbyID);
        mChatPanel->buildPanel();
    }

    addToHistory();
    createTournamentMonitor();
    applyStyle();
    mController->setupEntries();
    // The first deck tab came before its entry: the deck it names is shown.
    deckTabChanged(mDeckPanel->currentTab());
    mController->connectSignals();
}

// Does the part that is the same for both sides: prepares and builds the panel, stacks the table
// and canvas under their page ids and restores the page last shown. What differs, the selection,
// menu and tab connections, is left to buildCollectionSide and buildDeckSide.
void HVDeckBuilderScreen::buildSide(HVContainerBG* panel, HVTableContainer* table, HVCanvasContainer* canvas,
                                    float scale, const char* pageSetting)
{
    mController->prepareContainer(panel);
    panel->build();
    panel->setHelpTopic("deckbuilder.");
    panel->showHelpButton();
    connect(this, &HVScreen::resized, panel, &HVContainerBG::handleResize);
    table->setOwner(this);
    panel->addWidgetToStack(table, HVContainerBG::kTablePage);
    canvas->buildCanvas();
    canvas->setOwner(this);
    mController->setBackground(canvas);
    canvas->setScale(scale);
    canvas->setLayoutStrategy(kCanvasLayout);
    canvas->setHScrollBarMode(kScrollBarOff);
    canvas->setVScrollBarMode(kScrollBarOn);
    panel->addWidgetToStack(canvas, HVContainerBG::kGraphicalPage);
    // Both pages must be in the stack before one is chosen. The callers connect the panel's
    // toggled signal only after this returns, so restoring the stored page does not write the
    // setting again. Without a stored value the canvas is shown.
    panel->toggleWidgetPressed(stackPage(HVSettings::instance()->readAccountNumEntry(pageSetting, kCanvasPage)));
}

// All four views report finished drags to the same slot, so a drag is handled alike whichever side
// or page it involves. The casts give the table and the canvas one common pointer type for the
// list.
void HVDeckBuilderScreen::connectSideViews(HVTableContainer* table, HVCanvasContainer* canvas)
{
    for (HVContainer* view : {static_cast<HVContainer*>(table), static_cast<HVContainer*>(canvas)})
        connect(view, &HVContainer::dragAndDropCompleted, this, &HVDeckBuilderScreen::respondToDrag);
}

void HVDeckBuilderScreen::buildCollectionSide(float scale)
{
    buildSide(mCollectionPanel, mCollectionTable, mCollectionCanvas, scale, "/deckbuilder/collcanvas");
    connect(mCollectionPanel, &HVContainerBG::toggled, this, &HVDeckBuilderScreen::collectionToggleWidgetPressed);
    // The table reports the current card through elementSelected and the canvas through
    // elementFocused. Both lead to the same slot, so the magnified card follows whichever page is
    // in use.
    connect(mCollectionTable, qOverload<int>(&HVContainer::elementSelected), this,
            &HVDeckBuilderScreen::updateMOZFromCollection);
    connect(mCollectionCanvas, &HVContainer::elementFocused, this, &HVDeckBuilderScreen::updateMOZFromCollection);
    for (HVContainer* view :
         {static_cast<HVContainer*>(mCollectionTable), static_cast<HVContainer*>(mCollectionCanvas)}) {
        // Executing a card on this side moves it to the deck; buildDeckSide connects the same
        // signal to the opposite move.
        connect(view, qOverload<int>(&HVContainer::elementExecuted), mController,
                &HVDeckBuilderController::handleMoveCardToDeck);
        connect(view, &HVContainer::elementRequestedContextMenu, this,
                &HVDeckBuilderScreen::createCollectionContextMenu);
    }
    connect(mCollectionPanel, &HVContainerBG::tabSelected, this, &HVDeckBuilderScreen::collectionTabChanged);
    connectSideViews(mCollectionTable, mCollectionCanvas);
}

void HVDeckBuilderScreen::buildDeckSide(float scale)
{
    buildSide(mDeckPanel, mDeckTable, mDeckCanvas, scale, "/deckbuilder/deckcanvas");
    connect(mDeckPanel, &HVContainerBG::toggled, this, &HVDeckBuilderScreen::deckToggleWidgetPressed);
    // A placeholder title until a deck is loaded or saved. The second argument is true only where
    // the title names an online deck.
    mController->setDeckTitle(tr("None"), false);
    connect(mDeckTable, qOverload<int>(&HVContainer::elementSelected), this,
            &HVDeckBuilderScreen::updateMOZFromDeck);
    connect(mDeckCanvas, &HVContainer::elementFocused, this, &HVDeckBuilderScreen::updateMOZFromDeck);
    for (HVContainer* view : {static_cast<HVContainer*>(mDeckTable), static_cast<HVContainer*>(mDeckCanvas)}) {
        connect(view, qOverload<int>(&HVContainer::elementExecuted), mController,
                &HVDeckBuilderController::handleMoveCardToCollection);
        connect(view, &HVContainer::elementRequestedContextMenu, this, &HVDeckBuilderScreen::createDeckContextMenu);
        // Only the deck side answers a menu request made outside a card. It leads to the
        // controller's menu for clearing the deck.
        connect(view, &HVContainer::defaultRequestedContextMenu, this,
                &HVDeckBuilderScreen::createDefaultDeckContextMenu);
    }
    connect(mDeckPanel, &HVContainerBG::tabSelected, this, &HVDeckBuilderScreen::deckTabChanged);
    // This completes the path of the magnified card: the controller's signal is repeated by the
    // screen and ends at the main window, if there is one.
    if (sMainWindow)
        connect(this, &HVDeckBuilderScreen::updateMOZ, sMainWindow, &HVMainWindow::updateMOZ);
    connectSideViews(mDeckTable, mDeckCanvas);
}

// Wires the filter panel's deck commands as well as its printing, and then lets the base class add
// its own connections. It needs mFilterPanel to exist, since Qt refuses a connection from a null
// sender.
void HVDeckBuilderScreen::connectPrintButtons()
{
    HVFilterPanel* panel = mFilterPanel;
    connect(panel, &HVFilterPanel::filterPerformed, this, &HVDeckBuilderScreen::filterPerformed);
    connect(panel, &HVFilterPanel::newPressed, this, &HVDeckBuilderScreen::createNewDeck);
    connect(panel, &HVFilterPanel::openAddPressed, this, &HVDeckBuilderScreen::openDeck);
    connect(panel, &HVFilterPanel::savePressed, this, &HVDeckBuilderScreen::saveDeck);
    connect(panel, &HVFilterPanel::saveAsPressed, this, &HVDeckBuilderScreen::saveAsDeck);
    connect(panel, &HVFilterPanel::openCollectionPressed, this, &HVDeckBuilderScreen::openCollection);
    connect(panel, &HVFilterPanel::deletePressed, this, &HVDeckBuilderScreen::deleteDeck);
    connect(panel, &HVFilterPanel::testDrawPressed, this, &HVDeckBuilderScreen::doTestDraw);
    connect(panel, &HVFilterPanel::deckStatisticsPressed, this, &HVDeckBuilderScreen::doDeckStatistics);
    connect(panel, &HVFilterPanel::validateDeckPressed, this, &HVDeckBuilderScreen::validateDeck);
    connect(panel, &HVFilterPanel::importExportPressed, this, &HVDeckBuilderScreen::importExportDeck);
    connect(panel, &HVFilterPanel::printDeckPressed, this, &HVDeckBuilderScreen::doPrintDeck);
    connect(panel, &HVFilterPanel::openOnlinePressed, this, &HVDeckBuilderScreen::openOnlineDeck);
    connect(panel, &HVFilterPanel::saveOnlinePressed, this, &HVDeckBuilderScreen::saveOnlineDeck);
    HVFilterPanelScreen::connectPrintButtons();
}

HVDBCardDataSource* HVDeckBuilderScreen::cardPoolDataSource() const
{
    // There is no card pool before a controller is set, so callers have to expect null.
    return mController ? mController->currentCollectionSource() : nullptr;
}

// A drop is judged by its target alone: any of the four views accepts it. The element, the point
// and the extra value are not looked at, and *index is left as the caller set it.
bool HVDeckBuilderScreen::acceptDrop(int elementId, QObject* target, int extra, const QPoint& point,
                                     int* index) const
{
    return target == mCollectionCanvas || target == mCollectionTable || target == mDeckCanvas ||
           target == mDeckTable;
}

void HVDeckBuilderScreen::leaveScreen()
{
    if (mController)
        mController->releaseCollections();
}

// The base class decides first, so no question about the deck appears when leaving is already
// ruled out.
bool HVDeckBuilderScreen::canLeave()
{
    if (!HVScreen::canLeave())
        return false;
    return askToSaveDeckChanges(tr("You have unsaved changes to your deck. Would you like to save your changes "
                                   "before leaving the Deck Builder?"));
}

bool HVDeckBuilderScreen::historyEntry(ScreenHistoryEntry& entry) const
{
    entry = ScreenHistoryEntry(kDeckBuilderKind, 0, tr("Deck Builder"));
    return true;
}

void HVDeckBuilderScreen::copyChatHistory(QTextEdit* chatText)
{
    if (mChatPanel && chatText)
        mChatPanel->copyChatHistory(chatText);
}

// Returns true when the caller may go on and drop the deck. "Yes" hands back the result of
// saveDeck, so a cancelled file dialog, a read-only refusal or a failed write stops the caller
// just as "Cancel" does. "No" goes on and leaves the modified mark for the caller's next steps.
bool HVDeckBuilderScreen::askToSaveDeckChanges(const QString& question)
{
    if (!mDeckModified)
        return true;
    switch (askUnsavedChanges(question)) {
    case Answer::Yes: return saveDeck();
    case Answer::No: return true;
    // Nothing unsaved is dropped without an answer.
    case Answer::Cancel:
    case Answer::Unanswered: return false;
    }
    return false;
}

// Derives the deck's id from mDeckPath by cutting the folders and the extension. "decks/Elves"
// plus the extension gives "Elves", and an empty path gives "Untitled". A name without a separator
// stays whole, because lastIndexOf then returns -1 and the cut starts at 0.
QString HVDeckBuilderScreen::currentDeckID() const
{
    const QString path = mDeckPath.isEmpty() ? QString("Untitled%1").arg(deckExtension()) : mDeckPath;
    const QString native = QDir::toNativeSeparators(path);
    QString name = native.mid(native.lastIndexOf(QDir::separator()) + 1);
    if (name.endsWith(deckExtension()))
        name.chop(deckExtension().size());
    return name;
}

void HVDeckBuilderScreen::notImplemented(const QString& feature)
{
    if (sMainWindow)
        sMainWindow->showError(tr("%1 is not yet implemented.").arg(feature));
}

// Changing the collection clears the deck, so unsaved changes are asked about first.
// mTabChangePending marks a change in progress, and a tab signal that arrives meanwhile is
// swallowed and lowers the mark.
void HVDeckBuilderScreen::collectionTabChanged(int tab)
{
    if (mTabChangePending) {
        mTabChangePending = false;
        return;
    }
    mTabChangePending = true;
    if (!askToSaveDeckChanges(tr("You have unsaved changes to your deck. Would you like to save your changes "
                                 "before changing collections?"))) {
        // Refused: the panel already shows the new tab, so it is set back to the one still in use.
        // The mark is left up on purpose. If setting the tab back raises tabSelected again, that
        // call ends at the top instead of asking a second time.
        if (HVDeckBuilderEntry* current = mController->currentCollectionEntry())
            mCollectionPanel->setCurrentTab(current->tab);
        return;
    }
    // The mark is lowered before the switch, so the next tab change is treated as a new one.
    mTabChangePending = false;
    clearDeck();
    mController->selectCollection(tab);
}

void HVDeckBuilderScreen::deckTabChanged(int tab)
{
    mController->selectDeck(tab);
}

void HVDeckBuilderScreen::filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter,
                                          SortCriteriaList& sort, FilterCriteriaList& search)
{
    mController->filterPerformed(preSearch, filter, sort, search);
}

void HVDeckBuilderScreen::updateMOZFromCollection(int elementId)
{
    mController->updateMOZFromCollection(elementId);
}

void HVDeckBuilderScreen::updateMOZFromDeck(int elementId)
{
    mController->updateMOZFromDeck(elementId);
}

// Takes over the menu and deletes it once it closes; exec blocks until then. A null menu means the
// controller has nothing to offer for that spot, and nothing is shown.
void HVDeckBuilderScreen::runMenu(QMenu* menu, const QPoint& point)
{
    if (!menu)
        return;
    mMenu = menu;
    // The screen may be deleted while its menu runs, taking the menu along:
    // the menu is then known gone through this run's own guard, never
    // through the screen's.
    const QPointer<QMenu> running(menu);
    menu->exec(point);
    // If the menu went away with the screen, the guard holds null and the delete does nothing. No
    // member may be touched after exec, since the screen itself may be gone.
    delete running.data();
}

void HVDeckBuilderScreen::createDeckContextMenu(int elementId, const QPoint& point)
{
    runMenu(mController->deckPopup(elementId), point);
}

void HVDeckBuilderScreen::createDefaultDeckContextMenu(const QPoint& point)
{
    runMenu(mController->clearDeckPopup(), point);
}

void HVDeckBuilderScreen::createCollectionContextMenu(int elementId, const QPoint& point)
{
    runMenu(mController->collectionPopup(elementId), point);
}

void HVDeckBuilderScreen::createNewDeck()
{
    if (!askToSaveDeckChanges(tr("You have unsaved changes to your deck. Would you like to save your changes "
                                 "before creating a new deck?")))
        return;
    mController->resetDeckOptions();
    clearDeck();
}

// The question comes before the file dialog, and the deck is cleared only in performOpenDeck.
// Cancelling either one therefore leaves the current deck as it was.
void HVDeckBuilderScreen::openDeck()
{
    if (!askToSaveDeckChanges(tr("You have unsaved changes to your deck. Would you like to save your changes "
                                 "before opening a new deck?")))
        return;
    const QString path = HVFileDialog::ask(this, {HVFileDialog::Mode::Open, dataPath("decks"),
                                                  QString("%1 (*%2)").arg(tr("Decks"), deckExtension()),
                                                  tr("Choose a deck to open"), "open file dialog"});
    if (!path.isEmpty())
        performOpenDeck(path);
}

void HVDeckBuilderScreen::performOpenDeck(const QString& path)
{
    clearDeck();
    mDeckPath = path;
    // The path is a file's, also when it does not open: a Save after an
    // online deck would otherwise send an online deck named by the path.
    mOnlineDeck = false;
    // The deck read from the file belongs to this function and is freed on return, so the
    // controller has to take what it needs during loadDeck. An online deck is handled differently,
    // as performOpenOnlineDeck only borrows it.
    std::unique_ptr<Deck> deck = DeckDB::instance()->getDeck(path.toStdString());
    if (!deck) {
        // A file that is there but does not read leaves no path behind: a
        // later Save asks where to write instead of writing over that file.
        // A path with no file keeps it, and Save makes the file there.
        if (QFileInfo::exists(path))
            mDeckPath.clear();
        if (mShowOpenErrors && sMainWindow)
            sMainWindow->showError(tr("The deck file that you attempted to open did not exist or was corrupt. "
                                      "Please check the file and try again."));
        return;
    }
    mReadOnlyDeck = deck->getReadOnly();
    mController->loadDeck(deck.get());
    mController->setDeckTitle(QString::fromStdString(deck->getDeckID()), false);
}

// Picks the way to save from the state. Read-only is tested first, so a starter deck is refused
// even though it has a path. Without a path the user is asked for one, and an online deck goes to
// the server under the name kept in mDeckPath.
bool HVDeckBuilderScreen::saveDeck()
{
    if (mReadOnlyDeck) {
        if (sMainWindow)
            sMainWindow->showError(tr("This deck is a read-only starter deck. Please choose Save As and save "
                                      "under a different file name."));
        return false;
    }
    if (mDeckPath.isEmpty())
        return saveAsDeck();
    if (mOnlineDeck) {
        performSaveOnlineDeck(mDeckPath);
        return true;
    }
    // The write's own result, not true once it ran: a failed write (which
    // has shown its message) keeps "Yes" on leaving from leaving the deck
    // unsaved.
    return performSaveDeckToPath(mDeckPath);
}

bool HVDeckBuilderScreen::saveAsDeck()
{
    QString path = HVFileDialog::ask(this, {HVFileDialog::Mode::Save,
                                            mDeckPath.isEmpty() ? dataPath("decks") : mDeckPath,
                                            QString("%1 (*%2)").arg(tr("Decks"), deckExtension()),
                                            tr("Choose a filename to save your deck under"), "save-as file dialog"});
    if (path.isEmpty())
        return false;
    // The extension is added only when it is missing, so typing "Elves" and typing it with the
    // extension name the same file. This has to happen before the next test, which compares
    // complete paths.
    if (!path.endsWith(deckExtension()))
        path += deckExtension();
    // A read-only deck may be saved under another name but not over its own file.
    if (mReadOnlyDeck && path == mDeckPath) {
        if (sMainWindow)
            sMainWindow->showError(tr("This deck is a read-only starter deck. Please choose a different file name "
                                      "to save under."));
        return false;
    }
    const QString previous = mDeckPath;
    // The path must be in place before the write, because the deck's id is derived from mDeckPath
    // and not from the argument. Otherwise a deck saved as "Goblins" would still carry the id of
    // its previous file.
    mDeckPath = path;
    if (!performSaveDeckToPath(path)) {
        // Nothing was written: the deck stays what it was.
        mDeckPath = previous;
        return false;
    }
    // The deck now lives in a file of its own, so later saves may write it directly.
    mReadOnlyDeck = false;
    return true;
}

// Builds a new deck from what the controller holds now, not from the saved file. The caller owns
// the result, which is null when the controller creates none. The id of the source collection is
// recorded if a collection is shown.
Deck* HVDeckBuilderScreen::makeDeck(const QString& deckId)
{
    Deck* deck = mController->createDeck();
    if (!deck)
        return nullptr;
    deck->setDeckID(deckId.toStdString());
    if (HVDBCardDataSource* collection = mController->currentCollectionSource())
        deck->setSourceCollectionID(collection->getData().toString().toStdString());
    mController->fillDeck(deck);
    return deck;
}

bool HVDeckBuilderScreen::performSaveDeckToPath(const QString& path)
{
    std::unique_ptr<Deck> deck(makeDeck(currentDeckID()));
    if (deck && DeckDB::instance()->exportDeck(deck.get(), path.toStdString())) {
        // The state changes only after the export succeeded, so a failed write keeps the deck
        // marked as modified. Clearing mOnlineDeck sends the next Save to this file even if the
        // deck came from online.
        mDeckModified = false;
        mOnlineDeck = false;
        mController->setDeckTitle(QString::fromStdString(deck->getDeckID()), false);
        return true;
    }
    // The message is markup, so the path is escaped: a character such as "<" in a folder name
    // would otherwise be read as a tag.
    if (sMainWindow)
        sMainWindow->showFatalMarkup(tr("An error occurred while writing your deck to <tt>%1</tt>. Please make sure "
                                        "that the path was valid and that it is not read only.")
                                         .arg(escapeEngineMarkup(path)));
    return false;
}

void HVDeckBuilderScreen::openCollection()
{
    if (mController->isOnlineCollectionSelected()) {
        if (sMainWindow)
            sMainWindow->showError(tr("You can't open a collection while viewing your online collection"));
        return;
    }
    if (!askToSaveDeckChanges(tr("You have unsaved changes to your deck. Would you like to save your changes "
                                 "before opening a new collection?")))
        return;
    const QString path = HVFileDialog::ask(this, {HVFileDialog::Mode::Open, dataPath("collections"),
                                                  QString("%1 (*%2)").arg(tr("Collections"), ".vxn"),
                                                  tr("Choose a collection to open"), "open collection dialog"});
    if (path.isEmpty())
        return;
    clearDeck();
    // The chosen file becomes the collection shown.
    if (HVDBCardDataSource* collection = mController->currentCollectionSource()) {
        // The flag is raised before the path is handed over, so it already holds when setData
        // runs. The elements are refreshed after that.
        collection->setLoadFromFile(true);
        collection->setData(path);
        collection->updateAllElements();
        if (mFilterPanel) {
            // The filter panel still refers to the previous collection. It is given the new one
            // before its state is reset, so the reset already works on the collection shown.
            mFilterPanel->setCollection(collection->getCollection());
            mFilterPanel->resetFilterState();
        }
    }
}

void HVDeckBuilderScreen::deleteDeck()
{
    const QString path = HVFileDialog::ask(this, {HVFileDialog::Mode::Open, dataPath("decks"),
                                                  QString("%1 (*%2)").arg(tr("Decks"), deckExtension()),
                                                  tr("Choose a deck file to delete"), "delete file dialog"});
    if (!path.isEmpty())
        QFile::remove(path);
}

void HVDeckBuilderScreen::emailDeck()
{
    mController->showEmailDeckDialog();
}

// Runs a controller command under the wait cursor unless a window of that name is already open, so
// pressing the button twice does not open a second one. The name has to match the one the
// controller knows the window by.
void HVDeckBuilderScreen::runUnlessOpen(const char* windowName, void (HVDeckBuilderController::*command)())
{
    if (mController->isAlreadyOpen(windowName))
        return;
    withWaitCursor([this, command] { (mController->*command)(); });
}

void HVDeckBuilderScreen::validateDeck()
{
    runUnlessOpen("deckValidation", &HVDeckBuilderController::showDeckValidation);
}

void HVDeckBuilderScreen::doDeckStatistics()
{
    runUnlessOpen("deckStatistics", &HVDeckBuilderController::showDeckStatistics);
}

// The controller's test draw looks for an open one itself.
void HVDeckBuilderScreen::doTestDraw()
{
    mController->showTestDraw();
}

void HVDeckBuilderScreen::importExportDeck()
{
    notImplemented(tr("Importing and exporting of decks"));
}

// Prints a temporary deck made from the current contents, so unsaved changes are included and no
// save is needed. The copy is freed when printing returns.
void HVDeckBuilderScreen::doPrintDeck()
{
    std::unique_ptr<Deck> deck(makeDeck(currentDeckID()));
    if (deck)
        printDeck(deck.get());
}

void HVDeckBuilderScreen::openOnlineDeck()
{
    showOnlineDeckDialog(false);
}

void HVDeckBuilderScreen::saveOnlineDeck()
{
    showOnlineDeckDialog(true);
}

// One dialog serves both opening and saving; the flag chooses its setup, its messages and the slot
// that receives the chosen name. Without a current account it only reports the error.
void HVDeckBuilderScreen::showOnlineDeckDialog(bool save)
{
    if (!ClientApplication::instance()->getCurrentAccount()) {
        if (sMainWindow)
            sMainWindow->showError(save ? tr("You must be logged in to access your online decks. Please log in "
                                             "before attempting to save an online deck.")
                                        : tr("You must be logged in to access your online decks. Please log in "
                                             "before attempting to open an online deck."));
        return;
    }
    auto* dialog = new HVOnlineDeckDialog(this, save ? "saveDialog" : "openDialog");
    if (save)
        dialog->setupForSave();
    else
        dialog->setupForOpen();
    dialog->setDeckNames(onlineDeckNames());
    // The dialog is modal but shown with show(), so this function returns at once. The choice
    // arrives later through the connections below, which therefore have to be made before it is
    // shown.
    dialog->setModal(true);
    connect(dialog, &HVOnlineDeckDialog::onlineDeckSelected, this,
            save ? &HVDeckBuilderScreen::performSaveOnlineDeck : &HVDeckBuilderScreen::performOpenOnlineDeck);
    connect(dialog, &HVOnlineDeckDialog::deleteDeck, this, &HVDeckBuilderScreen::performDeleteOnlineDeck);
    centerWidget(dialog, false);
    dialog->show();
}

void HVDeckBuilderScreen::performOpenOnlineDeck(const QString& name)
{
    clearDeck();
    mDeckPath = name;
    // The pointer stays with the deck store's cache and is not freed here, unlike the deck that
    // performOpenDeck reads from a file.
    Deck* deck = DeckDB::instance()->getCachedDeck(name.toStdString());
    if (!deck) {
        if (mShowOpenErrors && sMainWindow)
            sMainWindow->showError(tr("The Online Deck that you attempted to open did not exist or was corrupt. "
                                      "Please check the name and try again."));
        return;
    }
    mReadOnlyDeck = false;
    mOnlineDeck = true;
    mController->loadDeck(deck);
    mController->setDeckTitle(name, true);
}

// Stores the current contents online under the given name, both for a first save from the dialog
// and for a later Save of an online deck. The name serves as deck id, deck name and mDeckPath, so
// the next Save finds the same deck again.
void HVDeckBuilderScreen::performSaveOnlineDeck(const QString& name)
{
    std::unique_ptr<Deck> deck(makeDeck(name));
    if (!deck)
        return;
    mReadOnlyDeck = false;
    mOnlineDeck = true;
    mDeckModified = false;
    mDeckPath = name;
    deck->setDeckName(name.toStdString());
    mController->setDeckTitle(name, true);
    DeckCommand_AddOnlineDeck command;
    command.setDeck(deck.get());
    ClientApplication::instance()->sendCommand(&command);
    DeckDB* store = DeckDB::instance();
    // The entry cached under this id is dropped before the new deck is added, so a save under an
    // existing name replaces the old contents.
    store->removeFromCache(deck->getDeckID());
    // The store owns the deck once addOnlineDeck returns true, and release keeps it from being
    // freed here as well. If the store declines it, the smart pointer frees it.
    if (store->addOnlineDeck(deck.get()))
        deck.release();
}

void HVDeckBuilderScreen::performDeleteOnlineDeck(const QString& name)
{
    // Deleting the deck on screen leaves its cards in place, now belonging to no stored deck. It
    // is marked modified so that leaving asks about it, and the empty path makes Save ask for a
    // file.
    if (name == mDeckPath) {
        mController->setDeckTitle(tr("None"), false);
        mDeckModified = true;
        mOnlineDeck = false;
        mDeckPath.clear();
    }
    DeckCommand_DeleteOnlineDeck command;
    command.setDeckID(name.toStdString());
    ClientApplication::instance()->sendCommand(&command);
    DeckDB::instance()->removeFromCache(name.toStdString());
}

void HVDeckBuilderScreen::updateDeckTabTitle(int tab)
{
    mController->updateDeckTabTitle(tab);
}

void HVDeckBuilderScreen::updateDeckTabTitles()
{
    mController->updateDeckTabTitles();
}

void HVDeckBuilderScreen::clearDeck()
{
    mController->clearDeck();
}

void HVDeckBuilderScreen::clearCurrentDeckContainer()
{
    mController->clearCurrentDeckContainer();
}

void HVDeckBuilderScreen::respondToDrag(int elementId, HVContainer* from, HVContainer* to, int index,
                                        const QPoint& point, int buttonState)
{
    mController->respondToDrag(elementId, from, to, index, point, buttonState);
}

// Stores the page in the form stackPage reads back: 0 for the table and 1 for anything else.
// buildSide uses it the next time the screen is built.
void HVDeckBuilderScreen::collectionToggleWidgetPressed(int page)
{
    HVSettings::instance()->writeAccountEntry("/deckbuilder/collcanvas",
                                              page == HVContainerBG::kTablePage ? 0 : kCanvasPage);
}

// The deck side has its own setting, so each side remembers its page separately, for instance a
// table of the collection beside a canvas of the deck.
void HVDeckBuilderScreen::deckToggleWidgetPressed(int page)
{
    HVSettings::instance()->writeAccountEntry("/deckbuilder/deckcanvas",
                                              page == HVContainerBG::kTablePage ? 0 : kCanvasPage);
}

#include "moc_hvdeckbuilderscreen.cpp"
