/*
 * Drives the collection manager screen as a user would, with tab clicks, quantity buttons and
 * context menu ids, and checks the counts, error texts, files and sent commands that result. The
 * fixture stores an account collection, builds the screen on it and then changes to the offline
 * tab, so tests start offline. Element ids come from the source shown at the moment, while counts
 * are read and written by card id. Questions and file dialogs are answered by values kept in the
 * fixture, which have to be set before the step that asks. Records of questions and errors pile up
 * in the fixture too, so tests clear them between rounds.
 */
#include "deckbuilderfixture.h"

#include "common/kernel/hvcmcarddatasource.h"
#include "common/ui/hvcollectionmanagerscreen.h"
#include "common/networking/synch_command/synchronizationcommand_processbulkfulfillment.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvfilterpanel.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtable.h"
#include "common/property/collectionitem.h"
#include "common/ui/hvmainwindow.h"
#include "testsupport/messagecapture.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Keys of the owned and the wanted count. The fill commands add such a key to kFillUpItems or
// kFillDownItems, so that one menu id tells both the direction and the column.
constexpr int kOwned = 4039;
constexpr int kDesired = 4086;

// The platform's screen with the platform's filter panel.
class CollectionScreen : public HVCollectionManagerScreen
{
public:
    CollectionScreen() : HVCollectionManagerScreen(nullptr, "collectionManager") {}
    void createFilterPanel() override { mFilterPanel = new HVFilterPanel(this, "filterPanel"); }
};

// The collection manager on the table page with the offline collection
// "default" shown, and an online collection of the account with the same
// cards.
class CollectionManagerTest : public deckbuilding::CardScreenTest
{
protected:
    // Catalog, account collection and view setting are written before the screen is constructed,
    // so that it finds them when it is built. The cards start with 2, 1 and 3 owned copies and
    // none wanted, and the expected values in the tests count from there.
    void SetUp() override
    {
        CardScreenTest::SetUp();
        // A product of three packs at most per opening, two of them owned.
        mPacks = mCatalog.add({5, 1, "Booster", 1, false, false, 3});
        mCatalog.save();
        CardCatalog::storeCollection(std::to_string(HVSettings::instance()->getEffectiveAccountID()), "Online",
                                     {{mCards[0], 2}, {mCards[1], 1}, {mCards[2], 3}, {mPacks, 2}},
                                     kOnlineCollection);
        // 0 stands for the table page and 1 for the graphical one, as the view toggle test reads
        // them back.
        HVSettings::instance()->writeAccountEntry("/collManager/canvas", 0);
        mScreen = new CollectionScreen;
        mQuestionParent = mScreen.data();
        mScreen->buildScreen();
        mScreen->resize(1000, 800);
        mScreen->show();
        settle();
        // The screen opens on the online collection. The offline tab is chosen by a real click,
        // which needs no answer because nothing has been modified yet.
        ASSERT_EQ(mScreen->currentDataSource(), mScreen->onlineDataSource());
        selectTab(mScreen->offlineTab());
        ASSERT_EQ(mScreen->currentDataSource(), mScreen->offlineDataSource());
    }

    // The click goes through the screen's own check for unsaved changes, so a caller with a
    // modified collection needs an answer ready. When the change is refused, showAll works on the
    // old source, which is still the current one.
    void selectTab(int tab)
    {
        QTabBar* tabs = mScreen->collectionPanel()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        showAll();
    }
    // The platform's filter panel lists no card: all are listed.
    void showAll()
    {
        mScreen->currentDataSource()->showAllElements();
        mScreen->currentDataSource()->updateAllElements();
        settle();
    }
    HVCMCardDataSource* shown() { return mScreen->currentDataSource(); }
    // Looked up in the source shown at the time of the call. The card must be known there, as the
    // result is used without a null check; fetch the id again after a tab change.
    int element(int card) { return shown()->getRepForDataID(card)->getElementID(); }
    // The counts come in the order of mCards, so {2, 1, 3} means two copies of the first card.
    std::vector<int> quantities(int key)
    {
        std::vector<int> values;
        for (const int card : mCards)
            values.push_back(mScreen->quantityFor(card, key));
        return values;
    }
    // One owned copy more of the first card: the collection is modified.
    void modify()
    {
        // Button 2 adds one owned copy. Repeated calls in a loop go on raising the count, but the
        // callers depend on the modified flag alone.
        mScreen->handleButtonClicked(element(mCards[0]), 2);
        ASSERT_TRUE(mScreen->isCollectionModified());
    }

