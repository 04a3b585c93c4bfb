/*
 * Drives a three-column table in its container with mouse, key and context menu events, and checks
 * the sorts, edited values, column settings, cell sizes and signals that result. The element
 * source plays both ends: it supplies the rows and editors, and it records the sorts and values
 * that the table hands back. Rows map to elements and columns to keys, so row 1, column 1 is
 * element 8 with key 101. After a change to the source, tests rebuild the container and run
 * pending events before they look at cells.
 */
#include "common/kernel/hvtextdocument.h"
#include "common/widgets/hvtable.h"
#include "common/widgets/hvtablecontainer.h"
#include "common/widgets/hvtableitem.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvcustommenuitem.h"
#include "elementsource.h"
#include "widgetfixture.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QtMath>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// A table container of three columns (keys 100, 101, 102 labelled "A", "B",
// "C", each 80 wide) and the rows of elements 7, 8 and 9.
class TableTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // Hidden columns are remembered per account, and one test switches to account 43, so each
        // test begins by choosing its own.
        HVSettings::setAccountID(42);
        mSource.mElements = {7, 8, 9};
        mContainer = makeContainer();
        mContainer->resize(300, 200);
        mContainer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mContainer.get()));
    }

    // Returns a container that is not yet shown. All of them share one settings key, so with
    // remember set a later container picks up the columns an earlier one hid under the same
    // account.
    std::unique_ptr<HVTableContainer> makeContainer(bool remember = false)
    {
        auto container = std::make_unique<HVTableContainer>(nullptr, "cm");
        HVTable* table = container->table();
        table->setSettingsKey("tables/cmTable/hiddenColumns");
        table->setRememberHiddenColumns(remember);
        table->setColumnMenuEnabled(true);
        table->setNumCols(3);
        const char* labels[] = {"A", "B", "C"};
        for (int column = 0; column < 3; ++column)
            mSource.addColumn(container.get(), 100 + column, column, labels[column]);
        container->setDataSource(&mSource);
        container->rebuild();
        // Lets work queued by the rebuild finish before the widths are set, so that it cannot
        // change them afterwards.
        QCoreApplication::processEvents();
        // Tests aim at the header by these widths: x of 40, 120 and 200 are the middles of columns
        // 0, 1 and 2.
        for (int column = 0; column < 3; ++column)
            table->setColumnWidth(column, 80);
        return container;
    }

    // Looked up through mContainer on each call, so it follows when a test replaces the container.
    HVTable* table() const { return mContainer->table(); }
    // A header view is a scroll area and takes its mouse events on the viewport, so that is where
    // tests send them.
    QWidget* header() const { return table()->horizontalHeader()->viewport(); }
    QStringList labels() const
    {
        QStringList labels;
        for (int column = 0; column < 3; ++column)
            labels << table()->horizontalHeaderItem(column)->text();
        return labels;
    }
    // The centre of the row's cell in the column, in viewport coordinates.
    QPoint cell(int row, int column) const { return table()->visualRect(table()->model()->index(row, column)).center(); }

    // Declared before the container, which holds a pointer to it, and therefore destroyed after
    // it.
    ElementSource mSource;
    std::unique_ptr<HVTableContainer> mContainer;
};

