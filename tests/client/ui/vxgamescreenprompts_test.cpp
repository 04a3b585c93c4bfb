#include "gamescreenmatch.h"

#include "client/kernel/vxstyle.h"
#include "client/widgets/vxpopuphistorydialog.h"
#include "client/widgets/vxpowerplaydialog.h"
#include "client/widgets/vxtechchoicedialog.h"
#include "client/widgets/vxtextdialog.h"
#include "common/all/datadirectory.h"
#include "common/client/displayaction.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpicklistdialog.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltip.h"
#include "rules/controller/vxplayercontroller.h"
#include "testsupport/bundledcontent.h"
#include "testsupport/values.h"

#include <QScopeGuard>
#include <QTest>
#include <QWindow>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace {

class GameScreenPromptsTest : public GameScreenMatchTest
{
protected:
    // The match's pick list (display action 119) of one design of two,
    // queued for the board.
    void queueDesignPickList()
    {
        auto* pick = new DisplayAction(119);
        pick->addArg(mController->getGameID());
        pick->addArg(1);
        pick->addArg(1);
        pick->addArg("Name a design");
        pick->addArg("design");
        pick->addArg(true);
        pick->addArg(StringList{"Android Scout", "Android Cruiser"});
        mController->queueDisplayAction(pick);
    }

    template <class Dialog>
    std::vector<Dialog*> openDialogs() const
    {
        std::vector<Dialog*> open;
        for (Dialog* dialog : mScreen->findChildren<Dialog*>(Qt::FindDirectChildrenOnly))
            if (dialog->isVisible())
                open.push_back(dialog);
        return open;
    }

    // Where the screen puts a dialog at the point of its own.
    QPoint onScreen(int x, int y) const { return mScreen->mapToGlobal(QPoint(x, y) + mScreen->pos()); }

    static void clickOK(QWidget& dialog)
    {
        HVPushButton* ok = dialog.findChild<HVPushButton*>("leftbutton");
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // A tutorial seat for the human that lets only the list choice of the
    // value pass.
    void awaitListChoice(int value)
    {
        auto* seat = new VXPlayerController;
        seat->setPlayerID(1);
        seat->setMainController(mController);
        mController->setPlayerController(seat);
        ValueData wait;
        wait.ensureIntValueMap();
        const ValueData kind = integerValue(VXMainController::kListItemInput);
        const ValueData expected = integerValue(value);
        wait.setIntValueMapEntry(0, &kind);
        wait.setIntValueMapEntry(1, &expected);
        seat->setExpectedInput(VXMainController::kListItemInput);
        seat->setExpectedArgs(wait);
    }

    void settleDeletes()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
    }
};

} // namespace

// The match's research list opens its tech choice where the first one goes;
// the tech clicked and OK hand the list's id and the tech through the data
// source to the match.
TEST_F(GameScreenPromptsTest, TheResearchChoiceReachesTheMatchThroughItsDialog)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    const std::vector<VXTechChoiceDialog*> open = openDialogs<VXTechChoiceDialog>();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->pos(), onScreen(310, 98));
    EXPECT_EQ(mScreen->techChoiceDialogCount(), 1);
    takeRecord();

    HVLabel* mind = open[0]->pictureLabel(20003);
    ASSERT_NE(mind, nullptr);
    QTest::mouseClick(mind, Qt::LeftButton);
    clickOK(*open[0]);
    settleDeletes();
    // The research list is the one of the human's holder card.
    const int listID = mController->getPlayer(1)->getHolderCard()->getElementID();
    const std::string record = takeRecord();
    EXPECT_NE(record.find("listItemSelected\t1\t" + std::to_string(listID) + "\t20003\n"), std::string::npos)
        << record;
    EXPECT_TRUE(openDialogs<VXTechChoiceDialog>().empty());
    EXPECT_EQ(mScreen->techChoiceDialogCount(), 0);
}