    // The rows of the element's menu, run and closed at once: id and text.
    std::map<int, QString> menuRows(int elementId)
    {
        // Opening the menu blocks until it is closed. The timer is therefore queued first and
        // fires inside the menu's own event loop, where it reads the rows and closes the menu.
        std::map<int, QString> rows;
        QTimer::singleShot(0, mScreen, [this, &rows] {
            HVPopupMenu* menu = mScreen->contextMenu();
            ASSERT_NE(menu, nullptr);
            // Ids without a row give null and are left out, so an empty map means that the menu
            // offered nothing to open.
            for (int id = 1001; id <= 1010; ++id)
                if (HVCustomMenuItem* row = menu->itemWidget(id))
                    rows[id] = row->text();
            // Ends the menu's run; without it the call that opened the menu would not return.
            menu->close();
        });
        mScreen->createCollectionContextMenu(elementId, QPoint(10, 10));
        return rows;
    }

    // Turns null when the screen is deleted, which the test that deletes it during a menu run
    // checks.
    QPointer<CollectionScreen> mScreen;
    QTemporaryDir mFolder;
    int mPacks = 0;
};

// The card under the pointer goes to the magnified card by its archetype,
// an element the shown collection does not hold as -1.
TEST_F(CollectionManagerTest, TheHoveredCardReachesTheMagnifiedCard)
{
    std::vector<int> shownInBox;
    QObject::connect(mScreen, &HVCollectionManagerScreen::updateMOZ, [&](int id) { shownInBox.push_back(id); });
    for (const int tab : {mScreen->offlineTab(), mScreen->onlineTab()}) {
        SCOPED_TRACE(tab);
        selectTab(tab);
        // Forgets what the tab change itself may have reported, so that just the two direct calls
        // below are compared.
        shownInBox.clear();
        mScreen->updateMOZFromCollection(element(mCards[1]));
        mScreen->updateMOZFromCollection(424242);
        EXPECT_EQ(shownInBox, (std::vector<int>{mCards[1], -1}));
    }
}

// Instances that arrive filter the online collection shown again, and
// instances that leave refresh its owned counts; the offline collection
// takes neither.
TEST_F(CollectionManagerTest, TheInstanceSignalsReachOnlyTheOnlineCollectionShown)
{
    int filtered = 0;
    QObject::connect(mScreen->filterPanel(), &HVFilterPanel::filterPerformed, [&] { ++filtered; });
    HVTable* table = mScreen->tableContainer()->table();
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        selectTab(online ? mScreen->onlineTab() : mScreen->offlineTab());
        // Changing the tab may filter as well, so the count starts again right before the signal.
        filtered = 0;
        emit sMainWindow->addInstances(InstanceIDList{InstanceID(mCards[0], 2)});
        EXPECT_EQ(filtered, online ? 1 : 0);

        // An owned column, filled; then the count changes without a word to
        // the table.
        const int column = table->columnCount();
        shown()->addColumn(mScreen->tableContainer(), kOwned, column, "Owned");
        showAll();
        // Reads the new column from top to bottom, with an empty text for a cell that has no item,
        // so that two readings can be compared as lists.
        const auto ownedColumn = [&] {
            QStringList texts;
            for (int row = 0; row < table->rowCount(); ++row)
                texts.append(table->item(row, column) ? table->item(row, column)->text() : QString());
            return texts;
        };
        const QStringList before = ownedColumn();
        // Makes sure the column really holds counts. Two columns of empty cells would compare as
        // equal and prove nothing about the offline case.
        ASSERT_TRUE(before.contains("2") || before.contains("3")) << before.join(",").toStdString();
        CollectionItem* item = shown()->getCollection()->getItem(mCards[0]);
        ASSERT_NE(item, nullptr);
        // Changes the item directly in the collection, so the table still shows the old text. A
        // count of 2 becomes 7 and appears only if the signal below refreshes the column.
        item->setQuantityOwned(item->getQuantityOwned() + 5);
        emit sMainWindow->removeInstances(InstanceIDList{InstanceID(mCards[0], 1)});
        EXPECT_EQ(ownedColumn() != before, online);
    }
}

