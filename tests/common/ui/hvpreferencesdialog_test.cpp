/*
 * Drives the preferences dialog through simulated clicks and keys and checks what it shows, stores
 * and sends. PreferencesDialogTest supplies solid-colour pictures, an event sink of its own and an
 * observer that clones outgoing commands; BuddyPageTest adds named accounts and lobby lists. A
 * typical test fills the account and the settings first, calls open(), raises a page with
 * clickTab(), works the controls and presses a button through clickButton(). The results are then
 * read from the settings, from mSent or from a snapshot() of the controls. The account, the
 * settings and the sink must be ready before open(), because the dialog loads its values while it
 * is opened.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/propertyset.h"
#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvsettingsobserver.h"
#include "common/kernel/hvstyle.h"
#include "common/networking/account_command/accountcommand_setpreferences.h"
#include "common/networking/lobby_command/lobbycommand_addignorebyname.h"
#include "common/networking/lobby_command/lobbycommand_removebuddies.h"
#include "common/networking/lobby_command/lobbycommand_removeignore.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvpreferencesdialog.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvavatarlabel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvlistview.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvradiobutton.h"
#include "common/widgets/hvroundedframebox.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvuserlistviewitem.h"
#include "dialogfixture.h"
#include "testsupport/messagecapture.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/testmainwindow.h"
#include "testsupport/values.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QPointer>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTextEdit>

#include <memory>
#include <vector>

namespace {

// The pictures are solid, so one sampled pixel tells which of them was painted: the middle of a
// greyed box must be kGray, the corner of the token label kStar or kMoon.
const QColor kGray(128, 128, 128), kRadioOn(0, 255, 128), kRadioOff(128, 0, 255), kStar(250, 250, 0),
    kMoon(0, 250, 250);

// A game's dialog with avatars, tokens and the four switches it chooses.
class ChoicesDialog : public HVPreferencesDialog
{
public:
    // One flag drives the four switches together. They account for five registered entries, since
    // the crossweave switch covers both matches and chat.
    ChoicesDialog(bool switches) : HVPreferencesDialog(nullptr, "prefDialog"), mSwitches(switches) {}

protected:
    // The order matters: avatarIndex() and tokenIndex() count positions in these lists, so "beta"
    // is avatar 1 and "moon" is token 1.
    QStringList avatarNames() const override { return {"alpha", "beta", "gamma"}; }
    QStringList tokenNames() const override { return {"star", "moon"}; }
    // Maps "star" to "token_star", one of the pictures the fixture's SetUp registers.
    QString tokenPixmapName(const QString& tokenName) const override { return "token_" + tokenName; }
    bool hasLanguageChoice() const override { return mSwitches; }
    bool hasCrossweaveChoices() const override { return mSwitches; }
    bool hasCardSizeChoice() const override { return mSwitches; }
    bool hasToolTipDetailChoice() const override { return mSwitches; }

private:
    bool mSwitches;
};

// The display-action types a filter on the sink sees, installed for its
// lifetime.
class ActionRecorder : public QObject
{
public:
    // Qt asks the filter installed last first. A recorder created before the dialog therefore sees
    // just the actions that the dialog's own filter lets through.
    explicit ActionRecorder(QObject& sink) { sink.installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type check makes the static_cast valid. The number alone is kept, because the event
        // lives on the stack of deliver() and is gone after the call.
        if (event->type() == HVDisplayActionEvent::kType)
            types.push_back(static_cast<HVDisplayActionEvent*>(event)->displayAction()->getType());
        // Returning false passes the event on, so the recorder does not change what deliver()
        // reports.
        return false;
    }

    std::vector<int> types;
};

// A game's dialog with a page of its own instead of the buddy page: its
// own two-button group, a three-button group with its own default, a drop-
// down and a check box that the registries do not know.
class GamePagesDialog : public HVPreferencesDialog
{
public:
    using HVPreferencesDialog::HVPreferencesDialog;

    // Adds a default for the one name the base cannot know and leaves other names to the base,
    // which is how "flavorPane" still gets the platform's default.
    int defaultFor(const QString& name) const override
    {
        return name == QLatin1String("boardSpeed") ? 2 : HVPreferencesDialog::defaultFor(name);
    }

protected:
    // Replaces the base's set of pages. With no account page and no buddy page made, buddyList()
    // stays null and privacyGroups() stays empty.
    void createPages() override
    {
        // Tabs are added in the order of the page ids passed below, so Display is page 0 and Board
        // page 1, and clickTab(1) raises the board page.
        containerBG()->addTab("Display");
        containerBG()->addTab("Board");
        createDisplayPage(0);
        createBoardPage(1);
    }

private:
    void createBoardPage(int pageId)
    {
        QWidget* page = makePage();
        auto* layout = new QVBoxLayout(page);
        QButtonGroup* flavor = makeGroup(page, "flavorGroup");
        layout->addWidget(makeRadioButton(page, flavor, "flavorOn", "On", 0, false));
        layout->addWidget(makeRadioButton(page, flavor, "flavorOff", "Off", 1, true));
        // Entering a control in mLocalPrefs is what makes the dialog load and store it. The key
        // also names the settings entry: "flavorPane" ends up in "/prefs/flavorPane".
        mLocalPrefs.insert("flavorPane", flavor);
        QButtonGroup* speed = makeGroup(page, "speedGroup");
        // Three ids instead of two: such a group stores the checked id itself, whereas a
        // two-button group stores on or off. After loading, id 2 is checked because defaultFor()
        // says so, although id 0 is singled out here.
        for (int id = 0; id < 3; ++id)
            layout->addWidget(makeRadioButton(page, speed, "speed", QString::number(id), id, id == 0));
        mLocalPrefs.insert("boardSpeed", speed);
        auto* zoom = new HVDropDownButton(page, "zoomDropDown");
        zoom->insertItem("Near", 1);
        zoom->insertItem("Far", 2);
        // A drop-down under a key the dialog has no rule for. It is reported on loading and on
        // storing, and no "/prefs/zoom" entry is written.
        mLocalPrefs.insert("zoom", zoom);
        // A control class the dialog does not handle. It has no object name, which is why the
        // expected message ends right after "on widget: ".
        mLocalPrefs.insert("grid", new QCheckBox(page));
        containerBG()->addWidgetToStack(page, pageId);
    }
};

// Shared fixture. open() sets mDialog, and the click and lookup helpers work on that dialog, so
// they need an open() first, or mDialog set by hand as the main window test does.
class PreferencesDialogTest : public DialogTest
{
protected:
    // Differs from the ids used for buddies and ignored accounts, so a command carrying the wrong
    // account id shows up.
    static constexpr int kOwnId = 21;

    void SetUp() override
    {
        DialogTest::SetUp();
        std::map<std::string, SolidPicture> general = {
            {"radiobutton_on", {{10, 10}, kRadioOn}},
            {"radiobutton_off", {{10, 10}, kRadioOff}},
            {"token_star", {{12, 12}, kStar}},
            {"token_moon", {{12, 12}, kMoon}},
        };
        // The nine pieces of the grey overlay share one colour, so the sampled pixel does not
        // depend on which piece covers it.
        for (const char* piece : {"ul", "ur", "ll", "lr", "top", "bottom", "left", "right", "fill"})
            general[std::string("grayprefsoverlay_") + piece] = {{3, 3}, kGray};
        addPictures(general);
        setTestNetworkDefaults();
        // The global sink is swapped for the fixture's own before a dialog exists, so the dialog's
        // filter lands on mSink, where ActionRecorder and deliver() meet it. The former sink is
        // kept for TearDown.
        mFormerSink = sEventSink;
        sEventSink = &mSink;
        // The observer only borrows the command, so a clone is kept for inspection after the
        // sender is done with its own.
        ClientApplication::instance()->setCommandObserver(
            [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
    }
    void TearDown() override
    {
        // The base is torn down while the test sink is still in place. The application goes last;
        // the observer set on it captures this fixture and must not be called once the fixture is
        // gone.
        DialogTest::TearDown();
        sEventSink = mFormerSink;
        delete ClientApplication::instance();
    }

    // The logged-in account, named, with its properties.
    static Account* logIn(int accountId, const std::string& name)
    {
        // The properties are set by the caller on the returned account, and that has to happen
        // before open(), which reads them into the controls.
        Account* account = AccountRegistry::instance()->findOrCreate(accountId);
        account->setName(name);
        HVSettings::setAccountID(accountId);
        return account;
    }

    // Built and shown as the main window shows it.
    template <class Dialog = HVPreferencesDialog, class... Arguments>
    Dialog& open(Arguments... arguments)
    {
        Dialog* dialog = nullptr;
        // Without arguments the dialog gets no parent and the usual object name. With arguments
        // they go to the constructor unchanged, as in open<ChoicesDialog>(true).
        if constexpr (sizeof...(Arguments) == 0)
            dialog = new Dialog(nullptr, "prefDialog");
        else
            dialog = new Dialog(arguments...);
        // Kept as a QPointer, which turns null when the dialog is deleted. Tests check closing
        // that way, since the returned reference dangles after an accept or a cancel.
        mDialog = dialog;
        dialog->setFixedSize(600, 420);
        // Built after the constructor has finished, when virtual calls such as createPages() reach
        // the overrides of the game's dialog.
        dialog->buildFrame();
        dialog->show();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // function has to return a reference.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        return *dialog;
    }

    // Clicks the tab of the page, then the named button on it.
    void clickTab(int index)
    {
        QTabBar* tabs = mDialog->containerBG()->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }
    static void clickRadio(QAbstractButton* button)
    {
        // A failed ASSERT leaves this helper but not the calling test. It also catches an unknown
        // id, for which QButtonGroup::button() returns null.
        ASSERT_NE(button, nullptr);
        // A button on a page that is not raised is not visible, so clickTab() has to come first.
        ASSERT_TRUE(button->isVisible()) << button->objectName().toStdString();
        // Aims near the left edge at half height rather than at the centre, which in a wide row
        // can lie beyond the button's circle and text.
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }
    void clickButton(const char* name)
    {
        auto* button = mDialog->findChild<HVPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        // Closing deletes the dialog through a deferred delete, which would otherwise wait for an
        // event loop the test does not run. Flushing it here makes mDialog null on return; from
        // then on pointers into a closed dialog are invalid.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The button of the registered group with that id.
    QAbstractButton* localButton(const char* name, int id) const
    {
        // The name must be registered with a button group, because the cast is used unchecked. A
        // wrong id merely gives null, which clickRadio() reports.
        return qobject_cast<QButtonGroup*>(mDialog->localPrefs().value(name))->button(id);
    }
    int checkedLocal(const char* name) const
    {
        // Gives -1 when no button of the group is checked. The same precondition as for
        // localButton() holds.
        return qobject_cast<QButtonGroup*>(mDialog->localPrefs().value(name))->checkedId();
    }
    static void choose(HVDropDownButton* dropDown, int menuId)
    {
        // Opens the menu directly at a fixed place instead of clicking the drop-down, then clicks
        // the entry itself, so the choice still travels through the menu's own handling.
        HVPopupMenu* menu = dropDown->buildPopup();
        menu->popup(QPoint(150, 150));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu->itemWidget(menuId), Qt::LeftButton, {}, QPoint(5, 5));
    }

    // Every registered control's value, the indexes and the previews.
    QStringList snapshot() const
    {
        // Values become "key=value" strings, so two states compare as plain lists and a failure
        // names the control. The order is that of the registries, and the list in
        // AFreshAccountShowsEveryDefault depends on it.
        QStringList values;
        for (auto entry = mDialog->localPrefs().cbegin(); entry != mDialog->localPrefs().cend(); ++entry) {
            QObject* control = entry.value();
            // Stays 0 for a control that is no group, slider or drop-down, so such an entry is
            // listed but its state is not compared.
            int value = 0;
            if (auto* group = qobject_cast<QButtonGroup*>(control))
                value = group->checkedId();
            else if (auto* slider = qobject_cast<QSlider*>(control))
                value = slider->value();
            else if (auto* dropDown = qobject_cast<HVDropDownButton*>(control))
                value = dropDown->selectedValue();
            values << entry.key() + "=" + QString::number(value);
        }
        for (auto entry = mDialog->accountPrefs().cbegin(); entry != mDialog->accountPrefs().cend(); ++entry) {
            QObject* control = entry.value();
            // An account control is taken to be a line edit or else a text edit; a third kind
            // would need its own branch here, because the second cast is not checked.
            const QString text = qobject_cast<QLineEdit*>(control) ? qobject_cast<QLineEdit*>(control)->text()
                                                                    : qobject_cast<QTextEdit*>(control)->toPlainText();
            values << QString::number(entry.key()) + "=" + text;
        }
        for (auto entry = mDialog->privacyGroups().cbegin(); entry != mDialog->privacyGroups().cend(); ++entry)
            values << entry.key() + "=" + QString::number(entry.value()->checkedId());
        // A dialog without an avatar box has no label and reports an empty name, the same text as
        // a label that shows no avatar.
        values << "avatar=" + (mDialog->avatarLabel() ? mDialog->avatarLabel()->avatarName() : QString());
        values << "avatarIndex=" + QString::number(mDialog->avatarIndex());
        values << "tokenIndex=" + QString::number(mDialog->tokenIndex());
        return values;
    }

    template <class Command>
    std::vector<const Command*> sent() const
    {
        // The pointers borrow from mSent and become invalid with mSent.clear(), so loops fetch
        // them anew after each accept. The order of sending is kept.
        std::vector<const Command*> commands;
        for (const auto& command : mSent)
            if (auto* wanted = dynamic_cast<const Command*>(command.get()))
                commands.push_back(wanted);
        return commands;
    }

    static std::vector<int32_t> keysOf(const AccountCommand_SetPreferences& command)
    {
        std::vector<int32_t> keys;
        command.getProperties()->getKeys(keys);
        return keys;
    }

    static int integerProperty(const AccountCommand_SetPreferences& command, int key)
    {
        ValueData value;
        // Fails the test when the key was not sent at all, which tells a missing mask apart from a
        // mask of 0.
        EXPECT_TRUE(command.getProperties()->getProperty(key, value)) << key;
        return value.getValueAsInteger();
    }

    static bool deliver(DisplayAction* action)
    {
        // sendEvent() delivers at once, so an event on the stack is enough. The result is true
        // when a filter or the sink took the event. The action stays with the caller; one test
        // delivers the same one twice.
        HVDisplayActionEvent event(action);
        return QCoreApplication::sendEvent(sEventSink, &event);
    }

    HVEventSink mSink;
    HVEventSink* mFormerSink = nullptr;
    QPointer<HVPreferencesDialog> mDialog;
    // Clones of the sent commands in order. Tests that loop clear it at the start of a round, so
    // the counts they check belong to that round.
    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};

TEST_F(PreferencesDialogTest, AFreshAccountShowsEveryDefault)
{
    // Logged in but without properties or stored entries, so the values below are pure defaults.
    logIn(kOwnId, "me");
    HVPreferencesDialog& dialog = open();
    QTabBar* tabs = dialog.containerBG()->tabBar();
    ASSERT_NE(tabs, nullptr);
    QStringList labels;
    for (int index = 0; index < tabs->count(); ++index)
        labels << tabs->tabText(index);
    // Qt reads a single ampersand in a tab's text as a shortcut mark; the doubled one displays as
    // one.
    EXPECT_EQ(labels, QStringList({"Avatars && Skins", "Account Info", "Display && Sound", "Deck Builder Prefs",
                                   "Buddy / Ignore"}))
        << labels.join(", ").toStdString();
    // In the two-button groups id 0 is on and id 1 is off, so deckOwnership starts off and the
    // others on. The privacy rows start at 2, None. The base dialog has no avatars, hence the
    // empty name and the zero indexes.
    EXPECT_EQ(snapshot(), QStringList({"crossweaveChat=0", "crossweaveMatches=0", "deckCardSize=2",
                                       "deckOwnership=1", "language=0", "lobbyMessages=0", "requestAttention=0",
                                       "soundOn=0", "toolTipsShow=0", "toolTipsVerbose=0", "volume=10", "4038=",
                                       "4099=", "4100=", "PrivacyFilterAIM=2", "PrivacyFilterEmail=2",
                                       "PrivacyFilterName=2", "PrivacyFilterNotes=2", "PrivacyFilterWeb=2",
                                       "avatar=", "avatarIndex=0", "tokenIndex=0"}));
    EXPECT_EQ(dialog.findChild<HVDropDownButton*>("langaugeDropDown")->text(), "English");
    // The request-attention row explains itself; the other rows do not.
    EXPECT_EQ(HVToolTip::textFor(dialog.findChild<QWidget*>("reqAttentLabel"), QPoint(1, 1)),
              "This setting determines if the system notifies you with a system beep and by flashing the button in "
              "the taskbar when your attention is required, for example by a chat message in a game.<br>"
              "Notifications for a ping, an accepted trade request, or the show tournament scores screen cannot be "
              "turned off.");
    EXPECT_EQ(HVToolTip::textFor(dialog.findChild<QWidget*>("lobbyMsgLabel"), QPoint(1, 1)), QString());
    // Without avatars, themes and tokens the first page is blank.
    EXPECT_EQ(dialog.findChild<HVRoundedFrameBox*>("playerAvatarBox"), nullptr);
    EXPECT_EQ(dialog.findChild<HVRoundedFrameBox*>("uiSkinBox"), nullptr);
    EXPECT_EQ(dialog.findChild<HVRoundedFrameBox*>("advPathTokens"), nullptr);
    for (const char* name : {"resetButton", "cancelButton", "acceptButton"})
        EXPECT_NE(dialog.findChild<HVPushButton*>(name), nullptr) << name;
}

TEST_F(PreferencesDialogTest, TheTabsRaiseTheirPages)
{
    HVPreferencesDialog& dialog = open();
    // Jumps back and forth, so that no page is reached simply by stepping to its neighbour.
    for (const int page : {2, 4, 0, 3}) {
        SCOPED_TRACE(page);
        clickTab(page);
        QWidget* shown = dialog.containerBG()->visibleWidgetInStack();
        ASSERT_NE(shown, nullptr);
        // Indexed by page number: a widget found on that page alone identifies it. Page 0 is blank
        // in the base dialog and has no marker, so for it the test checks just that some page is
        // shown.
        const char* marker[] = {nullptr, "accountInfoBox", "uiPrefBox", "deckBuilderBox", "buddyText"};
        if (marker[page]) {
            EXPECT_NE(shown->findChild<QWidget*>(marker[page]), nullptr);
        }
    }
}

TEST_F(PreferencesDialogTest, ResetTwiceLeavesEveryControlAndBothIndexesAsAfterOnce)
{
    Account* account = logIn(kOwnId, "me");
    account->setProperty(HVPreferencesDialog::kAvatarNameKey, stringValue("beta"));
    account->setProperty(HVPreferencesDialog::kTokenNameKey, stringValue("moon"));
    account->setProperty(HVPreferencesDialog::kWebAddressKey, stringValue("web.example"));
    HVSettings& settings = mSettings.settings();
    // A stored true selects the button with id 0, hence "lobbyMessages=0" in the snapshot below.
    settings.writeAccountEntry("/prefs/lobbyMessages", true);
    settings.writeAccountEntry("/prefs/volume", 4);
    settings.writeAccountEntry("/prefs/deckCardSize", 3);
    ChoicesDialog& dialog = open<ChoicesDialog>(true);
    // Taken before anything is touched, this is the state Reset must bring back, as nothing is
    // accepted in between.
    const QStringList stored = snapshot();
    EXPECT_TRUE(stored.contains("lobbyMessages=0"));
    EXPECT_TRUE(stored.contains("volume=4"));
    EXPECT_TRUE(stored.contains("deckCardSize=3"));
    EXPECT_TRUE(stored.contains("4099=web.example"));
    EXPECT_TRUE(stored.contains("avatar=beta"));
    EXPECT_TRUE(stored.contains("avatarIndex=1"));
    EXPECT_TRUE(stored.contains("tokenIndex=1"));

    // The changes start from the stored state: volume 4 goes to the slider's end at 10, avatar 1
    // moves right to 2, and token 1 moves left to 0.
    clickTab(2);
    clickRadio(localButton("lobbyMessages", 1));
    clickRadio(localButton("soundOn", 1));
    QTest::keyClick(qobject_cast<QSlider*>(dialog.localPrefs().value("volume")), Qt::Key_End);
    clickTab(0);
    clickButton("rightArrow");
    clickButton("tokenLeftArrow");
    const QStringList changed = snapshot();
    for (const char* moved : {"lobbyMessages=1", "soundOn=1", "volume=10", "avatar=gamma", "avatarIndex=2",
                              "tokenIndex=0"})
        EXPECT_TRUE(changed.contains(moved)) << moved;

    // The second press starts from controls already reset. An index that Reset moved on instead of
    // setting would differ between the two snapshots.
    clickButton("resetButton");
    const QStringList once = snapshot();
    clickButton("resetButton");
    EXPECT_EQ(snapshot(), once);
    EXPECT_EQ(once, stored) << "Reset returns to the stored values";
}

TEST_F(PreferencesDialogTest, AcceptWritesEveryControlSendsOnlyChangedPropertiesNotifiesAndCloses)
{
    Account* account = logIn(kOwnId, "me");
    account->setProperty(HVPreferencesDialog::kAimHandleKey, stringValue("aim-me"));
    account->setProperty(HVPreferencesDialog::kWebAddressKey, stringValue("web.example"));
    account->setProperty(HVPreferencesDialog::kPersonalMessageKey, stringValue("hello <b>all</b>"));
    // With both masks stored as integer 0 and the rows on None, the masks worked out on accept are
    // 0 again. They count as unchanged and stay out of the command.
    account->setProperty(HVPreferencesDialog::kVisibleToAllKey, integerValue(0));
    account->setProperty(HVPreferencesDialog::kVisibleToBuddiesKey, integerValue(0));
    HVPreferencesDialog& dialog = open();
    QSignalSpy notified(HVSettingsObserver::instance(), &HVSettingsObserver::preferencesUpdated);
    // Starts from a different volume, so the gain of 0.3 checked later can come only from
    // accepting volume 3.
    HVSoundService::instance()->setMasterVolume(10);

    clickTab(1);
    auto* aim = dialog.findChild<HVLineEdit*>("aimEdit");
    aim->selectAll();
    QTest::keyClicks(aim, "aim-you");
    clickTab(2);
    clickRadio(localButton("lobbyMessages", 0));
    clickRadio(localButton("requestAttention", 1));
    clickRadio(localButton("toolTipsVerbose", 1));
    clickRadio(localButton("soundOn", 1));
    auto* volume = qobject_cast<QSlider*>(dialog.localPrefs().value("volume"));
    // Home first makes the result independent of the loaded value: from the lowest position three
    // steps to the right give 3.
    QTest::keyClick(volume, Qt::Key_Home);
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(volume, Qt::Key_Right);
    clickTab(3);
    // Two kinds of group side by side: id 0 of deckOwnership is stored as 1, meaning on, while id
    // 3 of deckCardSize is stored as 3.
    clickRadio(localButton("deckOwnership", 0));
    clickRadio(localButton("deckCardSize", 3));
    clickButton("acceptButton");

    EXPECT_TRUE(mDialog.isNull()) << "accepting closes the dialog, which is deleted";
    // One notice for the whole accept, not one for each stored entry.
    EXPECT_EQ(notified.count(), 1);
    ALfloat gain = 0.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_FLOAT_EQ(gain, 0.3f) << "the volume reaches the sound service at once";
    const HVSettings& settings = mSettings.settings();
    // The two-button groups turn around on the way to the settings: requestAttention was clicked
    // to id 1 and is stored as 0. Controls nobody touched, such as crossweaveChat, are written as
    // well.
    const struct
    {
        const char* name;
        int value;
    } expected[] = {
        {"lobbyMessages", 1}, {"requestAttention", 0}, {"crossweaveMatches", 1}, {"crossweaveChat", 1},
        {"toolTipsShow", 1},  {"toolTipsVerbose", 0},  {"soundOn", 0},           {"volume", 3},
        {"language", 0},      {"deckOwnership", 1},    {"deckCardSize", 3},
    };
    for (const auto& each : expected) {
        SCOPED_TRACE(each.name);
        bool ok = false;
        // The fallback -5 is no value in the table, so an entry that was never written cannot
        // pass.
        EXPECT_EQ(settings.readAccountNumEntry(QString("/prefs/%1").arg(each.name), -5, &ok), each.value);
        EXPECT_TRUE(ok);
    }
    const auto preferences = sent<AccountCommand_SetPreferences>();
    ASSERT_EQ(preferences.size(), 1u);
    EXPECT_EQ(preferences[0]->getAccountID(), kOwnId);
    EXPECT_EQ(keysOf(*preferences[0]), std::vector<int32_t>{HVPreferencesDialog::kAimHandleKey})
        << "the message keeps its markup as typed, the masks and the web address are unchanged";
}

TEST_F(PreferencesDialogTest, LoggedOutTheAccountBoxesAreGreyedAndOnlyLocalEntriesAreWritten)
{
    // No account is logged in here. The stored false selects id 1, so the later click on id 0 is a
    // real change, and the final true comes from accepting.
    mSettings.settings().writeAccountEntry("/prefs/soundOn", false);
    ChoicesDialog& dialog = open<ChoicesDialog>(true);
    const struct
    {
        int page;
        const char* box;
    } boxes[] = {{0, "playerAvatarBox"}, {0, "advPathTokens"}, {1, "accountInfoBox"}, {1, "privacyOptionsBox"}};
    for (const auto& [page, name] : boxes) {
        SCOPED_TRACE(name);
        // The page has to be raised before its box is grabbed and sampled.
        clickTab(page);
        auto* box = dialog.findChild<HVRoundedFrameBox*>(name);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isGrayedOut());
        // The grabbed image includes what is painted over the box, so a grey middle pixel shows
        // that the overlay is really drawn, beyond the flag being set.
        const QImage image = box->grab().toImage();
        EXPECT_EQ(QColor(image.pixel(image.width() / 2, image.height() / 2)), kGray);
    }
    EXPECT_FALSE(dialog.findChild<HVRoundedFrameBox*>("uiPrefBox")->isGrayedOut());
    for (const char* name : {"realNameLabel", "emailAddressLabel"})
        EXPECT_TRUE(dialog.findChild<HVLabel*>(name)->text().endsWith("<i>Not logged in.</i>")) << name;
    EXPECT_EQ(dialog.avatarLabel()->avatarName(), "") << "nothing loads an avatar without an account";
    for (const QButtonGroup* group : dialog.privacyGroups())
        EXPECT_EQ(group->checkedId(), 2) << group->objectName().toStdString();
    // Typed text must not leave the dialog without an account: mSent is still empty after the
    // accept.
    QTest::keyClicks(dialog.findChild<HVLineEdit*>("urlEdit"), "typed.example");

    clickTab(2);
    clickRadio(localButton("soundOn", 0));
    clickButton("acceptButton");
    EXPECT_TRUE(mDialog.isNull());
    EXPECT_TRUE(mSettings.settings().readAccountBoolEntry("/prefs/soundOn", false));
    EXPECT_TRUE(sent<AccountCommand_SetPreferences>().empty());
    EXPECT_TRUE(mSent.empty());
}

TEST_F(PreferencesDialogTest, TheAccountPageShowsTheNamesEscapedAndCutsTheMessage)
{
    Account* account = logIn(kOwnId, "me");
    // The label shows rich text, so the angle brackets are replaced to keep a name from acting as
    // markup. The ampersand and the quotes stay as they are.
    account->setProperty(HVPreferencesDialog::kRealNameKey, stringValue("Ann <i>&</i> \"Bo\""));
    // Six characters over the limit of 1024, which the dialog cuts off when it loads the message.
    account->setProperty(HVPreferencesDialog::kPersonalMessageKey, stringValue(std::string(1030, 'x')));
    HVPreferencesDialog& dialog = open();
    EXPECT_EQ(dialog.findChild<HVLabel*>("realNameLabel")->text(),
              "<b>Real Name</b><br>\n Ann &lt;i&gt;&&lt;/i&gt; \"Bo\"");
    EXPECT_EQ(dialog.findChild<HVLabel*>("emailAddressLabel")->text(), "<b>Email Address</b><br>\n ")
        << "a missing property shows only the header";
    EXPECT_EQ(dialog.findChild<QTextEdit*>("msgEdit")->toPlainText().size(), 1024);
    EXPECT_FALSE(dialog.findChild<HVRoundedFrameBox*>("accountInfoBox")->isGrayedOut());
}

TEST_F(PreferencesDialogTest, TheLanguageNoticeShowsOnlyWhenTheLanguageChanged)
{
    // The notice is looked for among the children of the main window. The preferences dialog has
    // no parent here, so it is not counted itself.
    TestMainWindow window(nullptr, "main", false);
    HVMainWindow* former = sMainWindow;
    sMainWindow = &window;
    // The language is the process's; it is put back at the end.
    const int formerLanguage = mSettings.settings().getLanguage();
    const struct
    {
        int stored;
        int chosen;
        bool notice;
    } cases[] = {{0, 0, false}, {0, 2, true}, {5, 5, false}, {2, 5, true}};
    // The comparison is with the stored language, not with a default: 5 to 5 gives no notice
    // although 5 is not the default, while 0 to 2 gives one.
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.stored) + " to " + std::to_string(each.chosen));
        mSettings.settings().writeAccountEntry("/prefs/language", each.stored);
        HVPreferencesDialog& dialog = open();
        auto* languages = qobject_cast<HVDropDownButton*>(dialog.localPrefs().value("language"));
        EXPECT_EQ(languages->selectedValue(), each.stored);
        choose(languages, each.chosen);
        clickButton("acceptButton");
        EXPECT_EQ(mSettings.settings().readAccountNumEntry("/prefs/language", -1), each.chosen);
        // The unresolved choice is stored as chosen, but getLanguage() is not expected to return
        // it.
        if (each.chosen != HVSettings::kUnresolvedLanguage) {
            EXPECT_EQ(mSettings.settings().getLanguage(), each.chosen);
        }
        const QList<HVGenericDialog*> notices = window.findChildren<HVGenericDialog*>();
        ASSERT_EQ(notices.size(), each.notice ? 1 : 0);
        if (each.notice) {
            EXPECT_EQ(notices[0]->dialogTitle(), "Error");
            // The notice belongs to the window, which outlives the round; left alive, it would be
            // counted again in the next one.
            delete notices[0];
        }
    }
    mSettings.settings().setLanguage(formerLanguage);
    sMainWindow = former;
}

TEST_F(PreferencesDialogTest, ThePrivacyRowsAndTheTwoMasksInBothDirections)
{
    // Rows in the order of the masks' bits: AIM 2, e-mail 4, name 8, notes 16,
    // web 32; 0 All, 1 Buddy, 2 None.
    const struct
    {
        // A bit in the first mask means All; a bit in the second alone means Buddy; in neither,
        // None. For 8 and 40: bit 8 is in both, so the name row is 0; 32 is in the second only, so
        // the web row is 1; the others are 2. In the other direction All sets the bit in both
        // masks.
        int everyone;
        int buddies;
        std::vector<int> rows;
    } cases[] = {
        {2, 6, {0, 1, 2, 2, 2}},
        {8, 40, {2, 2, 0, 2, 1}},
        {62, 62, {0, 0, 0, 0, 0}},
        {0, 62, {1, 1, 1, 1, 1}},
        {0, 0, {2, 2, 2, 2, 2}},
        {16, 20, {2, 1, 2, 0, 2}},
    };
    // Fixes the order of the rows by name, so that each.rows[row] and the row's bit belong
    // together whatever order the registry uses.
    const char* order[] = {"PrivacyFilterAIM", "PrivacyFilterEmail", "PrivacyFilterName", "PrivacyFilterNotes",
                           "PrivacyFilterWeb"};
    for (const auto& each : cases) {
        SCOPED_TRACE(std::to_string(each.everyone) + "/" + std::to_string(each.buddies));
        mSent.clear();
        Account* account = logIn(kOwnId, "me");
        account->setProperty(HVPreferencesDialog::kVisibleToAllKey, integerValue(each.everyone));
        account->setProperty(HVPreferencesDialog::kVisibleToBuddiesKey, integerValue(each.buddies));
        HVPreferencesDialog& dialog = open();
        std::vector<int> loaded;
        for (const char* name : order)
            loaded.push_back(dialog.privacyGroups().value(name)->checkedId());
        EXPECT_EQ(loaded, each.rows);

        // Cleared to None, then chosen again with clicks, the rows give the
        // masks back.
        account->setProperty(HVPreferencesDialog::kVisibleToAllKey, integerValue(-1));
        // Accepting sends changed properties only. The rows can give masks from 0 to 62, so -1
        // makes both count as changed, even though the clicks bring back the loaded rows. The
        // dialog has already loaded, so its controls do not follow.
        account->setProperty(HVPreferencesDialog::kVisibleToBuddiesKey, integerValue(-1));
        clickTab(1);
        for (size_t row = 0; row < 5; ++row) {
            QButtonGroup* group = dialog.privacyGroups().value(order[row]);
            clickRadio(group->button(2));
            clickRadio(group->button(each.rows[row]));
        }
        clickButton("acceptButton");
        const auto preferences = sent<AccountCommand_SetPreferences>();
        ASSERT_EQ(preferences.size(), 1u);
        EXPECT_EQ(integerProperty(*preferences[0], HVPreferencesDialog::kVisibleToAllKey), each.everyone);
        EXPECT_EQ(integerProperty(*preferences[0], HVPreferencesDialog::kVisibleToBuddiesKey), each.buddies);
    }
}

TEST_F(PreferencesDialogTest, MasksThatAreNoIntegersCountAsZeroWithAWarning)
{
    Account* account = logIn(kOwnId, "me");
    // A text "8" is not converted: as an integer 8 it would put the name row on All, yet the rows
    // below are all on None.
    account->setProperty(HVPreferencesDialog::kVisibleToAllKey, stringValue("8"));
    // Created before open(), since the warnings appear while the dialog loads the masks.
    MessageCapture messages;
    HVPreferencesDialog& dialog = open();
    EXPECT_TRUE(messages.contains("everyone not int. 3"));
    EXPECT_TRUE(messages.contains("buddy not int. 1")) << "a missing mask reads as a new value";
    for (const QButtonGroup* group : dialog.privacyGroups())
        EXPECT_EQ(group->checkedId(), 2);
}

TEST_F(PreferencesDialogTest, SwitchedOffChoicesCloseUpTheirRowsAndAreNeitherLoadedNorStored)
{
    const char* switched[] = {"language", "crossweaveMatches", "crossweaveChat", "toolTipsVerbose", "deckCardSize"};
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        // A text the controls cannot produce, written anew in both rounds. Finding it after the
        // accept proves that the dialog did not write the entry.
        for (const char* name : switched)
            mSettings.settings().writeAccountEntry(QString("/prefs/%1").arg(name), QString("untouched"));
        ChoicesDialog& dialog = open<ChoicesDialog>(on);
        for (const char* name : switched)
            EXPECT_EQ(dialog.localPrefs().contains(name), on) << name;
        // A switched-off choice is not merely hidden: its widgets are never made, so findChild()
        // finds nothing.
        for (const char* name : {"langaugeDropDown", "crossweaveMatchesGroup", "verboseButton", "cardSizeGroup"})
            EXPECT_EQ(dialog.findChild<QObject*>(name) != nullptr, on) << name;
        // Eleven entries in full, less the five switched ones, leaves six.
        EXPECT_EQ(dialog.localPrefs().size(), on ? 11 : 6);
        // The request-attention row takes the language row's place.
        auto* box = dialog.findChild<HVRoundedFrameBox*>("uiPrefBox");
        auto* grid = qobject_cast<QGridLayout*>(box->layout());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(box->findChild<QWidget*>("reqAttentLabel")), &row, &column, &rowSpan,
                              &columnSpan);
        // One row is gone above it, so the label moves up from grid row 3 to 2 rather than leaving
        // a gap.
        EXPECT_EQ(row, on ? 3 : 2);
        clickButton("acceptButton");
        for (const char* name : switched) {
            const QString stored = mSettings.settings().readAccountEntry(QString("/prefs/%1").arg(name));
            EXPECT_EQ(stored == "untouched", !on) << name;
        }
    }
}

TEST_F(PreferencesDialogTest, AvatarAndTokenRotationsWrapBothWays)
{
    Account* account = logIn(kOwnId, "me");
    account->setProperty(HVPreferencesDialog::kAvatarNameKey, stringValue(""));
    account->setProperty(HVPreferencesDialog::kTokenNameKey, stringValue("star"));
    ChoicesDialog& dialog = open<ChoicesDialog>(true);
    ASSERT_NE(dialog.avatarLabel(), nullptr);
    EXPECT_EQ(dialog.avatarLabel()->avatarName(), "alpha") << "an empty name shows the first avatar";
    // The steps build on one another and are not reset in between. From avatar 0, left wraps to 2,
    // right wraps back to 0, and right again gives 1. With two tokens, one step either way from 0
    // gives 1.
    const struct
    {
        const char* arrow;
        const char* avatar;
        int avatarIndex;
        int tokenIndex;
    } steps[] = {
        {"leftArrow", "gamma", 2, 0},      {"rightArrow", "alpha", 0, 0},   {"rightArrow", "beta", 1, 0},
        {"tokenLeftArrow", "beta", 1, 1},  {"tokenRightArrow", "beta", 1, 0}, {"tokenRightArrow", "beta", 1, 1},
        {"tokenRightArrow", "beta", 1, 0},
    };
    // Reads the picture the label holds rather than the index, so an index that moves without its
    // picture fails the test.
    auto shownToken = [&] { return QColor(dialog.tokenLabel()->pixmap().toImage().pixel(0, 0)); };
    EXPECT_EQ(shownToken(), kStar);
    for (const auto& step : steps) {
        SCOPED_TRACE(step.arrow);
        clickButton(step.arrow);
        EXPECT_EQ(dialog.avatarLabel()->avatarName(), step.avatar);
        EXPECT_EQ(dialog.avatarIndex(), step.avatarIndex);
        EXPECT_EQ(dialog.tokenIndex(), step.tokenIndex);
        EXPECT_EQ(shownToken(), step.tokenIndex == 0 ? kStar : kMoon);
    }
    EXPECT_TRUE(dialog.findChild<HVRoundedFrameBox*>("playerAvatarBox")->isVisible());
    EXPECT_FALSE(dialog.findChild<HVRoundedFrameBox*>("playerAvatarBox")->isGrayedOut());
}

TEST_F(PreferencesDialogTest, AStoredAvatarOrTokenOutsideTheListsRotatesToTheEndsAndStoresTheFirstToken)
{
    for (const char* arrow : {"rightArrow", "leftArrow"}) {
        SCOPED_TRACE(arrow);
        mSent.clear();
        // The names are set again in both rounds, so the second one starts from names outside the
        // lists as well.
        Account* account = logIn(kOwnId, "me");
        account->setProperty(HVPreferencesDialog::kAvatarNameKey, stringValue("retired"));
        account->setProperty(HVPreferencesDialog::kTokenNameKey, stringValue("comet"));
        ChoicesDialog& dialog = open<ChoicesDialog>(true);
        EXPECT_EQ(dialog.avatarLabel()->avatarName(), "retired");
        // An unknown avatar gets the index one past the end of the three names, while the label
        // keeps the stored name. From 3, right wraps to 0, "alpha", and left goes to 2, "gamma".
        // An unknown token falls back to index 0 instead.
        EXPECT_EQ(dialog.avatarIndex(), 3);
        EXPECT_EQ(dialog.tokenIndex(), 0);
        clickButton(arrow);
        EXPECT_EQ(dialog.avatarLabel()->avatarName(), std::string(arrow) == "rightArrow" ? "alpha" : "gamma");
        clickButton("acceptButton");
        const auto preferences = sent<AccountCommand_SetPreferences>();
        ASSERT_EQ(preferences.size(), 1u);
        ValueData token;
        ASSERT_TRUE(preferences[0]->getProperties()->getProperty(HVPreferencesDialog::kTokenNameKey, token));
        // No token arrow was pressed, yet "star" is sent, because the token at index 0 differs
        // from the stored "comet".
        EXPECT_EQ(token.getValueAsString(), "star");
    }
}

// Adds the lobby's lists to the logged-in state. They are set in SetUp, before a test opens the
// dialog that fills its rows from them.
class BuddyPageTest : public PreferencesDialogTest
{
protected:
    void SetUp() override
    {
        PreferencesDialogTest::SetUp();
        // The capital letter matters: typing "mE" must still be recognised as the own name.
        logIn(kOwnId, "Me");
        for (const auto& [id, name] : {std::pair<int, const char*>{5, "Buddy5"}, {6, "Buddy6"}, {7, "Grumpy"}})
            AccountRegistry::instance()->findOrCreate(id)->setName(name);
        LobbyService::instance()->setBuddyList({5, 6});
        // Account 404 is given no name, so its row falls back to the number.
        LobbyService::instance()->setIgnoreList({7, 404});
    }

    static QStringList rows(const HVListView* list)
    {
        QStringList names;
        for (int index = 0; index < list->topLevelItemCount(); ++index)
            names << list->topLevelItem(index)->text(0);
        return names;
    }
};

TEST_F(BuddyPageTest, TheListsShowTheLobbyListsAndRemoveSendsTheSelectedAccount)
{
    HVPreferencesDialog& dialog = open();
    clickTab(4);
    EXPECT_EQ(rows(dialog.buddyList()), QStringList({"Buddy5", "Buddy6"}));
    EXPECT_EQ(rows(dialog.ignoreList()), QStringList({"Grumpy", "404"})) << "an unknown account shows its id";
    // The cast relies on the rows being HVUserListViewItem, which the rtti() check below confirms
    // for the first one.
    auto* row = static_cast<HVUserListViewItem*>(dialog.buddyList()->topLevelItem(0));
    EXPECT_EQ(row->rtti(), 1009);
    EXPECT_EQ(row->accountID(), 5);

    const struct
    {
        HVListView* list;
        const char* button;
        // The row to click, followed by the rows left afterwards. Row 1 of the buddies is Buddy6
        // with id 6; row 0 of the ignored is Grumpy with id 7.
        int selected;
        QStringList left;
        const char* command;
    } cases[] = {
        {dialog.buddyList(), "removeBuddyButton", 1, {"Buddy5"}, "LobbyCommand_RemoveBuddies"},
        {dialog.ignoreList(), "removeButton", 0, {"404"}, "LobbyCommand_RemoveIgnore"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.button);
        mSent.clear();
        // Pressed once with no selection first: Remove must then send nothing.
        clickButton(each.button);
        EXPECT_TRUE(mSent.empty()) << "nothing is selected";
        QTreeWidgetItem* chosen = each.list->topLevelItem(each.selected);
        // Read before removing, because the row and its item do not survive the button press.
        const int accountId = static_cast<HVUserListViewItem*>(chosen)->accountID();
        // Item views take mouse events on their viewport, and visualItemRect() is in the
        // viewport's coordinates.
        QTest::mouseClick(each.list->viewport(), Qt::LeftButton, {},
                          each.list->visualItemRect(chosen).center());
        ASSERT_TRUE(chosen->isSelected());
        clickButton(each.button);
        ASSERT_EQ(mSent.size(), 1u);
        // Both commands share this base, so one check serves both cases and the class name tells
        // them apart.
        const auto* command = dynamic_cast<const AccountListCommand*>(mSent[0].get());
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->getClassName(), each.command);
        EXPECT_EQ(command->getAccountIDs(), std::vector<int32_t>{accountId});
        EXPECT_EQ(command->getAccountID(), kOwnId);
        // The row goes at once, without waiting for an answer, unlike adding, where the list stays
        // as it is.
        EXPECT_EQ(rows(each.list), each.left);
    }
}

TEST_F(BuddyPageTest, IgnoringByNameRefusesOnlyAnIgnoredOrTheOwnNameAndAlwaysClearsTheEntry)
{
    HVPreferencesDialog& dialog = open();
    clickTab(4);
    HVLineEdit* entry = dialog.ignoreEdit();
    const struct
    {
        const char* typed;
        bool viaReturn;
        // Null means that no command may be sent, while "" means a command with an empty name.
        // Names compare without regard to case, so "gRUMPY" and "mE" are refused, and "404" is
        // refused because it matches the text of a row.
        const char* sentName;
    } cases[] = {
        {"Newcomer", true, "Newcomer"},  {"Stranger", false, "Stranger"}, {"gRUMPY", true, nullptr},
        {"GRUMPY", false, nullptr},      {"mE", true, nullptr},           {"", true, ""},
        {"", false, ""},                 {"404", true, nullptr},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(std::string(each.typed) + (each.viaReturn ? " with Return" : " with Add"));
        mSent.clear();
        QTest::keyClicks(entry, each.typed);
        if (each.viaReturn)
            QTest::keyClick(entry, Qt::Key_Return);
        else
            clickButton("addButton");
        // Checked for refused names too. It also lets the next case type into an empty field.
        EXPECT_EQ(entry->text(), "");
        const auto commands = sent<LobbyCommand_AddIgnoreByName>();
        ASSERT_EQ(commands.size(), each.sentName ? 1u : 0u);
        if (each.sentName) {
            EXPECT_EQ(commands[0]->getIgnoreName(), each.sentName);
            EXPECT_EQ(commands[0]->getAccountID(), kOwnId);
        }
        EXPECT_EQ(rows(dialog.ignoreList()), QStringList({"Grumpy", "404"})) << "the row comes with the answer";
    }
}

TEST_F(BuddyPageTest, ListActionsAppendRowsAndAreConsumedAheadOfEarlierFilters)
{
    // What the main window's filter, installed before the dialog's, sees.
    ActionRecorder earlier(mSink);
    HVPreferencesDialog& dialog = open();

    DisplayAction buddies(10);
    // Id 6 is already in the list and gets a second row: the ids are appended without a check for
    // duplicates.
    buddies.addArg(IntegerList{6, 404});
    EXPECT_TRUE(deliver(&buddies));
    DisplayAction ignores(12);
    ignores.addArg(IntegerList{5});
    EXPECT_TRUE(deliver(&ignores));
    // Taken by the dialog although it adds no row to either list.
    DisplayAction answer(64);
    answer.addArg(0);
    answer.addArg("Someone");
    answer.addArg(9);
    answer.addArg("text");
    EXPECT_TRUE(deliver(&answer));
    // A type the dialog does not take, so it is the one action that reaches the earlier filter.
    DisplayAction other(11);
    other.addArg(IntegerList{5});
    deliver(&other);
    EXPECT_EQ(rows(dialog.buddyList()), QStringList({"Buddy5", "Buddy6", "Buddy6", "404"}));
    EXPECT_EQ(rows(dialog.ignoreList()), QStringList({"Grumpy", "404", "Buddy5"}));
    EXPECT_EQ(earlier.types, std::vector<int>{11});

    // Once the dialog is closed, its filter is gone.
    clickButton("cancelButton");
    ASSERT_TRUE(mDialog.isNull());
    // The same action that the dialog took before now arrives at the recorder.
    deliver(&buddies);
    EXPECT_EQ(earlier.types, std::vector<int>({11, 10}));
}

TEST_F(BuddyPageTest, ListActionsOfTheWrongShapeAreLoggedAndDropped)
{
    ActionRecorder earlier(mSink);
    HVPreferencesDialog& dialog = open();
    // Each action, with the expression of the typed read that fails.
    std::vector<std::pair<std::unique_ptr<DisplayAction>, std::string>> actions;
    // Returns a pointer to the action on the heap, not to the vector's element, so shortAnswer and
    // swapped stay valid when later additions move the elements.
    auto action = [&](int type, const char* expression) {
        return actions.emplace_back(std::make_unique<DisplayAction>(type), expression).first.get();
    };
    // Three ways to be malformed are covered: an argument missing, a single value in place of a
    // list, and arguments of the wrong type. The text is the condition that fails first.
    action(10, "index < mArgs.size()");
    action(10, "mTypeID == kIntegerListTypeID")->addArg(5);
    action(12, "mTypeID == kIntegerListTypeID")->addArg("5");
    action(64, "index < mArgs.size()");
    // Two arguments are present, so the reads get past those and fail on the count later than for
    // the empty action above.
    DisplayAction* shortAnswer = action(64, "index < mArgs.size()");
    shortAnswer->addArg(0);
    shortAnswer->addArg("Someone");
    DisplayAction* swapped = action(64, "mTypeID == kIntegerTypeID");
    for (const char* text : {"a", "b", "c", "d"})
        swapped->addArg(text);
    for (const auto& [each, expression] : actions) {
        SCOPED_TRACE(each->getType());
        // A new capture for each action, so the comparison below demands exactly one message and
        // nothing left from the round before.
        MessageCapture messages;
        // A dropped action still counts as taken, and the failed read must not escape as an
        // exception through Qt's event delivery.
        EXPECT_NO_THROW(EXPECT_TRUE(deliver(each.get())));
        EXPECT_EQ(messages.texts(),
                  std::vector<std::string>{"Display action " + std::to_string(each->getType()) + " dropped: " +
                                           expression});
    }
    EXPECT_TRUE(earlier.types.empty());
    EXPECT_EQ(rows(dialog.buddyList()).size(), 2);
    EXPECT_EQ(rows(dialog.ignoreList()).size(), 2);
}

TEST_F(PreferencesDialogTest, AnAcceptedPreferenceIsWhatItsFollowerReadsAfterTheNotice)
{
    // The follower reads the entry when told; the dialog must have stored it
    // by then.
    std::vector<bool> readOnNotice;
    // Serves as the context of the connection, which ends with it. It is declared after
    // readOnNotice and so destroyed first, which keeps the lambda from running without its vector.
    QObject follower;
    QObject::connect(HVSettingsObserver::instance(), &HVSettingsObserver::preferencesUpdated, &follower, [&] {
        // Runs inside the notice itself, as both ends are on one thread. Choice 1 is off and reads
        // false, which the fallback of true could not supply; choice 0 then reads true.
        readOnNotice.push_back(HVSettings::instance()->readAccountBoolEntry("/prefs/crossweaveMatches", true));
    });
    for (const int choice : {1, 0}) {
        SCOPED_TRACE(choice);
        open();
        clickTab(2);
        clickRadio(localButton("crossweaveMatches", choice));
        clickButton("acceptButton");
    }
    EXPECT_EQ(readOnNotice, std::vector<bool>({false, true}));
}

TEST_F(PreferencesDialogTest, TheMainWindowShowsOneDialogAtATimeCentredOnItsScreen)
{
    TestMainWindow window(nullptr, "main", false);
    window.resize(1000, 700);
    auto* screen = new HVScreen(&window, "screen");
    window.setInitialScreen(screen);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QPointer<HVPreferencesDialog> first = window.showPreferences();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->objectName(), "prefDialog");
    EXPECT_EQ(first->size(), QSize(600, 420));
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->containerBG()->tabBar()->count(), 5) << "the frame is built";
    // Centred on the screen, not on the window frame: a screen of 1000 by 700 would give an offset
    // of 200 and 140 from its corner.
    const QPoint centre = screen->mapToGlobal(QPoint((screen->width() - 600) / 2, (screen->height() - 420) / 2));
    EXPECT_EQ(first->pos(), centre);

    // Moved away from the centre, so that a second placing would be noticed.
    first->move(first->pos() + QPoint(30, 20));
    const QPoint moved = first->pos();
    EXPECT_EQ(window.showPreferences(), first.data());
    EXPECT_EQ(first->pos(), moved) << "the open dialog is neither placed nor built again";
    EXPECT_EQ(window.findChildren<HVPreferencesDialog*>().size(), 1);

    // This dialog came from the window, not from open(), so clickButton() has to be told about it.
    mDialog = first.data();
    clickButton("cancelButton");
    EXPECT_TRUE(first.isNull());
    // Once the first dialog is closed, the window must make a new one and not hold on to the old
    // pointer.
    EXPECT_NE(window.showPreferences(), nullptr);
    EXPECT_EQ(window.findChildren<HVPreferencesDialog*>().size(), 1);
}

TEST_F(PreferencesDialogTest, AGameDialogAddsDropsAndAdaptsPagesThroughTheRegistries)
{
    logIn(kOwnId, "me");
    LobbyService::instance()->setBuddyList({5});
    ActionRecorder earlier(mSink);
    // Must be in place before open(), because the messages about zoom and grid come while the
    // values are loaded.
    MessageCapture loading;
    GamePagesDialog& dialog = open<GamePagesDialog>(nullptr, "prefDialog");
    EXPECT_EQ(dialog.containerBG()->tabBar()->count(), 2);
    EXPECT_EQ(dialog.buddyList(), nullptr);
    EXPECT_TRUE(dialog.privacyGroups().isEmpty());
    EXPECT_EQ(checkedLocal("flavorPane"), 0) << "the platform's default for the name: on";
    EXPECT_EQ(checkedLocal("boardSpeed"), 2) << "the game's own default";
    EXPECT_TRUE(loading.contains("got unknown key zoom for zoomDropDown"));
    EXPECT_TRUE(loading.contains("unknown class QCheckBox on widget: "));

    // Without the buddy page the list actions still end at the dialog.
    DisplayAction buddies(10);
    buddies.addArg(IntegerList{6});
    EXPECT_TRUE(deliver(&buddies));
    EXPECT_TRUE(earlier.types.empty());

    clickTab(1);
    clickRadio(dialog.findChild<QAbstractButton*>("flavorOff"));
    clickRadio(localButton("boardSpeed", 1));
    // A second capture separates the messages of storing from those of loading.
    MessageCapture storing;
    clickButton("acceptButton");
    EXPECT_TRUE(mDialog.isNull());
    EXPECT_TRUE(storing.contains("unknown drop down: zoom (zoomDropDown)"));
    EXPECT_TRUE(storing.contains("unknown class QCheckBox on widget: "));
    // Off has id 1 and is stored as false. The fallback is true, so the entry must really have
    // been written.
    EXPECT_FALSE(mSettings.settings().readAccountBoolEntry("/prefs/flavorPane", true));
    // Stored as the id: treated as an on/off pair, id 1 would have become 0.
    EXPECT_EQ(mSettings.settings().readAccountNumEntry("/prefs/boardSpeed", -1), 1);
    // The fallback text comes back, so neither of the two unknown controls left an entry.
    EXPECT_EQ(mSettings.settings().readAccountEntry("/prefs/zoom", "absent"), "absent");
    EXPECT_EQ(mSettings.settings().readAccountEntry("/prefs/grid", "absent"), "absent");
    EXPECT_EQ(mSettings.settings().readAccountNumEntry("/prefs/volume", -1), 10) << "the base page still stores";
}

// A style whose own skin is not the generic one, and a screen of a third.
class NebulaStyle : public HVStyle
{
public:
    QString skinName() const override { return "Nebula"; }
};

// Names a third skin, so the result tells whether it came from the screen, the style or the
// generic fallback.
class EmberScreen : public HVScreen
{
public:
    using HVScreen::HVScreen;
    QString skinName() const override { return "Ember"; }
};

// The preferences take the current screen's skin, and without a screen the
// generic skin where other dialogs take the style's.
TEST_F(PreferencesDialogTest, WithoutAScreenThePreferencesWearTheGenericSkin)
{
    // Being constructed is enough for it to count as the current style, as the plain dialog below
    // shows, so it has to live through the checks.
    NebulaStyle style;
    HVMainWindow* const previousWindow = sMainWindow;
    sMainWindow = nullptr;
    // A temporary that is neither built nor shown: the skin name is available straight after
    // construction.
    EXPECT_EQ(HVPreferencesDialog(nullptr, "prefDialog").skinName(), "_Generic");
    EXPECT_EQ(HVGenericDialog(nullptr, "dialog", Qt::Window).skinName(), "Nebula");
    TestMainWindow window(nullptr, "main", false);
    sMainWindow = &window;
    // A main window without a screen must give the same result as no main window at all.
    EXPECT_EQ(HVPreferencesDialog(nullptr, "prefDialog").skinName(), "_Generic");
    window.setInitialScreen(new EmberScreen(&window, "screen"));
    EXPECT_EQ(HVPreferencesDialog(nullptr, "prefDialog").skinName(), "Ember");
    // Put back before the local window is destroyed, so the global pointer does not outlast it.
    sMainWindow = previousWindow;
}

} // namespace