// Open tech choices cascade by 50 pixels; a closed one frees its place for
// the next, and the data source's close takes them all and the power play.
TEST_F(GameScreenPromptsTest, TechChoicesCascadeAndTheDataSourceClosesEveryChoice)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    emit source()->closeTechChoiceDialog();
    settleDeletes();
    ASSERT_EQ(mScreen->techChoiceDialogCount(), 0);

    const int home = homeSystem(1);
    const struct
    {
        const char* what;
        std::function<void()> open;
        int closeBefore;
        QPoint at;
    } steps[] = {
        {"first", [this] { emit source()->displayTurnTechChoice(12, {}, 1); }, -1, {310, 98}},
        {"second", [this] { emit source()->displayTurnTechChoice(12, {20002}, 2); }, -1, {360, 148}},
        {"third", [&] { emit source()->displayStarSystemTechChoice(home, {20003}); }, -1, {410, 198}},
        {"after the second closed", [this] { emit source()->displayTurnTechChoice(18, {}, 3); }, 1, {410, 198}},
    };
    std::vector<QPointer<VXTechChoiceDialog>> opened;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.closeBefore >= 0) {
            opened[step.closeBefore]->close();
            settleDeletes();
        }
        std::vector<VXTechChoiceDialog*> before = openDialogs<VXTechChoiceDialog>();
        step.open();
        std::vector<VXTechChoiceDialog*> after = openDialogs<VXTechChoiceDialog>();
        ASSERT_EQ(after.size(), before.size() + 1);
        VXTechChoiceDialog* added = after.back();
        EXPECT_EQ(added->pos(), onScreen(step.at.x(), step.at.y()));
        EXPECT_EQ(mScreen->techChoiceDialogCount(), static_cast<int>(after.size()));
        opened.push_back(added);
    }
    emit source()->displayPowerPlayOptions({});
    ASSERT_EQ(openDialogs<VXPowerPlayDialog>().size(), 1u);
    emit source()->closeTechChoiceDialog();
    settleDeletes();
    EXPECT_TRUE(openDialogs<VXTechChoiceDialog>().empty());
    EXPECT_TRUE(openDialogs<VXPowerPlayDialog>().empty());
    EXPECT_EQ(mScreen->techChoiceDialogCount(), 0);
}

// A tutorial that waits for another choice keeps the power play open and
// nothing reaches the match; the awaited choice goes through and closes it.
TEST_F(GameScreenPromptsTest, ATutorialRefusingThePowerPlayKeepsTheDialog)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    awaitListChoice(12);
    emit source()->displayPowerPlayOptions({3});
    std::vector<VXPowerPlayDialog*> open = openDialogs<VXPowerPlayDialog>();
    ASSERT_EQ(open.size(), 1u);
    QPointer<VXPowerPlayDialog> dialog = open[0];
    EXPECT_EQ(dialog->pictureLabel(1), nullptr) << "the match took the Assassin away";
    takeRecord();

    QTest::mouseClick(dialog->pictureLabel(11), Qt::LeftButton);
    clickOK(*dialog);
    settleDeletes();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(takeRecord().find("listItemSelected"), std::string::npos);

    QTest::mouseClick(dialog->pictureLabel(12), Qt::LeftButton);
    clickOK(*dialog);
    settleDeletes();
    EXPECT_TRUE(dialog.isNull());
    const std::string record = takeRecord();
    EXPECT_NE(record.find("listItemSelected\t1\t-1\t12"), std::string::npos) << record;
}

