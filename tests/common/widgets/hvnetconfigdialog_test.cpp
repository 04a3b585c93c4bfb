/*
 * Drives the network preferences dialog with simulated clicks and keystrokes and checks what it
 * shows, stores and passes on. A test opens the dialog through the fixture, may edit its fields,
 * and presses "rightbutton" to save or "leftbutton" to cancel. The outcome is read back from
 * HVNetworkSettings, from the SecretStore for the password, and from NetworkService. That service
 * is shared by the whole process, so the fixture sets defaults before each test and resets and
 * releases it afterwards.
 */
#include "common/kernel/hvnetworksettings.h"
#include "common/networking/networkservice.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvnetconfigdialog.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvpushbutton.h"
#include "platform/secretstore.h"
#include "testsupport/networkdefaults.h"
#include "widgetfixture.h"

#include <QFile>
#include <QPointer>

namespace {

class NetConfigDialogTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        setTestNetworkDefaults();
    }
    void TearDown() override
    {
        // A dialog that was saved or cancelled has already destroyed itself, which leaves the
        // QPointer null, and deleting null does nothing. Only a test that leaves its dialog open
        // has something deleted here.
        delete mDialog.data();
        // Goes back to no proxy, SOCKS 5 and port 1080 with empty host, user and password, so that
        // a proxy saved by one test does not reach the next.
        NetworkService::instance()->setProxy(false, 5, "", 1080, "", "");
        NetworkService::release();
        WidgetTest::TearDown();
    }

    // Built and shown as the login form or the main window shows it.
    HVNetConfigDialog& open(bool showPortOption)
    {
        // The dialog has no parent to delete it, and a second call overwrites the pointer. The
        // former dialog must therefore be closed before another is opened.
        mDialog = new HVNetConfigDialog(nullptr, "netPrefs");
        mDialog->setShowPortOption(showPortOption);
        mDialog->buildFrame();
        mDialog->buildContents();
        mDialog->show();
        // An ASSERT macro returns without a value and would not compile in a function that returns
        // a reference, so this can only be an EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(mDialog.data()));
        return *mDialog;
    }

    // The ASSERT leaves only this helper: when the button is missing the failure is recorded, but
    // the calling test carries on.
    void click(const char* buttonName)
    {
        auto* button = mDialog->findChild<HVPushButton*>(buttonName);
        ASSERT_NE(button, nullptr) << buttonName;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
        // Deletion by deleteLater waits for an event loop, and none runs here. Sending the
        // DeferredDelete events by hand lets a test check mDialog.isNull() right after the click.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Picks the drop-down's row with a click on its popup.
    static void choose(HVDropDownButton* dropDown, int menuId)
    {
        HVPopupMenu* menu = dropDown->buildPopup();
        menu->popup(QPoint(150, 150));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu->itemWidget(menuId), Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Clears the field first, because typed keys would otherwise be added to the text already
    // there. With an empty text the field is left blank.
    static void retype(QLineEdit* edit, const QString& text)
    {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }

    QByteArray settingsFile()
    {
        // Pending changes are written out first, so the raw bytes read below include the latest
        // save.
        mSettings.settings().sync();
        QFile file(mSettings.settings().fileName());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QPointer<HVNetConfigDialog> mDialog;
};

TEST_F(NetConfigDialogTest, AFreshInstallationShowsNoProxySocksFivePort1080AndAnEmptyMaskedPassword)
{
    HVNetConfigDialog& dialog = open(true);
    EXPECT_EQ(dialog.dialogTitle(), "Network Prefs");
    EXPECT_EQ(dialog.minimumHeight(), 450);
    ASSERT_NE(dialog.portCheckBox(), nullptr);
    EXPECT_FALSE(dialog.portCheckBox()->isChecked());
    auto* portText = dialog.findChild<HVLabel*>("portTextLabel");
    ASSERT_NE(portText, nullptr);
    EXPECT_TRUE(portText->text().contains("port 3984 by default"));
    EXPECT_EQ(dialog.findChild<HVLabel*>("port80Label")->text(), "<b>Use Port 80</b>");
    EXPECT_TRUE(dialog.findChild<HVLabel*>("socksTextLabel")->text().startsWith("You may also use"));
    EXPECT_FALSE(dialog.socksCheckBox()->isChecked());
    EXPECT_EQ(dialog.socksVersionDrop()->selectedValue(), 5);
    EXPECT_EQ(dialog.socksVersionDrop()->text(), "SOCKS v5");
    EXPECT_EQ(dialog.proxyHostEdit()->text(), "");
    EXPECT_EQ(dialog.proxyUserEdit()->text(), "");
    EXPECT_EQ(dialog.proxyPortEdit()->text(), "1080");
    EXPECT_EQ(dialog.proxyPassEdit()->text(), "");
    EXPECT_EQ(dialog.proxyHostEdit()->maxLength(), 255);
    EXPECT_EQ(dialog.proxyUserEdit()->maxLength(), 64);
    EXPECT_EQ(dialog.proxyPortEdit()->maxLength(), 7);
    EXPECT_EQ(dialog.proxyPassEdit()->maxLength(), 64);
}

TEST_F(NetConfigDialogTest, TheLoginFormsDialogHasNoPort80RowAndSavesPort80AsFalse)
{
    // Starts from a stored true, so the false found at the end must come from the save.
    mSettings.settings().writeEntry(HVNetworkSettings::key(HVNetworkSettings::kPort80Key), true);
    HVNetConfigDialog& dialog = open(false);
    EXPECT_EQ(dialog.minimumHeight(), 300);
    EXPECT_EQ(dialog.portCheckBox(), nullptr);
    EXPECT_EQ(dialog.findChild<HVLabel*>("portTextLabel"), nullptr);
    EXPECT_EQ(dialog.findChild<HVLabel*>("port80Label"), nullptr);
    EXPECT_TRUE(dialog.findChild<HVLabel*>("socksTextLabel")->text().startsWith("You may use"));
    click("rightbutton");
    EXPECT_TRUE(mDialog.isNull()) << "saving closes the dialog";
    // The fallback is true, so a missing entry would fail as well: only a stored false passes.
    EXPECT_FALSE(mSettings.settings().readBoolEntry(HVNetworkSettings::key(HVNetworkSettings::kPort80Key), true));
}

TEST_F(NetConfigDialogTest, SaveStoresEveryEntryAndHandsThePortAndTheProxyToTheNetworkService)
{
    HVNetConfigDialog& dialog = open(true);
    QTest::mouseClick(dialog.socksCheckBox(), Qt::LeftButton, {}, QPoint(5, 5));
    choose(dialog.socksVersionDrop(), 4);
    EXPECT_EQ(dialog.socksVersionDrop()->text(), "SOCKS v4");
    retype(dialog.proxyHostEdit(), "proxy.example");
    retype(dialog.proxyUserEdit(), "someone");
    retype(dialog.proxyPortEdit(), "1081");
    retype(dialog.proxyPassEdit(), "open-sesame");
    click("rightbutton");
    ASSERT_TRUE(mDialog.isNull());

    const HVNetworkSettings stored = HVNetworkSettings::read();
    EXPECT_FALSE(stored.mPort80);
    EXPECT_TRUE(stored.mUseSocks);
    EXPECT_EQ(stored.mSocksVersion, 4);
    EXPECT_EQ(stored.mProxyHost, "proxy.example");
    EXPECT_EQ(stored.mProxyUser, "someone");
    EXPECT_EQ(stored.mProxyPort, 1081);
    // The password is looked up in the secret store, and the settings file must not contain it as
    // readable text.
    EXPECT_EQ(SecretStore::forSettings(mSettings.settings()).find("/netconfig/proxypass"), "open-sesame");
    EXPECT_FALSE(settingsFile().contains("open-sesame"));

    // Saving takes effect at once: the running service already reports the new proxy. Port 80 was
    // left unchecked, so the server port is 3984.
    EXPECT_TRUE(NetworkService::isUsingSocks());
    EXPECT_EQ(NetworkService::getSocksVersion(), 4);
    EXPECT_EQ(NetworkService::getProxyHost(), "proxy.example");
    EXPECT_EQ(NetworkService::getProxyPort(), 1081);
    EXPECT_EQ(NetworkService::getProxyUser(), "someone");
    EXPECT_EQ(NetworkService::getProxyPassword(), "open-sesame");
    EXPECT_EQ(NetworkService::instance()->getServerPort(), 3984);
}

TEST_F(NetConfigDialogTest, ACheckedPort80IsStoredAndPutsTheServiceOnPort80)
{
    HVNetConfigDialog& dialog = open(true);
    QTest::mouseClick(dialog.portCheckBox(), Qt::LeftButton, {}, QPoint(5, 5));
    click("rightbutton");
    ASSERT_TRUE(mDialog.isNull());
    EXPECT_TRUE(HVNetworkSettings::read().mPort80);
    EXPECT_EQ(NetworkService::instance()->getServerPort(), 80);
}

TEST_F(NetConfigDialogTest, APortFieldThatIsNoNumberIsSavedAsZero)
{
    // The whole text must be a number: "12ab" is stored as 0, not as 12, and an empty field also
    // gives 0.
    const struct
    {
        const char* typed;
        int stored;
    } cases[] = {{"8080", 8080}, {"abc", 0}, {"", 0}, {"12ab", 0}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        retype(open(true).proxyPortEdit(), each.typed);
        click("rightbutton");
        EXPECT_EQ(HVNetworkSettings::read().mProxyPort, each.stored);
    }
}

TEST_F(NetConfigDialogTest, ThePasswordIsShownMaskedAndCancelWritesNothing)
{
    // Stored before the dialog is built, so that the field has a password to show and the cancel
    // has an old value to preserve.
    ASSERT_TRUE(SecretStore::forSettings(mSettings.settings()).store("/netconfig/proxypass", "hidden"));
    HVNetConfigDialog& dialog = open(true);
    HVLineEdit* password = dialog.proxyPassEdit();
    EXPECT_EQ(password->text(), "hidden");
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // One mask character stands for each letter, so "hidden" shows six.
    EXPECT_EQ(password->displayText().size(), 6);
    EXPECT_FALSE(password->displayText().contains("hidden"));

    // The edits touch the settings (port 80 and host) as well as the secret store (password), so
    // the checks after the cancel cover both places.
    QTest::mouseClick(dialog.portCheckBox(), Qt::LeftButton, {}, QPoint(5, 5));
    retype(password, "changed");
    retype(dialog.proxyHostEdit(), "elsewhere.example");
    click("leftbutton");
    EXPECT_TRUE(mDialog.isNull());
    EXPECT_EQ(SecretStore::forSettings(mSettings.settings()).find("/netconfig/proxypass"), "hidden");
    const HVNetworkSettings stored = HVNetworkSettings::read();
    EXPECT_FALSE(stored.mPort80);
    EXPECT_EQ(stored.mProxyHost, "");
    EXPECT_FALSE(NetworkService::isUsingSocks());
}

} // namespace