TEST_F(TableTest, HeaderClicksSortOnlyWhenPressAndReleaseStayOnTheSection)
{
    struct Case
    {
        const char* name;
        bool movable;
        int pressX;
        // Distance of the move sent between press and release; with 0 no move is sent at all.
        int moveBy;
        int releaseX;
        bool sorts;
    };
    // Columns of 80: the sections meet at 80 and 160.
    const Case cases[] = {
        {"a plain click", true, 120, 0, 120, true},
        {"moved 4 pixels", true, 120, 4, 124, true},
        {"moved 5 pixels with moving allowed", true, 120, 5, 125, false},
        {"moved 5 pixels without moving", false, 120, 5, 125, true},
        {"released on another section", true, 120, 0, 200, false},
        {"a press on the grip at a section's right edge resizes", true, 159, 0, 159, false},
        {"a press on the grip at a section's left edge resizes", true, 81, 0, 81, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        mSource.mSorts.clear();
        table()->horizontalHeader()->setSectionsMovable(each.movable);
        QTest::mousePress(header(), Qt::LeftButton, Qt::NoModifier, QPoint(each.pressX, 5));
        if (each.moveBy)
            QTest::mouseMove(header(), QPoint(each.pressX + each.moveBy, 5));
        QTest::mouseRelease(header(), Qt::LeftButton, Qt::NoModifier, QPoint(each.releaseX, 5));
        // Clicks, drags and presses on a grip must all leave the header ready for the next press.
        EXPECT_EQ(table()->headerState(), HVTable::kIdle);
        // The direction is read back from the table, not fixed, so the check is that the source
        // was told the same order as the marker shows. The last value is true for a click without
        // shift.
        if (each.sorts)
            EXPECT_EQ(mSource.mSorts, std::vector<ElementSource::Sort>({{1, table()->sortState(1) == 1, true}}));
        else
            EXPECT_TRUE(mSource.mSorts.empty());
        // Undo the marker for the next case.
        table()->handleColumnHeaderClicked(0);
        table()->setNumCols(3);
    }
}

TEST_F(TableTest, ClicksAndShiftClicksKeepTheMarkersTheSortNeeds)
{
    QTest::mouseClick(header(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(labels(), QStringList({"A ^", "B", "C"}));
    QTest::mouseClick(header(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 5));
    EXPECT_EQ(labels(), QStringList({"A V", "B", "C"}));
    // A shift click adds column C and leaves A's marker alone; the second one turns C's marker
    // round.
    QTest::mouseClick(header(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 5));
    QTest::mouseClick(header(), Qt::LeftButton, Qt::ShiftModifier, QPoint(200, 5));
    EXPECT_EQ(labels(), QStringList({"A V", "B", "C V"}));
    // Without shift the click drops the markers of both A and C and starts B afresh with "^".
    QTest::mouseClick(header(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 5));
    EXPECT_EQ(labels(), QStringList({"A", "B ^", "C"}));
    // Each entry is the column, whether its marker is "^", and whether the click came without
    // shift. The fifth click, plain on B, gives {1, true, true}.
    const std::vector<ElementSource::Sort> expected = {
        {0, true, true}, {0, false, true}, {2, true, false}, {2, false, false}, {1, true, true}};
    EXPECT_EQ(mSource.mSorts, expected);
}

TEST_F(TableTest, TheColumnMenuHidesAColumnAndTheAccountKeepsItWithoutItsMarker)
{
    mContainer = makeContainer(true);
    mContainer->show();
    // Sorting first puts a marker into the header text, so the test can tell that "B" is stored
    // without it. With the marker stored, the unsorted column of the next table would not match.
    table()->handleColumnHeaderClicked(1);
    int changes = 0;
    QObject::connect(table(), &HVTable::visibleColumnsChanged, [&] { ++changes; });
    // Choose the row of column 1 once the menu is up.
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // Checked because the column is still visible; choosing the row unchecks it and hides the
        // column.
        EXPECT_TRUE(menu->isItemChecked(1));
        QTest::mouseClick(menu->itemWidget(1), Qt::LeftButton, {}, QPoint(5, 5));
    });
    // The checks below follow at once, without running events, so the timer's callback has to run
    // while this click is still being handled and the menu is open.
    QTest::mouseClick(header(), Qt::RightButton, Qt::NoModifier, QPoint(120, 5));
    EXPECT_TRUE(table()->isColumnHidden(1));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(table()->hiddenColumnLabels(), QStringList({"B"}));

    // A new table of the same account, whose column is no longer sorted.
    auto again = makeContainer(true);
    EXPECT_FALSE(again->table()->isColumnHidden(0));
    EXPECT_TRUE(again->table()->isColumnHidden(1));
    // Another account has its own list.
    HVSettings::setAccountID(43);
    // Nothing was hidden under account 43, so column 1 shows although the settings key is the
    // same.
    auto other = makeContainer(true);
    EXPECT_FALSE(other->table()->isColumnHidden(1));
}

TEST_F(TableTest, EachEditorHandsItsValueToTheDataSource)
{
    struct Case
    {
        const char* name;
        int editor;
        std::function<void(QWidget*)> edit;
        // Pairs of element and value expected at the source. An editor delivers through one of the
        // two lists and the other must stay empty: the combo box hands on the number 70 while its
        // cell shows "Rare".
        std::vector<std::pair<int, int>> ints;
        std::vector<std::pair<int, QString>> texts;
        QString cellText;
    };
    const std::vector<Case> cases = {
        {"spin box", HVTable::kSpinEditor, [](QWidget* e) { static_cast<QSpinBox*>(e)->setValue(12); }, {{8, 12}}, {},
         "12"},
        {"combo box", HVTable::kComboEditor, [](QWidget* e) { QTest::keyClick(e, Qt::Key_Down); },
         {{8, 70}}, {}, "Rare"},
        {"line edit", HVTable::kLineEditor, [](QWidget* e) { static_cast<QLineEdit*>(e)->setText("Ada"); }, {},
         {{8, "Ada"}}, "Ada"},
    };
    table()->setReadOnly(false);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        mSource.mIntValues.clear();
        mSource.mTextValues.clear();
        // Editors are chosen by column key, and the rebuild below brings the choice into the
        // cells.
        mSource.mEditors[101] = each.editor;
        mContainer->rebuild();
        QCoreApplication::processEvents();
        std::vector<std::pair<int, int>> changed;
        auto connection = QObject::connect(mContainer.get(), &HVTableContainer::elementValueChanged,
                                           [&](int element, int key) { changed.push_back({element, key}); });
        table()->setCurrentCell(1, 1);
        table()->editItem(table()->item(1, 1));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        // Focus may sit on a widget inside the editor, as with the line edit of a spin box.
        // Climbing to the viewport's direct child finds the editor itself, which the casts in the
        // cases depend on.
        while (editor->parentWidget() != table()->viewport())
            editor = editor->parentWidget();
        each.edit(editor);
        // Sent to the widget with the focus, as a real key press would be, and not to the editor
        // found above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The editor commits through a queued call, the container hands the
        // value on from a timer of its own.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !changed.empty(); }));
        EXPECT_EQ(mSource.mIntValues, each.ints);
        EXPECT_EQ(mSource.mTextValues, each.texts);
        const std::vector<std::pair<int, int>> expected = {{8, 101}};
        EXPECT_EQ(changed, expected);
        EXPECT_EQ(table()->item(1, 1)->text(), each.cellText);
        // The lambda refers to this round's vector, which ends here; a connection left in place
        // would write to a dead object in the next round.
        QObject::disconnect(connection);
    }
    // A cell without editor opens none.
    mSource.mEditors.erase(101);
    mContainer->rebuild();
    QCoreApplication::processEvents();
    table()->editItem(table()->item(1, 1));
    // findChild searches all levels, so a line edit nested in another editor would be found as
    // well.
    EXPECT_EQ(table()->viewport()->findChild<QLineEdit*>(), nullptr);
}

