/*
 * Checks the popup menu and the drop-down button that opens it. Some tests fill the fixture's
 * button, open its popup with shownPopup and click a row; the choice comes back to the button,
 * whose valueChanged signals are recorded. Others build an HVPopupMenu directly to look at its
 * rows, its own signals or its blocking run. The button keeps its selected value apart from its
 * set of checked items, so the tests examine the two separately.
 */
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvpopupmenu.h"
#include "testsupport/messagecapture.h"
#include "widgetfixture.h"

#include <QPointer>
#include <QTimer>

namespace {

// A style whose menu rows draw with the text engine.
class EngineRowStyle : public HVStyle
{
public:
    // The cast is unchecked, so it relies on the menu passing rows that derive from HVLabel.
    void polishPopupMenuItem(QWidget* widget) override { static_cast<HVLabel*>(widget)->setUseTextEngine(true); }
};

class PopupMenuTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(300, 200);
        mButton = new HVDropDownButton(mWindow.get(), "choice");
        mButton->setGeometry(10, 10, 120, 23);
        mButton->show();
        // Both overloads are recorded: mChanges counts the one without an argument and mValues
        // keeps the numbers of the other, in order.
        QObject::connect(mButton, qOverload<>(&HVDropDownButton::valueChanged), [this] { ++mChanges; });
        QObject::connect(mButton, qOverload<int>(&HVDropDownButton::valueChanged),
                         [this](int value) { mValues.push_back(value); });
    }

    // The button's popup, shown without its modal loop.
    HVPopupMenu* shownPopup()
    {
        HVPopupMenu* menu = mButton->buildPopup();
        menu->popup(QPoint(150, 150));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(menu));
        return menu;
    }

    // Gives the values of the checked items, not the current choice: after a left click on an
    // uncheckable row 4 it can still hold 3 while selectedValue() is 4.
    QList<int> checked() const
    {
        QList<int> values;
        mButton->selectedValues(values);
        return values;
    }

    std::unique_ptr<QWidget> mWindow;
    HVDropDownButton* mButton = nullptr;
    int mChanges = 0;
    std::vector<int> mValues;
};

TEST_F(PopupMenuTest, RowsAreAsWideAsTheirTextNeeds)
{
    HVPopupMenu menu(nullptr, "menu");
    const QFontMetrics metrics(menu.font());
    // Measured at run time, so the expected width follows whatever the text engine makes of the
    // font instead of a fixed number.
    const int engineWidth =
        HVTextEngine::instance()->boundingRect("A long row of text", 12, 1, 0x41, QRect(0, 0, 32767, 32767)).width();
    // A checkable row needs more room: 4 pixels more without text (20 to 24) and 21 more for "Go"
    // (45 to 66). Around a long text the margin is 17 pixels with the engine and 18 without.
    const struct {
        const char* name;
        bool engine;
        Qt::TextFormat format;
        QString text;
        bool checkable;
        int width;
    } cases[] = {
        {"no text", false, Qt::RichText, "", false, 20},
        {"no text, checkable", false, Qt::RichText, "", true, 24},
        {"short engine text", true, Qt::RichText, "Go", false, 45},
        {"short engine text, checkable", true, Qt::RichText, "Go", true, 66},
        {"long engine text", true, Qt::RichText, "A long row of text", false, engineWidth + 17},
        {"plain text", false, Qt::PlainText, "A long row of text",  false,
         metrics.boundingRect(QRect(0, 0, 1000, 100), Qt::AlignLeft | Qt::AlignVCenter, "A long row of text").width() +
             18},
        {"rich text", false, Qt::RichText, "A long row of text", false,
         metrics.horizontalAdvance("A long row of text") + 18},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HVCustomMenuItem row(&menu);
        row.setUseTextEngine(each.engine);
        row.setTextFormat(each.format);
        row.setText(each.text);
        row.setCheckable(each.checkable);
        row.updateSize();
        // Rich text drawn without the engine may be off by two pixels, and that includes the two
        // empty rows. Engine rows and plain text must match exactly.
        EXPECT_NEAR(row.sizeHint().width(), each.width, each.format == Qt::RichText && !each.engine ? 2 : 0);
        EXPECT_EQ(row.sizeHint().height(), 20);
    }
}

