/*
 * Checks the player titles, the user profile dialog and the dialogs the game's main window makes.
 * A profile test names an account in the registry, delivers action 75 with that account and a
 * PropertySet, and then finds the dialog's widgets by object name under the window. The labels
 * hold markup, so typed names are expected escaped there, and one test parses the markup with the
 * text engine's chunk list to get back what a reader sees. The factory tests take ownership of
 * most results in a unique_ptr and compare class and object name.
 */
#include "shellfixture.h"

#include "client/kernel/vxdeckprinter.h"
#include "client/ui/vxcreategamedialog.h"
#include "client/ui/vxcreatepracticegamedialog.h"
#include "client/ui/vxjoingamedialog.h"
#include "client/ui/vxjointournamentdialog.h"
#include "client/ui/vxmainwindow.h"
#include "client/ui/vxmatchdialog.h"
#include "client/widgets/vxdeliverywindow.h"
#include "client/widgets/vxnavtabbar.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvtextchunk.h"
#include "common/kernel/hvtextchunklist.h"
#include "common/kernel/hvtextengine.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/propertyset.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvtextedit.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/screenshot.h"
#include "testsupport/values.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(VXMainWindowTitleTest, RankFollowsTheRatingAndTitleTheDiplomaticScore)
{
    struct Case
    {
        int rating;
        int score;
        // A QString, because one title needs a character outside ASCII.
        QString expected;
    };
    // The pairs sit on the limits. A rating of 1549 is still Ensign, 1550 is Lieutenant and 1600
    // the next rank; a score of 24 gives no title, 25 and 55 give Courier, and 56 gives Emissary.
    // The top steps are 2250 and 10736. Values beyond either end, down to the smallest and up to
    // the largest int, stay at the first or last entry.
    const Case cases[] = {
        {1500, 0, "Ensign Ann"},
        {-300, 24, "Ensign Ann"},
        {1549, 25, "Ensign Ann the Courier"},
        {1550, 55, "Lieutenant Ann the Courier"},
        {1600, 56, "Lt Commander Ann the Emissary"},
        {1500, 95, QString("Ensign Ann the Attach") + QChar(0xe9)},
        {2249, 10735, "Supreme Leader Ann the Galactic Vice-Overlord"},
        {2250, 10736, "Galactic Defender Ann the Galactic Overlord"},
        {90000, 500000, "Galactic Defender Ann the Galactic Overlord"},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), "Ensign Ann"},
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), "Galactic Defender Ann the Galactic Overlord"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(VXMainWindow::composePlayerTitle("Ann", test.rating, test.score), test.expected)
            << test.rating << " " << test.score;
}

// The characters the text engine writes of the markup: the texts between
// its tags, with its two entities read.
QString engineWrittenText(const QString& markup)
{
    HVTextChunkList list;
    list.setText(markup);
    list.setFontId(1);
    // The area is far larger than the test's texts, so that they are not broken to fit a width.
    list.parse(QRect(0, 0, 4000, 4000), 0);
    QString written;
    // The chunks carry text without tags, so joining them in order gives the plain text.
    for (const auto& chunk : list.chunks())
        written += chunk->text();
    return written;
}

class VXUserInfoTest : public ShellTest
{
protected:
    void showProfile(int accountId, const PropertySet& profile)
    {
        // The receiver expects the account first and the properties second.
        DisplayAction action(75);
        action.addArg(accountId);
        action.addArg(profile);
        deliver(action);
    }
};

TEST_F(VXUserInfoTest, TheProfileHeadsWithTheDecoratedEscapedName)
{
    AccountRegistry::instance()->findOrCreate(20)->setName("Ann <i>");
    PropertySet profile;
    // This one value is used twice: as the Overall row and for the rank, where 1650 gives
    // Commander. The 144 below gives the title Delegate.
    profile.setProperty(4040, integerValue(1650));
    profile.setProperty(4120, integerValue(144));
    profile.setProperty(4036, stringValue("ann@<mail>"));
    // A text under a rating's key must not stop the dialog; the rows below show 0 for everything
    // but Overall.
    profile.setProperty(4041, stringValue("not a rating"));
    showProfile(20, profile);

    auto* info = mWindow->findChild<HVLabel*>("infoLabel");
    ASSERT_NE(info, nullptr);
    // The tags around the headings are real markup, while the brackets from the name and the
    // address are escaped.
    EXPECT_EQ(info->text(),
              "<b>User:</b> Commander Ann &lt;i&gt; the Delegate\n\n<b>Email:</b> ann@&lt;mail&gt;\n\n");
    EXPECT_EQ(info->parentWidget()->width(), VXMainWindow::kProfileWidth);
    auto* ratings = mWindow->findChild<HVListView*>("ratings");
    ASSERT_NE(ratings, nullptr);
    QStringList rows;
    for (int row = 0; row < ratings->topLevelItemCount(); ++row)
        rows.append(ratings->topLevelItem(row)->text(0) + " " + ratings->topLevelItem(row)->text(1));
    EXPECT_EQ(rows, QStringList({"Overall 1650", "Constructed 0", "Sealed 0", "Multiplayer 0"}));
    // The profile has no personal message, so no view is made for it.
    EXPECT_EQ(mWindow->findChild<HVTextEdit*>("personalMessage"), nullptr);
}