TEST_F(TableTest, ADoubleClickEditsOnlyAWritableTableOutsideItsReadOnlyColumns)
{
    // Both columns have an editor, so in the cases below only the read-only flags can keep it from
    // opening.
    mSource.mEditors = {{100, HVTable::kLineEditor}, {101, HVTable::kLineEditor}};
    mContainer->rebuild();
    QCoreApplication::processEvents();
    const struct {
        const char* name;
        bool readOnly;
        bool columnReadOnly;
        bool editor;
    } cases[] = {
        {"as set up", true, false, false},
        {"writable", false, false, true},
        {"writable, read-only column", false, true, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        table()->setReadOnly(each.readOnly);
        table()->setColumnReadOnly(1, each.columnReadOnly);
        const QPoint cell = table()->visualItemRect(table()->item(1, 1)).center();
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cell);
        // A double click ends with a release: a button left down keeps
        // every later test's tips away.
        QTest::mouseRelease(table()->viewport(), Qt::LeftButton, {}, cell);
        QCoreApplication::processEvents();
        const auto* editor = table()->viewport()->findChild<QLineEdit*>();
        // The editor must be visible, not merely exist, since a closed one may still be among the
        // viewport's children.
        EXPECT_EQ(editor && editor->isVisible(), each.editor);
        // Escape closes an open editor without committing, so the next case starts without one.
        if (QWidget* focus = QApplication::focusWidget())
            QTest::keyClick(focus, Qt::Key_Escape);
        QCoreApplication::processEvents();
    }
}