TEST_F(CollectionManagerTest, TheCollectionCommandsAreNotYetImplemented)
{
    const struct {
        void (HVCollectionManagerScreen::*command)();
        const char* text;
    } cases[] = {
        {&HVCollectionManagerScreen::createNewCollection, "Creating new collections is not yet implemented."},
        {&HVCollectionManagerScreen::deleteCollection, "Deleting a collection is not yet implemented."},
        {&HVCollectionManagerScreen::importExportCollection,
         "Importing and exporting of collections is not yet implemented."},
    };
    // The commands are called through member pointers. Closing the boxes after each round keeps
    // the text of one command out of the next comparison, which expects exactly one error.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        (mScreen->*each.command)();
        EXPECT_EQ(errorTexts(), std::vector<QString>{each.text});
        closeErrorBoxes();
    }
}

TEST_F(CollectionManagerTest, QuantityButtonsStepCountsAndNeverGoBelowZero)
{
    // The rows build on one another, starting from 2, 1, 3 owned. Button 2 adds an owned copy and
    // 1 takes one: 3 copies less five presses stop at 0, not at -2. Buttons 4 and 3 do the same
    // for the wanted count, where 2 less three presses stop at 0. Button 7 changes neither count.
    const struct {
        int button;
        int presses;
        std::vector<int> owned;
        std::vector<int> desired;
    } cases[] = {
        {2, 1, {3, 1, 3}, {0, 0, 0}},
        {1, 5, {0, 1, 3}, {0, 0, 0}},
        {4, 2, {0, 1, 3}, {2, 0, 0}},
        {3, 3, {0, 1, 3}, {0, 0, 0}},
        {7, 1, {0, 1, 3}, {0, 0, 0}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button);
        for (int press = 0; press < each.presses; ++press)
            mScreen->handleButtonClicked(element(mCards[0]), each.button);
        EXPECT_EQ(quantities(kOwned), each.owned);
        EXPECT_EQ(quantities(kDesired), each.desired);
    }
    EXPECT_TRUE(mScreen->isCollectionModified());
}

TEST_F(CollectionManagerTest, TradeMarksAndFillsWriteTheWantedCounts)
{
    // Marks act on the listed rows, so the cards have to be listed first. The next test shows that
    // a mark without this call changes nothing.
    showAll();
    // The three marks write wanted counts: over four wants 4 of each card, none wants exactly what
    // is owned (2, 1, 3), and all wants 0.
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kMarkOverFourItem, 0);
    EXPECT_EQ(quantities(kDesired), (std::vector<int>{4, 4, 4}));
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kMarkNoneItem, 0);
    EXPECT_EQ(quantities(kDesired), (std::vector<int>{2, 1, 3}));
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kMarkAllItem, 0);
    EXPECT_EQ(quantities(kDesired), (std::vector<int>{0, 0, 0}));

    std::vector<int> order;
    shown()->getLayoutElementIDs(order);
    ASSERT_EQ(order.size(), 3u);
    // The popup takes element ids but the counts are kept by card, so a row is turned back into
    // its card before a count is read or set.
    const auto cardAt = [this](int elementId) { return shown()->getRepForElement(elementId)->getArchetypeID(); };
    // The middle row's wanted count, 5, filled up and then down.
    mScreen->setQuantity(cardAt(order[1]), kDesired, 5);
    // The id is the base for filling up plus the column's key. The middle row's 5 goes to the row
    // above, while the row below keeps its 0.
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kFillUpItems + kDesired, order[1]);
    EXPECT_EQ(mScreen->quantityFor(cardAt(order[0]), kDesired), 5);
    EXPECT_EQ(mScreen->quantityFor(cardAt(order[2]), kDesired), 0);
    mScreen->setQuantity(cardAt(order[2]), kDesired, 1);
    // Filling down starts at the last row here, with nothing beneath it, so the 5 above and its
    // own 1 both stay.
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kFillDownItems + kDesired, order[2]);
    EXPECT_EQ(mScreen->quantityFor(cardAt(order[1]), kDesired), 5);
    EXPECT_EQ(mScreen->quantityFor(cardAt(order[2]), kDesired), 1);
    // Filling up from the first row changes that row only.
    const int secondOwned = mScreen->quantityFor(cardAt(order[1]), kOwned);
    // 9 differs from the stored owned counts, so a fill that ran the wrong way would show in the
    // second row.
    mScreen->setQuantity(cardAt(order[0]), kOwned, 9);
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kFillUpItems + kOwned, order[0]);
    EXPECT_EQ(mScreen->quantityFor(cardAt(order[0]), kOwned), 9);
    EXPECT_EQ(mScreen->quantityFor(cardAt(order[1]), kOwned), secondOwned);
    EXPECT_TRUE(mScreen->isCollectionModified());
}