// Under the game's style the profile is written by the text engine, which
// shows a name's and a real name's "&", quotes and brackets as typed.
TEST_F(VXUserInfoTest, TheTextEngineWritesTheProfileAsTyped)
{
    startBundledFonts();
    ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
    // Holds the characters that markup treats specially, including something that looks like a
    // real tag.
    const std::string typed = "Kim & \"Co\" <b>";
    AccountRegistry::instance()->findOrCreate(24)->setName(typed);
    PropertySet profile;
    profile.setProperty(4035, stringValue(typed));
    showProfile(24, profile);

    auto* info = mWindow->findChild<HVLabel*>("infoLabel");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->useTextEngine());
    // The label's own bold tags are gone, but the typed "<b>" is still there, because it was
    // escaped when the label's text was put together.
    EXPECT_EQ(engineWrittenText(info->text()),
              "User: Ensign Kim & \"Co\" <b>\n\nReal Name: Kim & \"Co\" <b>\n\n");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(info->window()));
    EXPECT_TRUE(saveScreenshot(info->grab().toImage(), "user_info_typed_name"));
    // The dialog is closed and deleted before the engine that draws its label is removed.
    info->window()->close();
    flushDeletes();
    HVTextEngine::deleteInstance();
}

// The personal message's view is read-only, 100 pixels high, and shows the
// dialog's background behind its text instead of a base colour of its own.
TEST_F(VXUserInfoTest, ThePersonalMessageStandsOnTheDialogsBackground)
{
    AccountRegistry::instance()->findOrCreate(23)->setName("Di");
    PropertySet profile;
    profile.setProperty(4038, stringValue("Hi"));
    showProfile(23, profile);
    auto* message = mWindow->findChild<HVTextEdit*>("personalMessage");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->toPlainText(), "Hi");
    EXPECT_TRUE(message->isReadOnly());
    EXPECT_EQ(message->height(), 100);
    QWidget* dialog = message->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // A point of the view below its one line of text, shown and then with
    // the view hidden.
    const QPoint below = message->viewport()->mapTo(dialog, message->viewport()->rect().bottomRight() - QPoint(4, 4));
    const QImage shown = dialog->grab().toImage();
    EXPECT_TRUE(saveScreenshot(shown, "user_info_personal_message"));
    message->hide();
    const QImage behind = dialog->grab().toImage();
    // Equal colours mean the view painted nothing of its own at that point; a base colour would
    // differ from the dialog's background.
    EXPECT_EQ(QColor(shown.pixel(below)), QColor(behind.pixel(below)));
}

TEST_F(VXUserInfoTest, AnEmptyProfileShowsTheEnsignAndFourZeroRatings)
{
    AccountRegistry::instance()->findOrCreate(21)->setName("Bo");
    showProfile(21, PropertySet());
    auto* info = mWindow->findChild<HVLabel*>("infoLabel");
    ASSERT_NE(info, nullptr);
    // With no further entries the text ends in three line breaks, where a profile with an email or
    // a real name ends in two.
    EXPECT_EQ(info->text(), "<b>User:</b> Ensign Bo\n\n\n");
    auto* ratings = mWindow->findChild<HVListView*>("ratings");
    ASSERT_NE(ratings, nullptr);
    // Fatal, because the loop uses each of the four items without a null check.
    ASSERT_EQ(ratings->topLevelItemCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(ratings->topLevelItem(row)->text(1), "0") << row;
}

// The dialog's texts are the game window's, the ratings' heads included.
TEST_F(VXUserInfoTest, TheTextsAreTheGameWindows)
{
    AccountRegistry::instance()->findOrCreate(22)->setName("Cy");
    // Installed before the profile is shown, as the dialog's texts are translated while it is
    // built.
    ContextTranslator translator;
    showProfile(22, PropertySet());
    auto* info = mWindow->findChild<HVLabel*>("infoLabel");
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->text().startsWith("<b>VXMainWindow|User:</b>")) << info->text().toStdString();
    auto* ratings = mWindow->findChild<HVListView*>("ratings");
    ASSERT_NE(ratings, nullptr);
    ASSERT_GT(ratings->topLevelItemCount(), 0);
    EXPECT_EQ(ratings->topLevelItem(0)->text(0), "VXMainWindow|Overall");
}