TEST_F(TableTest, CellsAreUpdatedInPlaceAndSizedByTextOrFixedWidth)
{
    table()->setCellItem(0, 0, "7:100", 0x41, HVTable::kNoEditor);
    auto* cell = table()->item(0, 0);
    // Confirms the item's real class, which the static_cast further down relies on.
    ASSERT_EQ(cell->type(), QTableWidgetItem::UserType + HVTableItem::kRtti);
    table()->setColumnFixedWidth(0, 55);
    table()->setCellItem(0, 0, "longer text", 0x41, HVTable::kNoEditor);
    // The same item must take the new text: a pointer to a cell stays valid across updates.
    EXPECT_EQ(table()->item(0, 0), cell);
    // The fixed width of 55 wins over the longer text.
    EXPECT_EQ(cell->data(Qt::SizeHintRole).toSize(), QSize(55, 20));
    // A width of 0 ends the fixed width, and the text decides again.
    table()->setColumnFixedWidth(0, 0);
    table()->setCellItem(0, 0, "", 0x41, HVTable::kNoEditor);
    // With no text just the 4 pixels of padding remain, the same 4 that documentWidth adds below.
    EXPECT_EQ(cell->data(Qt::SizeHintRole).toSize(), QSize(4, 0));
    auto* rich = static_cast<HVTableItem*>(cell);
    // A rich cell is as wide as its own text's document, before any paint
    // and whatever it showed before.
    const auto documentWidth = [this](const QString& html) {
        HVTextDocument document;
        document.setDefaultFont(table()->font());
        document.setHtml(html);
        // The ideal width is fractional and is rounded up before the padding: 30.2 becomes 31 + 4
        // = 35.
        return qCeil(document.idealWidth()) + 4;
    };
    rich->setCellText("<b>bold</b>");
    EXPECT_TRUE(rich->drawsRichText());
    const int bold = rich->data(Qt::SizeHintRole).toSize().width();
    EXPECT_EQ(bold, documentWidth("<b>bold</b>"));
    // A shorter text must narrow the cell; a size kept from the previous text would show here.
    rich->setCellText("<b>b</b>");
    EXPECT_EQ(rich->data(Qt::SizeHintRole).toSize().width(), documentWidth("<b>b</b>"));
    EXPECT_LT(rich->data(Qt::SizeHintRole).toSize().width(), bold);
    rich->setCellText("plain");
    EXPECT_FALSE(rich->drawsRichText());
}

TEST_F(TableTest, TheScrollBarBitsFollowShowAndHide)
{
    std::vector<int> reports;
    int plain = 0;
    // The signal has two overloads, one with the bits and one without. Both are counted, because
    // they must go out in pairs.
    QObject::connect(table(), qOverload<int>(&HVTable::scrollBarChanged), [&](int bits) { reports.push_back(bits); });
    QObject::connect(table(), qOverload<>(&HVTable::scrollBarChanged), [&] { ++plain; });
    // Forty distinct elements, numbered 1 to 40, make more rows than the 200 pixel high container
    // can show.
    mSource.mElements.assign(40, 1);
    for (int index = 0; index < 40; ++index)
        mSource.mElements[index] = index + 1;
    mContainer->rebuild();
    QCoreApplication::processEvents();
    // Masked, so that the horizontal bar's state plays no part.
    EXPECT_EQ(table()->visibleBars() & HVTable::kVerticalBar, HVTable::kVerticalBar);
    // Hiding a bar takes the corner widget away.
    auto* corner = new QWidget(table());
    table()->setCornerWidget(corner);
    auto* shownCorner = new QWidget(table());
    shownCorner->show();
    // The two corner widgets are treated differently: the one set with setCornerWidget is detached
    // from the table, this one is merely hidden.
    table()->setCornerWidgetToHide(shownCorner);
    table()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QCoreApplication::processEvents();
    EXPECT_EQ(table()->visibleBars() & HVTable::kVerticalBar, 0);
    EXPECT_EQ(table()->cornerWidget(), nullptr);
    EXPECT_FALSE(shownCorner->isVisible());
    // Hiding a bar that is already gone must not bring its bit back.
    table()->verticalScrollBar()->hide();
    EXPECT_EQ(table()->visibleBars() & HVTable::kVerticalBar, 0);
    // Any event of a bar is reported, not only its showing and hiding.
    const size_t before = reports.size();
    QEvent enter(QEvent::Enter);
    // sendEvent delivers directly, so the report has to be there when it returns.
    QCoreApplication::sendEvent(table()->horizontalScrollBar(), &enter);
    ASSERT_GT(reports.size(), before);
    EXPECT_EQ(reports.back(), table()->visibleBars());
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(plain, static_cast<int>(reports.size()));
}