// The rows are marked and filled as the table shows them: none while the
// filter lists no card; sorted by the owned count, highest first (3, 2, 1),
// the first row filled down reaches every card.
TEST_F(CollectionManagerTest, MarksAndFillsFollowTheRowsAsShown)
{
    const std::vector<int> before = quantities(kDesired);
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kMarkOverFourItem, 0);
    EXPECT_EQ(quantities(kDesired), before);
    showAll();
    // Sorts by the owned count, descending, and drops earlier criteria. The third card owns 3
    // copies and so comes first.
    shown()->sort(kOwned, false, true);
    settle();
    std::vector<int> rows;
    shown()->getLayoutElementIDs(rows);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(rows[0], element(mCards[2]));
    mScreen->setQuantity(mCards[2], kDesired, 7);
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kFillDownItems + kDesired, rows[0]);
    EXPECT_EQ(quantities(kDesired), (std::vector<int>{7, 7, 7}));
    // The second card owns 1 copy and stands in the last row. Filling up from there carries its 0
    // over the two 7s above.
    mScreen->setQuantity(mCards[1], kDesired, 0);
    mScreen->respondToCollectionPopup(HVCollectionManagerScreen::kFillUpItems + kDesired, rows[2]);
    EXPECT_EQ(quantities(kDesired), (std::vector<int>{0, 0, 0}));
}

// A screen deleted while its menu runs takes the menu along; the run returns
// and the choice made before is not carried out (saving the offline default
// collection would show an error).
TEST_F(CollectionManagerTest, AScreenDeletedWhileItsMenuRunsIsLeftAlone)
{
    // With a modified default collection a save would end in an error box, so the empty error list
    // at the end shows that no save was tried.
    modify();
    QPointer<HVPopupMenu> menu;
    // The timer belongs to the window and not to the screen, because its function deletes the
    // screen while it runs.
    QTimer::singleShot(0, mWindow.get(), [this, &menu] {
        menu = mScreen->contextMenu();
        ASSERT_FALSE(menu.isNull());
        // The choice is made before the screen goes, so the code after the menu's run finds a
        // chosen item but no screen to carry it out on.
        emit menu->activated(HVCollectionManagerScreen::kSaveItem);
        delete mScreen.data();
    });
    mScreen->createCollectionContextMenu(element(mCards[0]), QPoint(10, 10));
    EXPECT_TRUE(mScreen.isNull());
    EXPECT_TRUE(menu.isNull());
    EXPECT_TRUE(errorTexts().empty());
}

