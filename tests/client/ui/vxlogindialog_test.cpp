/*
 * Opens the login dialog over the shell's window and checks its texts, its focus order, and what a
 * login attempt sends and stores. The fixture listens to the commands ClientApplication sends and
 * keeps the login name of each challenge, so the length of that list is the number of logins
 * started. A server's reply is played by posting the login result action and pumping the event
 * loop. The account ID and the guest flag live in process-wide settings, so they are saved on
 * set-up and put back on tear-down.
 */
#include "shellfixture.h"

#include "client/ui/vxlogindialog.h"
#include "common/kernel/hveventloop.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvtextengine.h"
#include "common/account/accountregistry.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvnetconfigdialog.h"
#include "common/networking/login_command/logincommand_getchallenge.h"
#include "common/networking/loginservice.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/inkrect.h"

#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(VXLoginDialogNameTest, TheWindowsVersionValueNamesThePlatform)
{
    // The values pair up around the limits: 1 and 15 get the dos fallback, 17 and 240 the nt one,
    // while 241 and a missing value share the general name.
    const std::pair<std::optional<int>, const char*> cases[] = {
        {std::nullopt, "unknwon"}, {1, "win-unknown-dos"}, {2, "win95"},          {3, "win98"},
        {4, "winME"},              {15, "win-unknown-dos"}, {16, "winNT"},        {17, "win-unknown-nt"},
        {32, "win2000"},           {48, "winXP"},          {64, "win2003"},       {240, "win-unknown-nt"},
        {241, "unknwon"},
    };
    // A case without a value is reported as -1.
    for (const auto& [version, name] : cases)
        EXPECT_EQ(VXLoginDialog::osName(version), name) << version.value_or(-1);
}

class VXLoginDialogTest : public ShellTest
{
protected:
    void SetUp() override
    {
        // The base is set up first because the loop below is handed its mSink.
        ShellTest::SetUp();
        mFormerAccount = HVSettings::getAccountID();
        mFormerGuest = HVSettings::isGuest();
        // Starting as a guest gives both outcomes something to show: success must turn the flag
        // off, failure must leave it on.
        HVSettings::setGuest(true);
        mLoop = std::make_unique<HVEventLoop>(nullptr, "loop", mSink.get());
        // Commands of other classes fail the cast and are not recorded.
        ClientApplication::instance()->setCommandObserver([this](const NetworkCommand& command) {
            if (auto* challenge = dynamic_cast<const LoginCommand_GetChallenge*>(&command))
                mChallenges.push_back(challenge->getLoginName());
        });
    }
    void TearDown() override
    {
        // The loop was built on the base's mSink, so it goes before the base is torn down.
        mLoop.reset();
        ShellTest::TearDown();
        // Removes the login name and password a test has left in the singleton.
        delete LoginService::instance();
        HVSettings::setAccountID(mFormerAccount);
        HVSettings::setGuest(mFormerGuest);
    }

