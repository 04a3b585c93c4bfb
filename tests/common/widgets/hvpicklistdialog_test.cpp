/*
 * Runs the pick-list dialog against a PickListState waiting in a game's state machine.
 * pushPickList puts the question on the machine, openDialog offers the same three colours, and a
 * click on "leftbutton" sends the checked ones through the game to the state. When the picks are
 * accepted the machine is back at mBottom, and the announcements appear among the game's display
 * actions. The tests also cover the pick limits, a dialog without a game and a game without a
 * waiting pick list.
 */
#include "common/client/displayaction.h"
#include "common/state/pickliststate.h"
#include "common/state/playerchoicefixture.h"
#include "common/ui/dialogfixture.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpicklistdialog.h"
#include "testsupport/messagecapture.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarydatadirectory.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace {

// A game of three players whose player 1 is asked to pick from the colours;
// each pick is announced on its own. The dialog asks player 1 in the
// platform's style and the dialogs' skin.
class PickListDialogTest : public PlayerChoiceTest
{
protected:
    void SetUp() override
    {
        PlayerChoiceTest::SetUp();
        testApplication();
        setTestNetworkDefaults();
        mPictures.emplace();
        registerDialogSkin(mPictures->path());
        mStyle = std::make_unique<HVStyle>();
        mOrigin = mGame.addCard(1);
        // The list holds plain pointers, so the actions are deleted before the list is cleared;
        // clearing alone would leak them. Each test then starts without actions left from the
        // setup.
        for (DisplayAction* action : mGame.getDisplayActions())
            delete action;
        mGame.getDisplayActions().clear();
    }

    void TearDown() override
    {
        // The dialogs go first, while the style, sounds and pixmaps they may use still exist. The
        // picture directory goes last, because the skin was registered from its path.
        deleteOpenDialogs();
        mStyle.reset();
        HVSoundService::deleteInstance();
        HVPixmapFactory::deleteInstance();
        mPictures.reset();
    }

    // The returned pointer serves only for comparison with getCurrentState(); it should not be
    // followed once the machine has left the state.
    PickListState* pushPickList(int lower, int upper)
    {
        ValueData colours;
        colours.ensureStringList();
        colours.getValueAsStringList() = {"red", "blue", "green"};
        auto* state = new PickListState(mMachine);
        // The state is constructed with the machine alone, so the colours, the bounds and the rule
        // reach it through this map, which is pushed first.
        mMachine->pushReturnValueMap(
            pickListMap(1, mOrigin->getElementID(), colours, lower, upper, *mRule, 2, integerValue(2)));
        EXPECT_TRUE(mMachine->pushState(state));
        return state;
    }

    QPointer<HVPickListDialog> openDialog(int minimum, int maximum, Game* game)
    {
        QPointer<HVPickListDialog> dialog = new HVPickListDialog(nullptr, "pickList");
        dialog->buildFrame();
        dialog->setGame(game);
        dialog->setMinPicks(minimum);
        dialog->setMaxPicks(maximum);
        // The options go in as lower-case words. The boxes show them capitalised, as "Red", while
        // chosen() still answers "red", the form in which the state offered them.
        dialog->setOptions({"red", "blue", "green"});
        dialog->setPickTitle("Colours");
        dialog->setItemName("colour");
        dialog->buildContents();
        dialog->show();
        return dialog;
    }

    // The check boxes share one object name, so the shown text tells them apart: "Red" finds a
    // box, "red" does not. Without a match the result is null.
    static HVCheckBox* box(const QWidget& dialog, const QString& text)
    {
        for (HVCheckBox* each : dialog.findChildren<HVCheckBox*>("checkBox"))
            if (each->text() == text)
                return each;
        return nullptr;
    }