// A tutorial that waits for another tech keeps the research choice open and
// nothing reaches the match; the awaited tech goes through and closes it.
TEST_F(GameScreenPromptsTest, ATutorialRefusingTheTechChoiceKeepsTheDialog)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    awaitListChoice(20003);
    const std::vector<VXTechChoiceDialog*> open = openDialogs<VXTechChoiceDialog>();
    ASSERT_EQ(open.size(), 1u);
    QPointer<VXTechChoiceDialog> dialog = open[0];
    ASSERT_NE(dialog->pictureLabel(20002), nullptr);
    ASSERT_NE(dialog->pictureLabel(20003), nullptr);
    takeRecord();

    QTest::mouseClick(dialog->pictureLabel(20002), Qt::LeftButton);
    clickOK(*dialog);
    settleDeletes();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(takeRecord().find("listItemSelected"), std::string::npos);

    QTest::mouseClick(dialog->pictureLabel(20003), Qt::LeftButton);
    clickOK(*dialog);
    settleDeletes();
    EXPECT_TRUE(dialog.isNull());
    const int listID = mController->getPlayer(1)->getHolderCard()->getElementID();
    const std::string record = takeRecord();
    EXPECT_NE(record.find("listItemSelected\t1\t" + std::to_string(listID) + "\t20003\n"), std::string::npos)
        << record;
}

// The game menu's scenario history opens centred on the board with the
// match's popup chosen, and a "text:" link in it, held, shows its text as
// the popups' own links do; let go, the tip goes.
TEST_F(GameScreenPromptsTest, TheScenarioHistoryOpensCentredAndPassesItsLinks)
{
    // In the client's style, skin and bundled fonts, which lay the dialog
    // out and its popup's text.
    const auto engine = qScopeGuard([] { HVTextEngine::deleteInstance(); });
    ASSERT_TRUE(useBundledPicturesAndFaces(VEXHALL_BUNDLED_STORES));
    setDataDirectory(mData.path() + "/");
    VXStyle style;
    // The board goes before the style it was drawn in.
    const auto board = qScopeGuard([this] {
        delete mScreen.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    });
    openMatch();
    ASSERT_NE(source(), nullptr);
    const QString text = "Read <link target=\"text:What the fleet costs.\">this</link> first.";
    // The match's history: one popup in its first turn, its text under 3.
    ValueData& history = mController->getInfoBoxMessages();
    history.ensureIntValueMap();
    history.getValueAsIntValueMap().clear();
    auto popup = std::make_unique<ValueData>();
    popup->ensureIntValueMap();
    const ValueData popupText = stringValue(text.toStdString());
    popup->setIntValueMapEntry(3, &popupText);
    auto turn = std::make_unique<ValueData>();
    turn->ensureValueDataList();
    turn->getValueAsValueDataList().push_back(std::move(popup));
    history.getValueAsIntValueMap()[1] = std::move(turn);

    source()->handleDisplayScenarioHistory();
    const std::vector<VXPopupHistoryDialog*> open = openDialogs<VXPopupHistoryDialog>();
    ASSERT_EQ(open.size(), 1u);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(open[0]));
    const QSize size = open[0]->size();
    EXPECT_EQ(open[0]->pos(),
              onScreen((mScreen->width() - size.width()) / 2, (mScreen->height() - size.height()) / 2));
    auto* label = open[0]->findChild<HVLabel*>("textLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), text);
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    label->grab();
    ASSERT_EQ(label->linkAreas().size(), 1);
    const auto linkTips = [label] {
        QStringList texts;
        for (const HVTipManager::Tip* tip : HVTipManager::instance()->tipsOf(label))
            if (tip->rect != HVToolTip::wholeWidget())
                texts << tip->text;
        return texts;
    };
    const QPoint held = label->linkAreas()[0].rect.center();
    // Moved in the dialog's own window (the offscreen platform gives a move
    // of the pointer to the board's window beneath it), from the dialog's
    // corner: a move to where the pointer already is reaches no widget.
    QTest::mouseMove(open[0]->windowHandle(), QPoint(1, 1));
    QTest::mouseMove(open[0]->windowHandle(), label->mapTo(open[0], held));
    QTest::mousePress(label, Qt::LeftButton, {}, held);
    EXPECT_EQ(linkTips(), QStringList{"What the fleet costs."});
    QTest::mouseRelease(label, Qt::LeftButton, {}, held);
    EXPECT_TRUE(linkTips().isEmpty());
}

