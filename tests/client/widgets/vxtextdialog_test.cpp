#include "choicedialogs.h"

#include "client/widgets/vxtextdialog.h"
#include "testsupport/messagecapture.h"

namespace {

class TextDialogTest : public ChoiceDialogTest
{
protected:
    // A dialog as the game screen opens it, deleting itself when closed.
    QPointer<VXTextDialog> open(int dialogID, const QStringList& labels, const QStringList& names = {})
    {
        auto* dialog = new VXTextDialog(nullptr, nullptr);
        dialog->setDataSource(mSource.get());
        dialog->setDialogID(dialogID);
        dialog->buildFrame();
        dialog->setup("The <b>fleet</b> arrives.", "100000170", labels, names);
        dialog->show();
        return dialog;
    }

    static QStringList buttonTexts(const QWidget& dialog)
    {
        QStringList texts;
        for (const char* name : {"leftbutton", "middlebutton", "rightbutton", "fourthbutton"})
            if (const auto* button = dialog.findChild<HVPushButton*>(name))
                texts << button->text();
        return texts;
    }

    static void settleDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

} // namespace

// Up to three labels give their buttons; the text and the picture show
// beside them. Pressing a button logs its number and name and closes the
// dialog.
TEST_F(TextDialogTest, LabelsGiveUpToThreeButtonsAndEachCloses)
{
    writeCardPictures({{"100000170", Qt::darkCyan}});
    const struct
    {
        QStringList labels;
        QStringList buttons;
    } cases[] = {
        {{}, {}},
        {{"Yes"}, {"Yes"}},
        {{"Yes", "No"}, {"Yes", "No"}},
        {{"A", "B", "C", "D"}, {"A", "B", "C"}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.labels.join(",").toStdString());
        QPointer<VXTextDialog> dialog = open(5, each.labels, {"first", "second"});
        EXPECT_EQ(buttonTexts(*dialog), each.buttons);
        EXPECT_EQ(dialog->findChild<HVLabel*>("textLabel")->text(), "The <b>fleet</b> arrives.");
        HVLabel* picture = dialog->findChild<HVLabel*>("pixmapLabel");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->pixmap().size(), QSize(96, 96));
        EXPECT_EQ(picture->grab().toImage().pixelColor(40, 40), QColor(Qt::darkCyan));
        if (each.buttons.isEmpty()) {
            // Only the match closes a dialog without buttons.
            post(20029, 5);
            settleDeletes();
            EXPECT_TRUE(dialog.isNull());
            continue;
        }
        // The last button: the second or the third is the right one.
        const int number = static_cast<int>(each.buttons.size());
        MessageCapture messages;
        QTest::mouseClick(dialog->findChild<HVPushButton*>(number == 1 ? "leftbutton" : "rightbutton"),
                          Qt::LeftButton);
        EXPECT_TRUE(messages.contains("Button ID num: " + std::to_string(number)));
        // Names beyond the list are not logged.
        EXPECT_EQ(messages.contains("Button ID name: second"), number == 2);
        EXPECT_EQ(messages.contains("Button ID name: first"), number == 1);
        settleDeletes();
        EXPECT_TRUE(dialog.isNull());
        EXPECT_TRUE(mRecording->choices.empty()) << "nothing goes to the match";
    }
}

// The match closes a text dialog by its id: of two open ones only the
// named goes.
TEST_F(TextDialogTest, EachDialogClosesOnlyOnItsOwnID)
{
    QPointer<VXTextDialog> third = open(3, {});
    QPointer<VXTextDialog> fourth = open(4, {});
    post(20029, 4);
    settleDeletes();
    EXPECT_TRUE(fourth.isNull());
    ASSERT_FALSE(third.isNull());
    EXPECT_TRUE(third->isVisible());
    post(20029, 9);
    settleDeletes();
    EXPECT_FALSE(third.isNull());
    post(20029, 3);
    settleDeletes();
    EXPECT_TRUE(third.isNull());
}