TEST_F(TableTest, RowSignalsNameTheElementAndOnlyTheLeftButtonSelects)
{
    std::vector<std::string> seen;
    HVTableContainer* container = mContainer.get();
    // Connected in the order the signals are declared to matter here: all receivers append to one
    // list, so the list holds both what was sent and in which order.
    QObject::connect(container, qOverload<int>(&HVContainer::elementSelected),
                     [&](int e) { seen.push_back("selected " + std::to_string(e)); });
    QObject::connect(container, qOverload<int>(&HVContainer::elementExecuted),
                     [&](int e) { seen.push_back("executed " + std::to_string(e)); });
    QObject::connect(container, &HVTableContainer::elementExecutedWithCol,
                     [&](int e, int c) { seen.push_back("executed " + std::to_string(e) + " in " + std::to_string(c)); });
    QObject::connect(container, &HVContainer::elementRequestedContextMenu,
                     [&](int e, const QPoint&) { seen.push_back("menu " + std::to_string(e)); });
    QObject::connect(container, &HVTableContainer::elementRequestedContextMenuWithColumn,
                     [&](int e, const QPoint&, int c) { seen.push_back("menu " + std::to_string(e) + " in " + std::to_string(c)); });
    QObject::connect(container, &HVContainer::defaultRequestedContextMenu,
                     [&](const QPoint&) { seen.push_back("default menu"); });
    QObject::connect(container, &HVTableContainer::columnMoved, [&](int section, int from, int to) {
        seen.push_back("moved " + std::to_string(section) + " " + std::to_string(from) + " " + std::to_string(to));
    });
    QWidget* viewport = table()->viewport();
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, cell(2, 0));
    // A right click sends neither a selection nor, by itself, a menu request; the requests are
    // made separately below.
    EXPECT_TRUE(seen.empty());
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell(1, 0));
    // One left click reports the element twice, and the comparison holds it to exactly that.
    EXPECT_EQ(seen, std::vector<std::string>({"selected 8", "selected 8"}));
    seen.clear();
    // A double click is a click, then the double-click event and its release.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell(2, 2));
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, cell(2, 2));
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, cell(2, 2));
    ASSERT_GE(seen.size(), 2u);
    // The click and the double click may report selections first, so just the last two entries are
    // compared: the plain signal, then the one with the column.
    EXPECT_EQ(std::vector<std::string>(seen.end() - 2, seen.end()),
              std::vector<std::string>({"executed 9", "executed 9 in 2"}));
    seen.clear();
    container->receivedContextMenuRequest(0, 1, QPoint(5, 5));
    // Row -1 stands for no row, and the request becomes the default menu without an element.
    container->receivedContextMenuRequest(-1, 1, QPoint(5, 5));
    EXPECT_EQ(seen, std::vector<std::string>({"menu 7", "menu 7 in 1", "default menu"}));
    seen.clear();
    // The menu key or right button over a cell, then below the last row.
    const QPoint belowRows(cell(2, 0).x(), table()->visualRect(table()->model()->index(2, 0)).bottom() + 20);
    for (const QPoint& at : {cell(1, 2), belowRows}) {
        // The event is built by hand because QTest's mouse clicks do not create context menu
        // events.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &menu);
    }
    EXPECT_EQ(seen, std::vector<std::string>({"menu 8", "menu 8 in 2", "default menu"}));
    seen.clear();
    // moveSection takes visual positions; the signal names the logical section first, then where
    // it came from and where it went.
    table()->horizontalHeader()->moveSection(0, 2);
    EXPECT_EQ(seen, std::vector<std::string>({"moved 0 0 2"}));
}

TEST_F(TableTest, AReceiverMayDeleteTheContainerOnTheContextMenu)
{
    bool withColumn = false;
    // release() gives up ownership, so deleteLater is the one deletion and the fixture does not
    // delete the container again.
    QObject::connect(mContainer.get(), &HVContainer::elementRequestedContextMenu,
                     [this](int, const QPoint&) { mContainer.release()->deleteLater(); });
    QObject::connect(mContainer.get(), &HVTableContainer::elementRequestedContextMenuWithColumn,
                     [&](int, const QPoint&, int) { withColumn = true; });
    // Taken beforehand, because mContainer is null once the receiver has run.
    HVTableContainer* container = mContainer.get();
    QPointer<HVTableContainer> guard(container);
    container->receivedContextMenuRequest(0, 1, QPoint(5, 5));
    // Deleted later: the second signal still goes out, then the container.
    EXPECT_TRUE(withColumn);
    // Deferred deletions wait for an event loop, so they are asked for by type. The guard turns
    // null once the container is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    // Deleted at once: nothing more is sent from the freed container.
    withColumn = false;
    mContainer = makeContainer();
    QObject::connect(mContainer.get(), &HVContainer::elementRequestedContextMenu,
                     [this](int, const QPoint&) { mContainer.reset(); });
    QObject::connect(mContainer.get(), &HVTableContainer::elementRequestedContextMenuWithColumn,
                     [&](int, const QPoint&, int) { withColumn = true; });
    // The receiver destroys the container in the middle of this call, so after the first signal
    // the method must notice that before it touches any member or sends the second.
    mContainer->receivedContextMenuRequest(0, 1, QPoint(5, 5));
    EXPECT_FALSE(mContainer);
    EXPECT_FALSE(withColumn);
}

} // namespace