// The match's text dialogs open centred with their buttons, and each goes on
// its own id.
TEST_F(GameScreenPromptsTest, TextDialogsOpenAndCloseByTheirIDs)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    emit source()->displayTextDialog(3, "First", "100000170", {"OK"}, {"ok"});
    emit source()->displayTextDialog(4, "Second", "100000170", {}, {});
    std::vector<VXTextDialog*> open = openDialogs<VXTextDialog>();
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0]->dialogID(), 3);
    EXPECT_NE(open[0]->findChild<HVPushButton*>("leftbutton"), nullptr);
    EXPECT_EQ(open[1]->findChild<HVPushButton*>("leftbutton"), nullptr);
    // Centred at the size it asks for.
    const QSize size = open[1]->sizeHint();
    EXPECT_EQ(open[1]->pos(),
              onScreen((mScreen->width() - size.width()) / 2, (mScreen->height() - size.height()) / 2));
    emit source()->closeTextDialog(4);
    settleDeletes();
    open = openDialogs<VXTextDialog>();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->dialogID(), 3);
}

// The match's pick list (display action 119) opens centred on the board
// with a box for each option it offers and the number asked for.
TEST_F(GameScreenPromptsTest, ThePickListOfTheMatchOpensWithItsOptions)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    queueDesignPickList();
    settle();
    const std::vector<HVPickListDialog*> open = openDialogs<HVPickListDialog>();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->minPicks(), 1);
    QStringList boxes;
    for (const HVCheckBox* box : open[0]->findChildren<HVCheckBox*>())
        boxes << box->text();
    EXPECT_EQ(boxes, QStringList({"Android Scout", "Android Cruiser"}));
    const QSize size = open[0]->sizeHint();
    EXPECT_EQ(open[0]->pos(),
              onScreen((mScreen->width() - size.width()) / 2, (mScreen->height() - size.height()) / 2));
}

// Every dialog the match opens is a dialog window of its own, which the
// window manager keeps in front of the game's window: its transient parent
// is the window of the screen, also after that window was activated.
TEST_F(GameScreenPromptsTest, EveryDialogOfTheMatchStaysInFrontOfTheGamesWindow)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    const auto infoBox = [this] {
        auto* action = new DisplayAction(20070);
        action->addArg(mController->getGameID());
        action->addArg("Welcome");
        action->addArg("OK");
        action->addArg("");
        action->addArg(0);
        action->addArg("center");
        mController->queueDisplayAction(action);
    };
    const auto pickList = [this] { queueDesignPickList(); };
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"research", [] {}},
        {"power play", [this] { emit source()->displayPowerPlayOptions({3}); }},
        {"text", [this] { emit source()->displayTextDialog(3, "The match is over.", "100000170", {"OK"}, {"ok"}); }},
        {"info box", infoBox},
        {"pick list", pickList},
    };
    std::set<HVGenericDialog*> seen;
    for (const auto& [kind, open] : openers) {
        open();
        settle();
        mWindow->activateWindow();
        settle();
        HVGenericDialog* opened = nullptr;
        for (HVGenericDialog* dialog : mScreen->findChildren<HVGenericDialog*>())
            if (dialog->isVisible() && seen.insert(dialog).second)
                opened = dialog;
        ASSERT_NE(opened, nullptr) << kind;
        EXPECT_TRUE(opened->isWindow()) << kind;
        ASSERT_NE(opened->windowHandle(), nullptr) << kind;
        EXPECT_EQ(opened->windowHandle()->transientParent(), mWindow->windowHandle()) << kind;
        EXPECT_EQ(opened->windowHandle()->type(), Qt::Dialog) << kind;
    }
}