    // Returns a dialog owned by mWindow. It waits for activation because
    // QApplication::focusWidget() is only meaningful in the active window. The wait is an EXPECT
    // since a fatal assertion cannot be used in a function that returns a value.
    VXLoginDialog* openDialog()
    {
        auto* dialog = new VXLoginDialog(mWindow.get(), "loginDialog");
        dialog->buildFrame();
        dialog->show();
        dialog->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
        return dialog;
    }
    // Plays the server's reply. The pump runs the posted action before this returns, so the caller
    // can check the dialog at once.
    void answer(bool success, int code, int accountId)
    {
        ClientApplication::instance()->postAction(VXLoginDialog::kLoginResultAction, success, code, accountId);
        mLoop->pumpDisplayActions();
    }
    static void typeInto(HVLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    int mFormerAccount = 0;
    bool mFormerGuest = false;
    std::unique_ptr<HVEventLoop> mLoop;
    // One login name per challenge command, in sending order.
    std::vector<std::string> mChallenges;
};

// The welcome header is drawn centred, and on more lines than one where it
// is too narrow for a single line.
TEST_F(VXLoginDialogTest, TheHeaderIsCentredAndWrapsItsWords)
{
    startBundledFonts();
    ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
    VXLoginDialog* dialog = openDialog();
    auto* header = dialog->findChild<HVLabel*>("headerLabel");
    ASSERT_NE(header, nullptr);
    // Lit against the test's bare skin, where the text would be black on black.
    header->setTextColor(Qt::white);
    // Renders the label at the given size and returns the rectangle its text covers.
    auto inkOf = [header](const QSize& size) {
        header->resize(size);
        return inkAgainstCorner(header->grab().toImage());
    };
    const QRect wide = inkOf(QSize(400, 80));
    ASSERT_FALSE(wide.isEmpty());
    // The columns run from 0 to 399, so ink from 100 to 299 leaves 100 on the left and 399 - 299 =
    // 100 on the right. Two pixels of difference are allowed for rounding.
    EXPECT_NEAR(wide.left(), 400 - 1 - wide.right(), 2);
    // A label two thirds as wide as the single line cannot hold it: ink 240 wide gives a label of
    // 160. Ink more than one and a half times as high then proves a second line.
    const QRect narrow = inkOf(QSize(wide.width() * 2 / 3, 80));
    ASSERT_FALSE(narrow.isEmpty());
    EXPECT_GT(narrow.height(), wide.height() * 3 / 2);
    dialog->close();
    // The dialog is really deleted here, before the text engine it draws with is taken down.
    flushDeletes();
    HVTextEngine::deleteInstance();
}

TEST_F(VXLoginDialogTest, TheStoredUserNameFillsTheFieldAndSendsTheFocusOn)
{
    for (const QString& stored : {QString(), QString("Ann")}) {
        SCOPED_TRACE(stored.toStdString());
        // Written before the dialog opens, since the dialog takes its initial text and focus from
        // it.
        HVSettings::instance()->writeEntry(VXLoginDialog::kUserNameKey, stored);
        VXLoginDialog* dialog = openDialog();
        EXPECT_EQ(dialog->userNameEdit()->text(), stored);
        EXPECT_EQ(QApplication::focusWidget(), stored.isEmpty() ? dialog->userNameEdit() : dialog->passwordEdit());
        EXPECT_EQ(dialog->passwordEdit()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(dialog->userNameEdit()->maxLength(), 64);
        dialog->close();
        flushDeletes();
    }
}

TEST_F(VXLoginDialogTest, ReturnMovesOnThenStartsOneLoginForTwoPresses)
{
    // The general lobby of an earlier session goes when the login starts.
    QPointer<Lobby> general = new Lobby;
    // The QPointer turns null when the lobby is deleted, which is how the checks below see it go.
    general->setGroupID(1);
    LobbyService::instance()->addLobby(general);
    VXLoginDialog* dialog = openDialog();
    typeInto(dialog->userNameEdit(), "Ann");
    QTest::keyClick(dialog->userNameEdit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), dialog->passwordEdit());
    EXPECT_TRUE(mChallenges.empty());
    QTest::keyClicks(dialog->passwordEdit(), "s3cret");
    // Typing alone must leave the lobby in place; it goes with the second Return.
    EXPECT_FALSE(general.isNull());
    QTest::keyClick(dialog->passwordEdit(), Qt::Key_Return);
    EXPECT_TRUE(general.isNull());
    // This press arrives while the login is pending and must not send a second challenge.
    QTest::mouseClick(dialog->findChild<HVPushButton*>("loginButton"), Qt::LeftButton);

    EXPECT_EQ(mChallenges, std::vector<std::string>({"Ann"}));
    EXPECT_TRUE(dialog->isLoginPending());
    EXPECT_EQ(dialog->statusLabel()->text(), "Logging in...");
    EXPECT_EQ(LoginService::instance()->getLoginName(), "Ann");
    EXPECT_EQ(LoginService::instance()->getPassword(), "s3cret");
    EXPECT_EQ(LoginService::instance()->getPlatform(), "unknwon");
}

// Configuration opens the network settings over the login, modal, 400
// pixels wide, without the port option.
TEST_F(VXLoginDialogTest, TheConfigurationOpensTheNetworkSettingsWithoutThePort)
{
    VXLoginDialog* dialog = openDialog();
    // The settings dialog does not exist until the button asks for it.
    EXPECT_EQ(dialog->findChild<HVNetConfigDialog*>("netPrefs"), nullptr);
    QTest::mouseClick(dialog->findChild<HVPushButton*>("configurationButton"), Qt::LeftButton);
    auto* settings = dialog->findChild<HVNetConfigDialog*>("netPrefs");
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->showPortOption());
    EXPECT_TRUE(settings->isModal());
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(settings->width(), 400);
    settings->close();
}