TEST_F(PopupMenuTest, EngineRowsLoseTheirNoBreakTags)
{
    // The style is replaced before the menu exists, so that the row inserted below is polished by
    // EngineRowStyle.
    mStyle = std::make_unique<EngineRowStyle>();
    HVPopupMenu menu(nullptr, "menu");
    menu.insertItem("<nobr>Two words</nobr>", 5);
    ASSERT_NE(menu.itemWidget(5), nullptr);
    EXPECT_EQ(menu.itemWidget(5)->text(), "Two words");
    // The id and the position are separate: the row with id 5 is the first, at index 0.
    EXPECT_EQ(menu.indexOf(5), 0);
}

TEST_F(PopupMenuTest, TheSkinMaskCutsTheCorners)
{
    mButton->insertItem("One", 1);
    HVPopupMenu* menu = shownPopup();
    // A fixed size makes the points predictable. The last pixel is (99, 59), so (98, 58) mirrors
    // (1, 1) in the opposite corner. (3, 3) lies inside the cut, and (50, 0) shows that the top
    // edge itself stays whole.
    menu->resize(100, 60);
    const QRegion mask = menu->mask();
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    EXPECT_FALSE(mask.contains(QPoint(98, 58)));
    EXPECT_TRUE(mask.contains(QPoint(3, 3)));
    EXPECT_TRUE(mask.contains(QPoint(50, 0)));
}