    static void clickCentre(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // The error boxes the dialog opened, by their texts.
    static QStringList errors(const QWidget& dialog)
    {
        QStringList texts;
        for (const HVLabel* label : dialog.findChildren<HVLabel*>("errorLabel"))
            texts.append(label->text());
        return texts;
    }

    // Keeps the actions of type 105 and takes their argument 1, the announced sentence, in the
    // order of the list.
    std::vector<std::string> announced()
    {
        std::vector<std::string> texts;
        for (DisplayAction* action : mGame.getDisplayActions())
            if (action->getType() == 105)
                texts.push_back(action->getArg(1).getValueAsString());
        return texts;
    }

    std::string picks(const std::string& value) { return mGame.getPlayer(1)->getName() + ": picks " + value + "."; }

    std::optional<TemporaryDataDirectory> mPictures;
    std::unique_ptr<HVStyle> mStyle;
    // Passed by reference in pushPickList, so the fixture keeps it for the whole test.
    std::unique_ptr<ValueData> mRule = NotingTestNode::tree();
    Card* mOrigin = nullptr;
};

TEST_F(PickListDialogTest, TheChoiceReachesTheWaitingPickListAsOfferedInTheOrderChecked)
{
    PickListState* state = pushPickList(1, 2);
    QPointer<HVPickListDialog> dialog = openDialog(1, 2, &mGame);
    // The title names the lower bound: 1 gives "1 colour", while 2 gives "2 colours" in the next
    // test.
    EXPECT_EQ(dialog->findChild<HVLabel*>("gameTitleLabel")->text(), "<b>Please choose 1 colour</b>");
    EXPECT_EQ(dialog->dialogTitle(), "Colours");
    ASSERT_NE(box(*dialog, "Red"), nullptr);
    ASSERT_NE(box(*dialog, "Green"), nullptr);
    // Green is checked and unchecked again, and Red comes last, which leaves blue, red. The
    // colours were offered as red, blue, green, so a result in the offered order would fail.
    clickCentre(box(*dialog, "Blue"));
    clickCentre(box(*dialog, "Green"));
    clickCentre(box(*dialog, "Green"));
    clickCentre(box(*dialog, "Red"));
    EXPECT_EQ(dialog->chosen(), QStringList({"blue", "red"}));
    clickCentre(button(*dialog, "leftbutton"));
    // The state took the picks as it offered them and ran its rule once per
    // pick, in the order checked.
    EXPECT_NE(mMachine->getCurrentState(), state);
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(announced(), (std::vector<std::string>{picks("blue"), picks("red")}));
    EXPECT_EQ(NotingTestNode::sNotes.size(), 2u);
    // The dialog may be deleted or merely hidden at this point, since a deferred deletion need not
    // have run yet.
    EXPECT_TRUE(dialog.isNull() || dialog->isHidden());
}

TEST_F(PickListDialogTest, TooManyOrTooFewChecksAreRefusedWithTheBound)
{
    PickListState* state = pushPickList(2, 2);
    QPointer<HVPickListDialog> dialog = openDialog(2, 2, &mGame);
    EXPECT_EQ(dialog->findChild<HVLabel*>("gameTitleLabel")->text(), "<b>Please choose 2 colours</b>");
    clickCentre(box(*dialog, "Red"));
    clickCentre(button(*dialog, "leftbutton"));
    // One pick is below the bound of 2, so the dialog stays open and the state goes on waiting.
    EXPECT_EQ(errors(*dialog), QStringList({"You may not select less than 2 options."}));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(mMachine->getCurrentState(), state);

    // Blue makes two picks and Green would be the third. It is refused as soon as it is clicked:
    // its box is unchecked again and the choice stays red, blue.
    clickCentre(box(*dialog, "Blue"));
    clickCentre(box(*dialog, "Green"));
    EXPECT_FALSE(box(*dialog, "Green")->isChecked());
    EXPECT_EQ(dialog->chosen(), QStringList({"red", "blue"}));
    // The first error box is still among the dialog's children, so both texts are found.
    EXPECT_EQ(errors(*dialog),
              QStringList({"You may not select less than 2 options.", "You may not select more than 2 options."}));
    clickCentre(button(*dialog, "leftbutton"));
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_EQ(announced(), (std::vector<std::string>{picks("red"), picks("blue")}));
}

TEST_F(PickListDialogTest, WithoutAGameTheDialogStaysAndWithoutAPickListItCloses)
{
    QPointer<HVPickListDialog> lost = openDialog(0, 1, nullptr);
    {
        MessageCapture messages;
        clickCentre(button(*lost, "leftbutton"));
        EXPECT_TRUE(messages.contains("Pick list has null game!"));
    }
    EXPECT_TRUE(lost->isVisible());

    // No pick list was pushed, so the machine stays at mBottom throughout. The dialog closes and
    // its pick of red is dropped without an announcement.
    QPointer<HVPickListDialog> late = openDialog(0, 1, &mGame);
    clickCentre(box(*late, "Red"));
    clickCentre(button(*late, "leftbutton"));
    EXPECT_TRUE(late.isNull() || late->isHidden());
    EXPECT_EQ(mMachine->getCurrentState(), mBottom);
    EXPECT_TRUE(announced().empty());
}

} // namespace