TEST_F(CollectionManagerTest, TheDefaultCollectionIsSavedOnlyUnderAnotherName)
{
    modify();
    EXPECT_FALSE(mScreen->saveCollection());
    EXPECT_TRUE(mScreen->isCollectionModified());
    ASSERT_EQ(errorTexts().size(), 1u);
    EXPECT_TRUE(errorTexts()[0].startsWith("You cannot save as the default collection. Any changes to default.vxn"));
    closeErrorBoxes();

    // The refusal looks at how the name ends: "mydefault" is refused with or without the
    // extension, while "defaults" is written. The accepted name has to come last, because saving
    // it clears the modified flag that the two refused rounds expect to stay set.
    const struct {
        const char* name;
        bool written;
    } names[] = {{"mydefault", false}, {"mydefault.vxn", false}, {"defaults", true}};
    for (const auto& each : names) {
        SCOPED_TRACE(each.name);
        mFileAnswer = mFolder.filePath(each.name);
        mScreen->saveAsCollection();
        // A name given without the extension is written with it, so "defaults" is looked for as
        // "defaults.vxn".
        const QString file = mFileAnswer.endsWith(".vxn") ? mFileAnswer : mFileAnswer + ".vxn";
        EXPECT_EQ(QFile::exists(file), each.written);
        EXPECT_EQ(mScreen->isCollectionModified(), !each.written);
        EXPECT_EQ(errorTexts().size(), each.written ? 0u : 1u);
        closeErrorBoxes();
    }
    EXPECT_TRUE(asked("Save Collection Dialog"));
}

TEST_F(CollectionManagerTest, LeavingAsksAndOnlyACleanOrAnsweredNoLeaves)
{
    EXPECT_TRUE(mScreen->canLeave());
    // "Yes" saves the default collection, which is refused: the user stays.
    const std::pair<int, bool> answers[] = {{1, false}, {0, false}, {3, false}, {2, true}};
    // Answer 1 cancels, 0 closes the question unanswered, 3 is yes and 2 is no. Closing it keeps
    // the user here, whereas a tab change below goes on after the same answer.
    for (const auto& [answer, leaves] : answers) {
        SCOPED_TRACE(answer);
        modify();
        mQuestions = 0;
        answerNextQuestion(answer);
        EXPECT_EQ(mScreen->canLeave(), leaves);
        EXPECT_EQ(mQuestions, 1);
        // Holds for "No" as well: leaving does not clear the flag, it merely allows the step.
        EXPECT_TRUE(mScreen->isCollectionModified());
        closeErrorBoxes();
    }
}

TEST_F(CollectionManagerTest, ATabChangeAsksAndACancelKeepsTheOldCollection)
{
    // Cancel, closed without an answer, "Yes" with a save that fails, "No".
    const struct {
        int answer;
        bool switches;
    } cases[] = {{1, false}, {0, true}, {3, false}, {2, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.answer);
        modify();
        mQuestions = 0;
        answerNextQuestion(each.answer);
        selectTab(mScreen->onlineTab());
        EXPECT_EQ(mQuestions, 1);
        EXPECT_EQ(mScreen->currentDataSource() == mScreen->onlineDataSource(), each.switches);
        // The tab bar has to agree with the source. After a refused change it must stand on the
        // offline tab again, although the click went to the online one.
        EXPECT_EQ(mScreen->collectionPanel()->currentTab(),
                  each.switches ? mScreen->onlineTab() : mScreen->offlineTab());
        // Not cleared by a change answered "No".
        EXPECT_TRUE(mScreen->isCollectionModified());
        closeErrorBoxes();
        if (each.switches) {
            // The flag is still set after the change, so the way back asks too and needs an answer
            // of its own before the next round can start offline.
            answerNextQuestion(2);
            selectTab(mScreen->offlineTab());
        }
    }
    // Nothing pending swallows the next change.
    answerNextQuestion(2);
    selectTab(mScreen->onlineTab());
    EXPECT_EQ(mScreen->currentDataSource(), mScreen->onlineDataSource());
}