TEST_F(VXLoginDialogTest, SuccessRecordsTheAccountButNeverThePassword)
{
    VXLoginDialog* dialog = openDialog();
    typeInto(dialog->userNameEdit(), "Ann");
    typeInto(dialog->passwordEdit(), "s3cret");
    dialog->loginPressed();
    // The main window's ping starts: it counts the seconds the service has
    // not answered the current account.
    AccountRegistry::instance()->findOrCreate(777);
    ClientApplication::instance()->setCurrentAccount(777);
    // The zero makes the next check exact: one ping, counted as kPingSeconds, follows from the
    // success.
    ASSERT_EQ(ClientApplication::instance()->getNoResponseSeconds(), 0);
    answer(true, 0, 777);
    EXPECT_EQ(ClientApplication::instance()->getNoResponseSeconds(), HVMainWindow::kPingSeconds);

    EXPECT_EQ(HVSettings::getAccountID(), 777);
    EXPECT_FALSE(HVSettings::isGuest());
    HVSettings* settings = HVSettings::instance();
    EXPECT_EQ(settings->readEntry(VXLoginDialog::kUserNameKey), "Ann");
    EXPECT_EQ(settings->readEntry(VXLoginDialog::kLastAccountKey), "777");
    // Searches the values under all keys, so the password would be found wherever it had been
    // written.
    for (const QString& key : settings->allKeys())
        EXPECT_FALSE(settings->value(key).toString().contains("s3cret")) << key.toStdString();
    EXPECT_EQ(dialog->statusLabel()->text(), "Entering main lobby...");
    // A login that succeeded stays pending: the lobby takes over.
    dialog->loginPressed();
    EXPECT_EQ(mChallenges.size(), 1u);
}

TEST_F(VXLoginDialogTest, FailureSelectsThePasswordShowsTheServerTextAndAllowsAnotherTry)
{
    VXLoginDialog* dialog = openDialog();
    typeInto(dialog->userNameEdit(), "Ann");
    typeInto(dialog->passwordEdit(), "wrong");
    dialog->loginPressed();
    // The same code 3 goes to serverErrorText() below, so the box is compared with the window's
    // own wording.
    answer(false, 3, 0);

    EXPECT_FALSE(dialog->isLoginPending());
    // With the text selected, the next key typed replaces the wrong password.
    EXPECT_EQ(dialog->passwordEdit()->selectedText(), "wrong");
    EXPECT_TRUE(dialog->statusLabel()->text().isEmpty());
    auto* box = dialog->findChild<QMessageBox*>("loginFailure");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), "Login Failure");
    EXPECT_EQ(box->text(), mWindow->serverErrorText(3));
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(HVSettings::getAccountID(), mFormerAccount);
    EXPECT_TRUE(HVSettings::isGuest());
    box->close();

    // The failure ended the pending state, so this press sends a second challenge, unlike the one
    // after a success.
    dialog->loginPressed();
    EXPECT_EQ(mChallenges.size(), 2u);
}

} // namespace
