#include "choicedialogs.h"

#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxstyle.h"
#include "client/widgets/vxpowerplaydialog.h"
#include "client/widgets/vxtechchoicedialog.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hvtextengine.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/inkrect.h"
#include "testsupport/messagecapture.h"
#include "testsupport/screenshot.h"
#include "testsupport/values.h"

#include <QGridLayout>

#include <functional>

namespace {

class TechChoiceDialogTest : public ChoiceDialogTest
{
protected:
    std::unique_ptr<VXTechChoiceDialog> openTechChoice(bool breakthrough, int choiceID, const IntegerList& techs)
    {
        auto dialog = std::make_unique<VXTechChoiceDialog>(nullptr, nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->setDataSource(mSource.get());
        dialog->setBreakthrough(breakthrough);
        dialog->setNextBreakthroughTurn(7);
        dialog->setChoiceID(choiceID);
        dialog->setTechList(techs);
        dialog->buildFrame();
        dialog->show();
        return dialog;
    }

    static HVLabel* labelReading(const QWidget& dialog, const QString& text)
    {
        for (HVLabel* label : dialog.findChildren<HVLabel*>())
            if (label->text() == text)
                return label;
        return nullptr;
    }

    static QString sentence(const QWidget& dialog, const char* name)
    {
        const auto* label = dialog.findChild<HVLabel*>(name);
        return label ? label->text() : QString("(none)");
    }
};

} // namespace

// The techs keep their columns whatever is offered: all five for an empty
// list, Mind and Cyber alone in columns 1 and 3 with the others empty but
// 48 wide.
TEST_F(TechChoiceDialogTest, EachTechKeepsItsColumn)
{
    writeCardPictures({{"small_100000156", Qt::darkGreen}});
    const struct
    {
        IntegerList offered;
        std::vector<int> shownColumns;
    } cases[] = {{{}, {0, 1, 2, 3, 4}}, {{20004, 20003}, {1, 3}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.shownColumns.size());
        auto dialog = openTechChoice(true, 4, each.offered);
        auto* grid = dialog->findChild<QGridLayout*>();
        ASSERT_NE(grid, nullptr);
        int lastLeft = -1;
        for (int column = 0; column < VXTechChoiceDialog::kColumns; ++column) {
            const int tech = VXTechChoiceDialog::techOfColumn(column);
            const bool shown = std::count(each.shownColumns.begin(), each.shownColumns.end(), column) > 0;
            HVLabel* picture = dialog->pictureLabel(tech);
            EXPECT_EQ(picture != nullptr, shown) << "column " << column;
            EXPECT_GE(grid->cellRect(0, column).width(), 48) << "column " << column;
            if (!picture)
                continue;
            const QWidget* cell = picture->parentWidget();
            EXPECT_EQ(grid->cellRect(0, column).center().x(), cell->geometry().center().x()) << "column " << column;
            EXPECT_GT(cell->x(), lastLeft);
            lastLeft = cell->x();
        }
        // The small picture is drawn inside the frame, 48 pixels square.
        EXPECT_EQ(dialog->pictureLabel(20003)->grab().toImage().pixelColor(20, 20), QColor(Qt::darkGreen));
        EXPECT_EQ(dialog->pictureLabel(20003)->pixmap().size(), QSize(48, 48));
    }
    EXPECT_EQ(VXTechChoiceDialog::techOfColumn(0), 20006);
    EXPECT_EQ(VXTechChoiceDialog::techOfColumn(2), 20002);
    EXPECT_EQ(VXTechChoiceDialog::techOfColumn(4), 20005);
}

// A breakthrough names the next one's turn and sends its choice id; an
// artifact choice names its star system, has no turn line and sends the
// system's element id. A caption selects its tech as the picture does.
TEST_F(TechChoiceDialogTest, TheSentenceAndTheFirstValueFollowTheKindOfChoice)
{
    VXPlaymatNode* system = mSource->createStarSystem(3100, 20003);
    system->setProperty(766, stringValue("Tellenia"));
    mSource->createStarSystem(3300, 20003)->setProperty(766, stringValue("<Vessa> Prime"));
    const struct
    {
        const char* what;
        bool breakthrough;
        int choiceID;
        QString chooseText;
        QString nextTurnText;
        bool warned;
    } cases[] = {
        {"breakthrough", true, 9,
         "Congratulations! Your tech labs have made another breakthrough.<br>What branch of research would you like "
         "to pursue?",
         "Next breakthrough on turn #7.", false},
        {"artifacts", false, 3100,
         "Tellenia has artifacts.<br>What tech will you create with the artifacts found here?", "(none)", false},
        {"a name with brackets, shown as it stands", false, 3300,
         "&lt;Vessa&gt; Prime has artifacts.<br>What tech will you create with the artifacts found here?", "(none)",
         false},
        {"unknown system", false, 3200,
         " has artifacts.<br>What tech will you create with the artifacts found here?", "(none)", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        MessageCapture messages;
        auto dialog = openTechChoice(each.breakthrough, each.choiceID, {});
        EXPECT_EQ(sentence(*dialog, "chooseText"), each.chooseText);
        EXPECT_EQ(sentence(*dialog, "nextTurnText"), each.nextTurnText);
        EXPECT_EQ(messages.contains("couldn't get title for object: 3200"), each.warned);
        HVLabel* caption = labelReading(*dialog, "Entropy");
        ASSERT_NE(caption, nullptr);
        QTest::mouseClick(caption, Qt::LeftButton);
        EXPECT_EQ(frameEdge(dialog->pictureLabel(20005)), sunkenEdge());
        clickOK(*dialog);
        EXPECT_EQ(mRecording->choices.back(), std::make_tuple(kMyPlayerID, each.choiceID, 20005, true));
        EXPECT_FALSE(dialog->isVisible());
    }
}

// OK without a choice shows the dialog's error, sends nothing and keeps the
// dialog.
TEST_F(TechChoiceDialogTest, OKWithoutAChoiceShowsAnErrorAndKeepsTheDialog)
{
    const struct
    {
        const char* error;
        std::function<std::unique_ptr<HVGenericDialog>()> open;
    } cases[] = {
        {"You must select a tech.", [this] { return openTechChoice(true, 4, {}); }},
        {"You must select a power play option.",
         [this] {
             auto dialog = std::make_unique<VXPowerPlayDialog>(nullptr, nullptr);
             dialog->setDataSource(mSource.get());
             dialog->buildFrame();
             dialog->buildOptions();
             dialog->show();
             return std::unique_ptr<HVGenericDialog>(std::move(dialog));
         }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.error);
        std::unique_ptr<HVGenericDialog> dialog = each.open();
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        clickOK(*dialog);
        EXPECT_EQ(errorTexts(), QStringList{each.error});
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(mRecording->choices.empty());
        for (HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>())
            box->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Under the game's style each tech's caption reads its name in black on the
// dialog's background, which its cell, a plain holder of the picture and the
// caption, lets through, in line with the parchment around it.
TEST_F(TechChoiceDialogTest, EachCaptionShowsItsTechsNameOnTheDialogsBackground)
{
    const QColor parchment(214, 196, 150);
    // The generic skin's store, which every skin falls back on.
    writeStore(HVStyle::kGenericSkin, {{"dialog_bg", {{16, 16}, parchment}}}, HVPixmapFactory::kSkinImage);
    VXStyle style;
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
    auto dialog = openTechChoice(true, 4, {});
    for (const char* name : {"Order", "Mind", "Life", "Cyber", "Entropy"}) {
        SCOPED_TRACE(name);
        HVLabel* caption = labelReading(*dialog, name);
        ASSERT_NE(caption, nullptr);
        const QImage shown = caption->grab().toImage();
        EXPECT_EQ(shown.pixelColor(0, 0), parchment);
        EXPECT_EQ(shown.pixelColor(shown.width() - 1, shown.height() - 1), parchment);
        const QRect ink = inkAgainstCorner(shown);
        ASSERT_FALSE(ink.isEmpty()) << "no name written";
        // All of the name shows: as wide as the text engine writes it.
        const QRect written = HVTextEngine::instance()->boundingRect(name, 12, 1, 0x44, QRect(0, 0, 1000, 100));
        EXPECT_GE(ink.width(), written.width() - 2) << "the name is cut";
        EXPECT_TRUE(shown.rect().contains(ink));
    }
    HVTextEngine::deleteInstance();
}

// The question of a breakthrough and of artifacts shows whole, on the
// bundled pictures and faces, at its point size 12: the label is as high as
// the text engine's lines at the label's width (the breakthrough's three,
// the artifacts' two), the dialog as high as the label needs, and the ink of
// its last line lies inside the label.
TEST_F(TechChoiceDialogTest, TheQuestionShowsWholeInTheDialogsSize)
{
    ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    VXStyle style;
    VXPlaymatNode* system = mSource->createStarSystem(3100, 20003);
    system->setProperty(766, stringValue("Tellenia"));
    const struct
    {
        bool breakthrough;
        QSize size;
    } cases[] = {{true, {450, 316}}, {false, {450, 279}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.breakthrough ? "breakthrough" : "artifacts");
        auto dialog = openTechChoice(each.breakthrough, 3100, {});
        // The dialog opens at its whole height: one pass of the events
        // shows it as it stays.
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->size(), each.size);
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(),
                                   each.breakthrough ? "tech_choice_breakthrough" : "tech_choice_artifacts"));
        auto* question = dialog->findChild<HVLabel*>("chooseText");
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(question->fontSize(), 12);
        const QRect laid = HVTextEngine::instance()->boundingRect(question->text(), question->fontSize(), 1,
                                                                   question->textAlignment(),
                                                                   QRect(0, 0, question->width(), 1000));
        // Two sentences, at least two lines.
        ASSERT_GE(laid.height(), 2 * question->fontSize());
        EXPECT_GE(question->height(), laid.bottom() + 1);
        const QRect ink = inkAgainstCorner(question->grab().toImage());
        ASSERT_FALSE(ink.isEmpty()) << "no question written";
        EXPECT_GE(ink.bottom(), laid.bottom() - 4) << "the last line is cut";
        EXPECT_LT(ink.bottom(), question->height() - 1) << "the last line runs into the label's edge";
    }
    HVTextEngine::deleteInstance();
}