TEST_F(CollectionManagerTest, OpeningIsRefusedOnlineAndLoadsTheFileOffline)
{
    const QString file = mFolder.filePath("other.vxn");
    // Saving the shown collection produces a valid file for the dialog to answer with.
    ASSERT_TRUE(shown()->saveCollectionAs(file));
    mFileAnswer = file;
    mScreen->openCollection();
    EXPECT_TRUE(asked("open collection dialog"));
    EXPECT_EQ(shown()->getData().toString(), file);
    EXPECT_NE(shown()->getCollection(), nullptr);

    selectTab(mScreen->onlineTab());
    // The dialog opened offline is still on record and would hide whether the online attempt
    // opened another.
    mAsked.clear();
    mScreen->openCollection();
    EXPECT_FALSE(asked("open collection dialog"));
    EXPECT_EQ(errorTexts(), (std::vector<QString>{"You can't open a collection while viewing your online collection"}));
}

TEST_F(CollectionManagerTest, TheViewToggleIsStoredAndShowsTheCurrentCollection)
{
    HVContainerBG* panel = mScreen->collectionPanel();
    panel->toggleWidgetPressed(HVContainerBG::kGraphicalPage);
    // The fallback of -1 matches neither page, so a setting that was not written cannot pass for
    // one.
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/collManager/canvas", -1), 1);
    EXPECT_EQ(panel->visibleWidgetInStack(), static_cast<QWidget*>(mScreen->binderContainer()));
    panel->toggleWidgetPressed(HVContainerBG::kTablePage);
    EXPECT_EQ(HVSettings::instance()->readAccountNumEntry("/collManager/canvas", -1), 0);
    EXPECT_EQ(mScreen->tableContainer()->dataSource(), mScreen->offlineDataSource());
}

TEST_F(CollectionManagerTest, ProductsOpenOnlineByTheCountOwnedAndSendTheirInstances)
{
    selectTab(mScreen->onlineTab());
    // The game's online source lists its products.
    shown()->setShowProducts(true);
    shown()->dataChanged();
    showAll();
    ClientApplication::instance()->setCurrentAccount(42);
    const int packs = element(mPacks);
    // The product allows three packs per opening but two are owned, so the menu stops at two. The
    // id is 1000 plus the number of packs.
    EXPECT_EQ(menuRows(packs), (std::map<int, QString>{{1001, "Open a pack"}, {1002, "Open 2 packs"}}));

    mScreen->respondToCollectionPopup(1002, packs);
    ASSERT_EQ(mSent.size(), 1u);
    const auto* opening = dynamic_cast<SynchronizationCommand_ProcessBulkFulfillment*>(mSent[0].get());
    ASSERT_NE(opening, nullptr);
    // Taken after the first command was sent. The shown collection still holds both packs, and the
    // single openings below are compared with its first one.
    const InstanceIDList owned = shown()->getCollection()->getItem(mPacks)->getInstances();
    ASSERT_EQ(owned.size(), 2u);
    EXPECT_EQ(opening->getInstances(), owned);
    // Three of two: nothing is sent, and the shortfall is told.
    MessageCapture messages;
    // The menu does not offer this id, so the call checks that the command itself compares the
    // number with the packs owned.
    mScreen->respondToCollectionPopup(1003, packs);
    EXPECT_EQ(mSent.size(), 1u);
    EXPECT_TRUE(messages.contains("Tried to open 3 instances, but there were only 2."));
    // One pack, chosen from the menu or by executing the product, is the
    // first one owned.
    mScreen->respondToCollectionPopup(1001, packs);
    mScreen->handleElementExecuted(packs);
    ASSERT_EQ(mSent.size(), 3u);
    // Starts at 1 to pass over the opening of two packs sent first; the other two commands carry
    // one pack each.
    for (size_t index = 1; index < mSent.size(); ++index) {
        const auto* one = dynamic_cast<SynchronizationCommand_ProcessBulkFulfillment*>(mSent[index].get());
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->getInstances(), InstanceIDList{owned.front()});
    }

    // Offline nothing opens.
    ClientApplication::instance()->clearCurrentAccount();
    answerNextQuestion(2);
    selectTab(mScreen->offlineTab());
    EXPECT_TRUE(menuRows(element(mCards[0])).empty());
}

} // namespace