// A key pressed in a dialog of the match, a window of its own, is the
// dialog's: Space and "+" on its button leave the board's view as it is
// (the skinned button takes no key either: the dialog stays).
TEST_F(GameScreenPromptsTest, KeysPressedInADialogOfTheMatchAreTheDialogs)
{
    openMatch();
    VXGameDataSource* board = source();
    ASSERT_NE(board, nullptr);
    emit board->closeTechChoiceDialog();
    settleDeletes();
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_Plus);
    board->setScrollPosition(QPoint(40, 30), false);
    const double scale = board->getScaleFactor();
    ASSERT_NE(scale, 1.0);
    emit board->displayTextDialog(3, "The match is over.", "100000170", {"OK"}, {"ok"});
    settle();
    ASSERT_EQ(openDialogs<VXTextDialog>().size(), 1u);
    VXTextDialog* dialog = openDialogs<VXTextDialog>().front();
    auto* ok = dialog->findChild<HVPushButton*>("leftbutton");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->window(), mScreen->window()) << "the dialog is a window of its own";
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Plus);
    EXPECT_EQ(board->getScaleFactor(), scale);
    EXPECT_EQ(openDialogs<VXTextDialog>().size(), 1u);
    QTest::keyClick(ok, Qt::Key_Space);
    settle();
    EXPECT_EQ(board->getScaleFactor(), scale);
    EXPECT_EQ(board->getScrollPosition(), QPoint(40, 30));
    EXPECT_EQ(openDialogs<VXTextDialog>().size(), 1u);
    // On the board the same key puts the view back.
    clickOK(*dialog);
    settleDeletes();
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_Space);
    EXPECT_EQ(board->getScaleFactor(), 1.0);
}

// Escape pressed on the board while a dialog of the match stands in front
// of the game's window is that dialog's: no game menu opens behind it, and
// the dialog stays. Once the last such dialog is answered, Escape on the
// board opens the game menu; the menu in front then takes its own Escape,
// pressed on the board behind it or on one of its buttons: it closes and
// opens no second menu.
TEST_F(GameScreenPromptsTest, EscapeOpensNoGameMenuBehindADialogOfTheMatchAndClosesTheMenuInFront)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    const auto shownMenus = [this] {
        std::vector<QWidget*> shown;
        for (QWidget* menu : mScreen->findChildren<QWidget*>("menuDialog"))
            if (menu->isVisible())
                shown.push_back(menu);
        return shown;
    };
    const auto menuShown = [&] { return !shownMenus().empty(); };
    const auto pressEscape = [this] {
        mWindow->activateWindow();
        QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_Escape);
        settle();
    };
    ASSERT_EQ(openDialogs<VXTechChoiceDialog>().size(), 1u) << "the first turn's research";
    const std::vector<std::pair<const char*, std::function<void()>>> openers = {
        {"research", [] {}},
        {"power play", [this] { emit source()->displayPowerPlayOptions({3}); }},
        {"text", [this] { emit source()->displayTextDialog(3, "The match is over.", "100000170", {"OK"}, {"ok"}); }},
    };
    for (const auto& [kind, open] : openers) {
        SCOPED_TRACE(kind);
        open();
        settle();
        pressEscape();
        EXPECT_FALSE(menuShown());
    }
    EXPECT_EQ(openDialogs<VXTechChoiceDialog>().size(), 1u);
    EXPECT_EQ(openDialogs<VXPowerPlayDialog>().size(), 1u);
    ASSERT_EQ(openDialogs<VXTextDialog>().size(), 1u);

    emit source()->closeTechChoiceDialog();
    clickOK(*openDialogs<VXTextDialog>().front());
    settleDeletes();
    ASSERT_TRUE(openDialogs<HVGenericDialog>().empty());
    for (const bool onMenu : {false, true}) {
        SCOPED_TRACE(onMenu ? "on the menu's button" : "on the board");
        pressEscape();
        const std::vector<QWidget*> menus = shownMenus();
        ASSERT_EQ(menus.size(), 1u);
        QWidget* button = menus.front()->findChild<HVPushButton*>();
        ASSERT_NE(button, nullptr);
        QTest::keyClick(onMenu ? button : static_cast<QWidget*>(mScreen->getGameCanvas()), Qt::Key_Escape);
        settle();
        settleDeletes();
        EXPECT_TRUE(shownMenus().empty());
        EXPECT_TRUE(mScreen->findChildren<QWidget*>("menuDialog").empty()) << "a menu left behind";
    }
}
