#include "choicedialogs.h"

#include "client/widgets/vxpowerplaydialog.h"
#include "common/widgets/hvtextedit.h"

#include <QGridLayout>

namespace {

class PowerPlayDialogTest : public ChoiceDialogTest
{
protected:
    // The dialog as the game screen opens it, shown.
    std::unique_ptr<VXPowerPlayDialog> open(const IntegerList& taken)
    {
        auto dialog = std::make_unique<VXPowerPlayDialog>(nullptr, nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setDataSource(mSource.get());
        dialog->buildFrame();
        dialog->setOptions(taken);
        dialog->buildOptions();
        dialog->show();
        return dialog;
    }

    static QGridLayout* grid(const VXPowerPlayDialog& dialog)
    {
        return dialog.findChild<QWidget*>("textDialogContent")->findChild<QGridLayout*>();
    }
};

} // namespace

// The first cell offers peace while the galaxy is at war and war while it
// is not; either reports the choice value 0.
TEST_F(PowerPlayDialogTest, TheFirstCellFollowsTheWarState)
{
    writeCardPictures({{"100000174", Qt::white}, {"100000106", Qt::red}});
    const struct
    {
        bool atWar;
        const char* caption;
        const char* explanation;
        QColor picture;
    } cases[] = {{true, "Broker Peace", "Broker Peace. Stop the current Galactic War.", Qt::white},
                 {false, "Declare War", "Declare a Galactic War.", Qt::red}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.caption);
        post(20031, each.atWar);
        ASSERT_EQ(mSource->isAtWar(), each.atWar);
        auto dialog = open({});
        ASSERT_NE(dialog->captionLabel(0), nullptr);
        EXPECT_EQ(dialog->captionLabel(0)->text(), each.caption);
        // The picture sits inside its frame.
        EXPECT_EQ(dialog->pictureLabel(0)->grab().toImage().pixelColor(50, 50), each.picture);
        QTest::mouseClick(dialog->pictureLabel(0), Qt::LeftButton);
        EXPECT_TRUE(dialog->explanationArea()->toPlainText().startsWith(each.explanation));
        clickOK(*dialog);
        EXPECT_EQ(mRecording->choices.back(), std::make_tuple(kMyPlayerID, -1, 0, true));
    }
}

// A taken option leaves its cell empty but at least 140 by 100, the size
// of a shown one, so that no other option moves; all eleven taken leave the
// explanation and OK.
TEST_F(PowerPlayDialogTest, ATakenOptionKeepsItsCell)
{
    // Without pictures the shown cells are small: the empty one keeps its
    // size of its own.
    auto bare = open({3});
    EXPECT_EQ(bare->pictureLabel(1), nullptr);
    EXPECT_EQ(bare->captionLabel(1), nullptr);
    const QRect cell = grid(*bare)->cellRect(0, 1);
    EXPECT_GE(cell.height(), 140);
    EXPECT_GE(cell.width(), 100);

    std::map<std::string, QColor> pictures;
    for (const char* name : {"100000106", "assassin", "sweeping_changes", "tip_the_balance", "council_intervention",
                             "100000170", "100000156", "100000144", "100000072", "100000092"})
        pictures[name] = Qt::darkGray;
    writeCardPictures(pictures);
    auto full = open({});
    auto taken = open({3});
    for (int value : {0, 2, 3, 4, 10, 11, 12, 13, 14}) {
        SCOPED_TRACE(value);
        ASSERT_NE(taken->pictureLabel(value), nullptr);
        const QPoint at = taken->pictureLabel(value)->mapTo(taken.get(), QPoint(0, 0));
        const QPoint was = full->pictureLabel(value)->mapTo(full.get(), QPoint(0, 0));
        EXPECT_EQ(at.x(), was.x());
        // The first row's pictures stand at its top.
        if (value < 5) {
            EXPECT_EQ(at.y(), was.y());
        }
    }

    auto none = open({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_TRUE(none->findChild<QWidget*>("textDialogContent")->findChildren<HVLabel*>().isEmpty());
    EXPECT_NE(none->explanationArea(), nullptr);
    EXPECT_NE(none->findChild<HVPushButton*>("leftbutton"), nullptr);
}

// Of two clicked options only the last is sunk and yellow, and OK sends it
// through the data source and closes the dialog.
TEST_F(PowerPlayDialogTest, TheLastClickedOptionIsSentOnOK)
{
    writeCardPictures({{"assassin", Qt::darkRed}, {"100000156", Qt::darkBlue}});
    auto dialog = open({});
    HVLabel* assassin = dialog->pictureLabel(1);
    HVLabel* mind = dialog->pictureLabel(11);
    ASSERT_TRUE(assassin && mind);
    EXPECT_EQ(frameEdge(assassin), raisedEdge());
    QTest::mouseClick(assassin, Qt::LeftButton);
    EXPECT_EQ(frameEdge(assassin), sunkenEdge());
    EXPECT_EQ(dialog->captionLabel(1)->textColor(), QColor(Qt::yellow));
    QTest::mouseClick(dialog->captionLabel(11), Qt::LeftButton);
    EXPECT_EQ(dialog->selected(), 11);
    EXPECT_EQ(frameEdge(assassin), raisedEdge());
    EXPECT_EQ(dialog->captionLabel(1)->textColor(), QColor(Qt::white));
    EXPECT_EQ(frameEdge(mind), sunkenEdge());
    EXPECT_EQ(dialog->captionLabel(11)->textColor(), QColor(Qt::yellow));
    EXPECT_TRUE(dialog->explanationArea()->toPlainText().startsWith("Purchase Mind technology"));
    EXPECT_TRUE(mRecording->choices.empty());

    clickOK(*dialog);
    EXPECT_EQ(mRecording->choices, (std::vector<std::tuple<int, int, int, bool>>{{kMyPlayerID, -1, 11, true}}));
    EXPECT_FALSE(dialog->isVisible());
}