using VXDialogFactoryTest = ShellTest;

TEST_F(VXDialogFactoryTest, TheWindowMakesTheGamesDialogs)
{
    // The dialog is also a child of the window. The unique_ptr deletes it first, and Qt then takes
    // it off the parent's list, so it is not deleted twice.
    std::unique_ptr<HVCreateGameDialog> create(mWindow->createCreateGameDialog(mWindow.get(), "createGameDialog"));
    EXPECT_NE(qobject_cast<VXCreateGameDialog*>(create.get()), nullptr);
    EXPECT_EQ(create->objectName(), "createGameDialog");
    std::unique_ptr<VXCreatePracticeGameDialog> practice(
        mWindow->createPracticeGameDialog(mWindow.get(), "createPracticeGameDialog"));
    EXPECT_EQ(practice->objectName(), "createPracticeGameDialog");
    std::unique_ptr<HVMatchDialog> match(mWindow->createMatchDialog(60));
    EXPECT_NE(qobject_cast<VXMatchDialog*>(match.get()), nullptr);
    EXPECT_EQ(match->objectName(), "matchDialog");
    EXPECT_EQ(match->parentWidget(), mWindow.get());

    // The tab bar and the printer are made for a screen, not for the window, so one has to exist
    // first.
    WatchedScreen* screen = showWatchedScreen();
    std::unique_ptr<HVNavTabBar> tabs(mWindow->createNavTabBar(screen));
    EXPECT_NE(qobject_cast<VXNavTabBar*>(tabs.get()), nullptr);
    EXPECT_EQ(tabs->objectName(), "navTabBar");
    std::unique_ptr<HVDeckPrinter> printer(mWindow->createDeckPrinter(screen));
    EXPECT_NE(qobject_cast<VXDeckPrinter*>(printer.get()), nullptr);
    EXPECT_EQ(printer->objectName(), "deckPrinter");
    EXPECT_EQ(printer->parent(), screen);
    // The window keeps this one itself and hands it out through deliveryWindow(), so there is no
    // unique_ptr here.
    mWindow->showDeliveryWindow();
    EXPECT_NE(qobject_cast<VXDeliveryWindow*>(mWindow->deliveryWindow()), nullptr);
    EXPECT_EQ(mWindow->deliveryWindow()->objectName(), "deliveryWindow");
}

// A tournament queue gets the tournament dialog, any other group the game
// one; a guest or the guest lobby gets none, but an error box, and the
// screen stays.
TEST_F(VXDialogFactoryTest, TheJoinDialogFollowsTheLobbyTypeAndAGuestGetsNone)
{
    const bool formerGuest = HVSettings::isGuest();
    auto queue = std::make_unique<Lobby>();
    queue->setGroupID(50);
    // The type is what sets group 50 apart. Group 51 is not in the service at all and must still
    // get the game dialog.
    queue->setLobbyType(Lobby::kTournamentKindType);
    LobbyService::instance()->addLobby(queue.get());
    WatchedScreen* screen = showWatchedScreen();
    const struct {
        const char* name;
        bool guest;
        int group;
        // Null means that no dialog may be made and an error box is expected.
        const char* dialogClass;
    } cases[] = {
        {"tournament queue", false, 50, "VXJoinTournamentDialog"},
        {"unknown group", false, 51, "VXJoinGameDialog"},
        {"guest lobby", false, VXMainWindow::kGuestLobby, nullptr},
        {"guest", true, 51, nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        HVSettings::setGuest(each.guest);
        std::unique_ptr<HVCreateGameDialog> dialog(mWindow->createJoinDialog(screen, "joinGameDialog", each.group));
        // The flag is put back right after the call, so that a failing assertion further down
        // cannot leave it changed for other tests.
        HVSettings::setGuest(formerGuest);
        if (each.dialogClass) {
            ASSERT_NE(dialog, nullptr);
            EXPECT_STREQ(dialog->metaObject()->className(), each.dialogClass);
            continue;
        }
        EXPECT_EQ(dialog, nullptr);
        EXPECT_EQ(mWindow->currentScreen(), screen);
        // Set when a visible box carries the message in one of its labels.
        bool told = false;
        for (HVGenericDialog* box : mWindow->findChildren<HVGenericDialog*>()) {
            for (const HVLabel* label : box->findChildren<HVLabel*>())
                told = told || (box->isVisible() && label->text().contains("Join Guest Game not implemented yet."));
            // Closed and then flushed below, so that the next refused case has to show a box of
            // its own.
            box->close();
        }
        EXPECT_TRUE(told);
        flushDeletes();
    }
}

} // namespace
