/*
 * Drives a combo box whose entries carry integer values, a check box and a radio button, through
 * direct calls, key presses and clicks, and checks entries, signals and painted pixels. The
 * fixture supplies an active window with an empty combo box and logs the values that the box
 * reports as chosen. The other two controls are made on the stack inside their tests, as children
 * of the same window.
 */
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcombobox.h"
#include "common/widgets/hvradiobutton.h"
#include "widgetfixture.h"

namespace {

class ChoiceControlsTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mWindow = activeWindow(300, 200);
        mCombo = new HVComboBox(mWindow.get(), "combo");
        mCombo->show();
        // Logs reports, not the current value; a change of entry without this signal leaves
        // mChosen as it was.
        QObject::connect(mCombo, &HVComboBox::valSelected, [this](int value) { mChosen.push_back(value); });
    }

    // Texts and values in index order.
    std::vector<std::pair<std::string, int>> entries() const
    {
        std::vector<std::pair<std::string, int>> all;
        for (int index = 0; index < mCombo->count(); ++index)
            all.emplace_back(mCombo->itemText(index).toStdString(), mCombo->valueAt(index));
        return all;
    }

    std::unique_ptr<QWidget> mWindow;
    HVComboBox* mCombo = nullptr;
    std::vector<int> mChosen;
};

using Entries = std::vector<std::pair<std::string, int>>;

TEST_F(ChoiceControlsTest, ComboEntriesKeepTheirValuesThroughInsertsRemovesAndSorting)
{
    mCombo->insertItem("Pear", 30);
    mCombo->insertItem("Apple", 10);
    // The last argument is the value of an entry, not an index: Fig lands before Apple, whose
    // value is 10. No entry has the value 99, so Plum goes to the end.
    mCombo->insertItemBefore("Fig", 20, 10);
    mCombo->insertItemBefore("Plum", 40, 99);
    EXPECT_EQ(entries(), Entries({{"Pear", 30}, {"Fig", 20}, {"Apple", 10}, {"Plum", 40}}));
    mCombo->removeValue(20);
    mCombo->removeValue(77);
    EXPECT_EQ(entries(), Entries({{"Pear", 30}, {"Apple", 10}, {"Plum", 40}}));
    // Renames the entry with the value 30. The next call finds no entry with the value 11 and
    // appends a new one, which gives two Apples.
    mCombo->setItemText("Ripe pear", 30);
    mCombo->setItemText("Apple", 11);
    EXPECT_EQ(entries(), Entries({{"Ripe pear", 30}, {"Apple", 10}, {"Plum", 40}, {"Apple", 11}}));
    // Sorts by text and moves the values along, so value 40 is then found at index 2.
    mCombo->sortItems();
    EXPECT_EQ(entries(), Entries({{"Apple", 10}, {"Apple", 11}, {"Plum", 40}, {"Ripe pear", 30}}));
    EXPECT_EQ(mCombo->indexOfValue(40), 2);
    EXPECT_EQ(mCombo->textOfValue(30), "Ripe pear");
    EXPECT_EQ(mCombo->textOfValue(5), "");
    // An index out of range yields 0, as does the current value of an empty box, so 0 cannot be
    // told from an entry with the value 0.
    EXPECT_EQ(mCombo->valueAt(-1), 0);
    EXPECT_EQ(mCombo->valueAt(4), 0);
    mCombo->clear();
    EXPECT_EQ(mCombo->count(), 0);
    EXPECT_EQ(mCombo->currentValue(), 0);
}

TEST_F(ChoiceControlsTest, UnselectableEntriesGiveWayToTheirNeighbour)
{
    mCombo->insertUnselectableItem("Heading", 1);
    mCombo->insertItem("First", 2);
    mCombo->insertUnselectableItem("Divider", 3);
    mCombo->insertItem("Second", 4);
    const struct {
        const char* name;
        int index;
        // The value expected to be current afterwards. Index 0 gives way forward to value 2 and
        // index 2 back to the same entry; neither is reported, while index 3 reports its value 4.
        int value;
        std::vector<int> chosen;
    } cases[] = {
        {"unselectable first entry", 0, 2, {}},
        {"unselectable middle entry", 2, 2, {}},
        {"selectable entry", 3, 4, {4}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mChosen.clear();
        mCombo->itemSelected(each.index);
        EXPECT_EQ(mCombo->currentValue(), each.value);
        EXPECT_EQ(mChosen, each.chosen);
    }
    // Chosen by its value, an unselectable entry stays current.
    mCombo->selectID(3);
    EXPECT_EQ(mCombo->currentIndex(), 2);
    // A key press chooses like the list does.
    mCombo->setCurrentIndex(3);
    // Emptied after the index is set, so that only the key press can fill it. Up from index 3
    // meets the unselectable index 2 and ends on index 1.
    mChosen.clear();
    mCombo->setFocus();
    QTest::keyClick(mCombo, Qt::Key_Up);
    EXPECT_EQ(mCombo->currentIndex(), 1);
    EXPECT_EQ(mCombo->currentValue(), 2);
    EXPECT_TRUE(mChosen.empty());
}

TEST_F(ChoiceControlsTest, TheCheckBoxShowsItsStateAndReportsItsText)
{
    // Declared after the fixture's window and destroyed before it, so the box leaves its parent in
    // time and is not deleted twice.
    HVCheckBox box(mWindow.get(), "box");
    box.setText("Sound");
    box.setGeometry(10, 10, 120, 23);
    box.show();
    std::vector<std::pair<std::string, bool>> seen;
    QObject::connect(&box, qOverload<const QString&, bool>(&HVCheckBox::toggled),
                     [&](const QString& text, bool on) { seen.emplace_back(text.toStdString(), on); });
    EXPECT_EQ(pixel(box, 6, 8), skin::kCheckOff);
    EXPECT_EQ(pixel(box, 1, 8), skin::kButtonLeft);
    // One click turns the mark on and sends the box's text along with the new state.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(pixel(box, 6, 8), skin::kCheckOn);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, bool>>{{"Sound", true}}));
}

TEST_F(ChoiceControlsTest, TheRadioButtonShowsItsPicturesAndEngineLabel)
{
    HVRadioButton radio(mWindow.get(), "radio");
    radio.setText("Choice");
    radio.setGeometry(10, 50, 120, 20);
    radio.show();
    EXPECT_EQ(pixel(radio, 2, 10), skin::kRadioOff);
    QTest::mouseClick(&radio, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_TRUE(radio.isChecked());
    const QImage image = radio.grab().toImage();
    EXPECT_EQ(pixel(image, 2, 10), skin::kRadioOn);
    // Counts the pixels darker than gray 60 to the right of the picture. Any at all prove that the
    // label was drawn, and the exact number may vary with the font.
    int ink = 0;
    for (int x = 20; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            ink += qGray(image.pixel(x, y)) < 60;
    EXPECT_GT(ink, 0);
    // A hint wider than 20 pixels leaves room for text beside the picture.
    EXPECT_GT(radio.sizeHint().width(), 20);
}

} // namespace