TEST_F(PopupMenuTest, RowClicksActivateByButtonAndCheckItemsMode)
{
    for (const bool checkItems : {false, true}) {
        SCOPED_TRACE(checkItems);
        HVPopupMenu menu(nullptr, "menu");
        menu.setCheckItems(checkItems);
        // The last number is the row's parameter, which activatedWithParameter reports next to the
        // id: 11 for row 1.
        menu.insertItem("First", 1, false, 11);
        menu.insertItem("Second", 2, false, 22);
        menu.setItemEnabled(2, false);
        // The three signals share one list, so their order is checked too: the parameter comes
        // before the plain activation.
        std::vector<std::string> seen;
        QObject::connect(&menu, &HVPopupMenu::activated, [&](int id) { seen.push_back("activated " + std::to_string(id)); });
        QObject::connect(&menu, &HVPopupMenu::activatedWithParameter,
                         [&](int id, int parameter) { seen.push_back("parameter " + std::to_string(parameter)); });
        QObject::connect(&menu, &HVPopupMenu::activatedViaRightClick,
                         [&](int id) { seen.push_back("right " + std::to_string(id)); });
        menu.popup(QPoint(50, 50));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        // A disabled row takes the click without a signal, and the menu stays open.
        QTest::mouseClick(menu.itemWidget(2), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_TRUE(seen.empty());
        EXPECT_TRUE(menu.isVisible());
        // Without check-items mode a right click counts as an ordinary choice. With it, only
        // activatedViaRightClick is sent. The menu closes in both cases, and a left click means
        // the same in both modes.
        QTest::mouseClick(menu.itemWidget(1), Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_EQ(seen, checkItems ? std::vector<std::string>({"right 1"})
                                   : std::vector<std::string>({"parameter 11", "activated 1"}));
        EXPECT_FALSE(menu.isVisible());
        seen.clear();
        menu.popup(QPoint(50, 50));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        QTest::mouseClick(menu.itemWidget(1), Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(seen, std::vector<std::string>({"parameter 11", "activated 1"}));
    }
}

// A menu run once answers the row chosen and goes; one whose parent goes
// while it runs, taking it along, answers none and is not deleted again.
TEST_F(PopupMenuTest, AMenuRunOnceGoesAfterItsChoiceOrWithItsParent)
{
    for (const bool parentGoes : {false, true}) {
        SCOPED_TRACE(parentGoes ? "the parent goes" : "a row is chosen");
        auto* parent = new QWidget(mWindow.get());
        auto* menu = new HVPopupMenu(parent, "menu");
        menu->insertItem("First", 1);
        menu->insertItem("Second", 2);
        const QPointer<HVPopupMenu> running(menu);
        // Queued before the run, because runOnce keeps control until a row is chosen or the menu
        // is gone. The timer fires inside that wait.
        QTimer::singleShot(50, [&] {
            if (parentGoes)
                delete parent;
            else
                QTest::mouseClick(menu->itemWidget(2), Qt::LeftButton, {}, QPoint(5, 5));
        });
        // Answers the id of the clicked row, 2, or -1 when the menu went without a choice.
        EXPECT_EQ(HVPopupMenu::runOnce(menu, QPoint(50, 50)), parentGoes ? -1 : 2);
        EXPECT_TRUE(running.isNull());
        // In the other case the timer has already deleted the parent, and a second delete would be
        // an error.
        if (!parentGoes)
            delete parent;
    }
}

TEST_F(PopupMenuTest, ARightClickMakesTheRowTheOnlyCheckedItem)
{
    // The last argument is the starting check: One and Two begin checked and Three unchecked,
    // while Plain is not checkable at all.
    mButton->insertItem("One", 1, -1, true, true, true);
    mButton->insertItem("Two", 2, -1, true, true, true);
    mButton->insertItem("Three", 3, -1, true, true, false);
    mButton->insertItem("Plain", 4);
    HVPopupMenu* menu = shownPopup();
    QTest::mouseClick(menu->itemWidget(3), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(checked(), QList<int>({3}));
    EXPECT_TRUE(menu->isItemChecked(3));
    EXPECT_FALSE(menu->isItemChecked(1));
    // Three checks change, yet there is a single notification, and it carries the value 3.
    EXPECT_EQ(mChanges, 1);
    EXPECT_EQ(mValues, std::vector<int>({3}));
    // A plain item chosen by a left click leaves the checks alone.
    menu = shownPopup();
    QTest::mouseClick(menu->itemWidget(4), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(checked(), QList<int>({3}));
    EXPECT_EQ(mButton->selectedValue(), 4);
}

TEST_F(PopupMenuTest, ARightClickInAPopupWithoutCheckableItemsDoesNothing)
{
    mButton->insertItem("One", 1);
    mButton->insertItem("Two", 2);
    HVPopupMenu* menu = shownPopup();
    QTest::mouseClick(menu->itemWidget(2), Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(mChanges, 0);
    EXPECT_EQ(mButton->selectedValue(), 0);
}

TEST_F(PopupMenuTest, TheMultiSelectBoxSwitchesTheSelectionOffAndOn)
{
    mButton->setMultiSelect(true);
    mButton->insertItem("One", 1, -1, true, true);
    // This item has the value 2 and the separate id 20: itemSelected takes the id, and
    // selectedValue() answers the value. An item inserted without an id is found by its value.
    mButton->insertItem("Two", 2, 20, true, true);
    // The box is 30 pixels in from the right edge. The same point serves for reading its colour
    // and for clicking it.
    const QPoint box(mButton->width() - 30, 10);
    EXPECT_EQ(mButton->selectionState(), HVDropDownButton::kNothingSelected);
    mButton->itemSelected(20);
    EXPECT_EQ(mButton->selectionState(), HVDropDownButton::kSelectionActive);
    EXPECT_EQ(pixel(*mButton, box.x(), box.y()), skin::kCheckOn);
    // Switching off hides the selection without forgetting it: the value reads 0 and no item
    // counts as checked, but the next click brings back value 2 and its check.
    QTest::mouseClick(mButton, Qt::LeftButton, {}, box);
    EXPECT_EQ(mButton->selectionState(), HVDropDownButton::kSelectionOff);
    EXPECT_EQ(pixel(*mButton, box.x(), box.y()), skin::kDisabled);
    EXPECT_EQ(mButton->selectedValue(), 0);
    EXPECT_TRUE(checked().isEmpty());
    QTest::mouseClick(mButton, Qt::LeftButton, {}, box);
    EXPECT_EQ(mButton->selectionState(), HVDropDownButton::kSelectionActive);
    EXPECT_EQ(mButton->selectedValue(), 2);
    EXPECT_EQ(checked(), QList<int>({2}));
    // The choice, the switch off and the switch on each count as one change.
    EXPECT_EQ(mChanges, 3);
    // Unchecking the last item leaves nothing selected.
    mButton->itemSelected(20);
    EXPECT_EQ(mButton->selectionState(), HVDropDownButton::kNothingSelected);
}

TEST_F(PopupMenuTest, HoveringTheButtonEmitsNoHoverSignals)
{
    int hovers = 0;
    // The drop-down button has these signals from HVPushButton, so they can be connected, but it
    // must not send them. One counter is enough, since neither may fire.
    QObject::connect(mButton, &HVPushButton::mouseEntered, [&] { ++hovers; });
    QObject::connect(mButton, &HVPushButton::mouseLeft, [&] { ++hovers; });
    QTest::mouseMove(mButton, QPoint(10, 10));
    QTest::mouseMove(mWindow.get(), QPoint(250, 150));
    EXPECT_EQ(hovers, 0);
}

TEST_F(PopupMenuTest, AnUnknownIdLeavesTheSelectionAsItWas)
{
    mButton->setShowSelection(true);
    mButton->insertItem("One", 1);
    mButton->insertItem("Two", 2);
    mButton->itemSelected(2);
    EXPECT_EQ(mButton->text(), "Two");
    // Capturing starts after the valid choice, so the log holds only what the unknown id 99
    // causes.
    MessageCapture log;
    mButton->itemSelected(99);
    EXPECT_EQ(log.texts(), std::vector<std::string>({"drop down button 'choice' couldn't get selectedItem: 99"}));
    EXPECT_EQ(mButton->selectedId(), 2);
    EXPECT_EQ(mButton->selectedValue(), 2);
    EXPECT_EQ(mValues, std::vector<int>({2}));
}

// The owner's own choice, made in silence, selects and shows the item as a
// choice of the user's does, and a checkable item flips its check.
TEST_F(PopupMenuTest, AChoiceWithoutEmissionSelectsAndSignalsNothing)
{
    mButton->setShowSelection(true);
    mButton->insertItem("One", 1);
    mButton->insertItem("Two", 2, 20, true, true);
    mButton->itemSelectedNoEmission(1);
    EXPECT_EQ(mButton->selectedValue(), 1);
    EXPECT_EQ(mButton->text(), "One");
    // The item is addressed by its id 20 and answers with its value 2. It is the only checkable
    // one, so the earlier choice of One left no check.
    mButton->itemSelectedNoEmission(20);
    EXPECT_EQ(mButton->selectedValue(), 2);
    EXPECT_EQ(mButton->text(), "Two");
    EXPECT_EQ(checked(), QList<int>({2}));
    EXPECT_EQ(mChanges, 0);
    EXPECT_TRUE(mValues.empty());
}

TEST_F(PopupMenuTest, ResettingShowsTheFirstItemEvenASeparator)
{
    mButton->setShowSelection(true);
    mButton->insertSeparator();
    mButton->insertItem("One", 1, -1, true, true, true);
    mButton->itemSelected(1);
    mButton->setText("Chosen");
    // Taken while the button shows "Chosen", to prove below that the reset made it narrower.
    const int narrow = mButton->sizeHint().width();
    // The first item is the separator, whose text is empty, so the button goes blank and its width
    // hint falls to 21. The item One is checked afterwards.
    mButton->resetItems();
    EXPECT_EQ(mButton->text(), "");
    EXPECT_EQ(checked(), QList<int>({1}));
    EXPECT_EQ(mButton->sizeHint().width(), 21);
    EXPECT_GT(narrow, 21);
}

} // namespace
