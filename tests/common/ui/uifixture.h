#pragma once

#include "common/client/clientapplication.h"
#include "common/client/displayaction.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/kernel/hveventsink.h"
#include "common/networking/networkcommand.h"
#include "common/synchronization/synchronizationservice.h"
#include "common/ui/hvlobbyscreen.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/screenhistoryentry.h"
#include "common/kernel/hvpixmapfactory.h"
#include "common/kernel/hvsoundservice.h"
#include "common/kernel/hvstyle.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/temporarysettings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTest>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// An action of the type with the arguments.
template <class... Arguments>
std::unique_ptr<DisplayAction> makeAction(int32_t type, const Arguments&... arguments)
{
    auto action = std::make_unique<DisplayAction>(type);
    (action->addArg(arguments), ...);
    return action;
}

// A screen of the test navigator that writes what happens to it into the
// test's log: "build 4:0", "leave 4:0", "delete 4:0". Kind 7 offers no
// history entry.
template <class Base>
class LoggedScreen : public Base
{
public:
    static constexpr int kNoEntryKind = 7;

    using Log = std::shared_ptr<std::vector<std::string>>;

    template <class... Arguments>
    LoggedScreen(Log log, int kind, int argument, Arguments&&... arguments)
        : Base(std::forward<Arguments>(arguments)...), mLog(std::move(log)), mKind(kind), mArgument(argument)
    {
    }
    ~LoggedScreen() override { mLog->push_back("delete " + name()); }

    void buildScreen() override
    {
        mLog->push_back("build " + name());
        this->addToHistory();
    }
    void leaveScreen() override { mLog->push_back("leave " + name()); }
    void screenHook() override { mLog->push_back("hook " + name()); }
    bool historyEntry(ScreenHistoryEntry& entry) const override
    {
        if (mKind == kNoEntryKind)
            return false;
        if (Base::historyEntry(entry))
            return true;
        entry = ScreenHistoryEntry(mKind, mArgument, QString("screen %1").arg(mKind));
        return true;
    }
    int errorRecoveryAction() const override { return recovery; }
    bool canLeave() override { return leaves && Base::canLeave(); }

    std::string name() const { return std::to_string(mKind) + ":" + std::to_string(mArgument); }

    int recovery = 1;
    bool leaves = true;

private:
    // Shared: the screens outlive the navigator's own part of the window.
    Log mLog;
    int mKind;
    int mArgument;
};

using TestScreen = LoggedScreen<HVScreen>;
using TestLobbyScreen = LoggedScreen<HVLobbyScreen>;

// The navigator of the tests: screen 3 is a lobby screen of the argument,
// 99 a screen it does not know (the current one stays), any other kind a
// plain screen.
class NavigatorWindow : public HVMainWindow
{
public:
    static constexpr int kUnknownScreen = 99;

    NavigatorWindow() : HVMainWindow(nullptr, "mainWindow", false) {}
    using HVMainWindow::putBackScreen;
    using HVMainWindow::replaceScreen;
    using HVMainWindow::takeCurrentScreen;

    void showScreen(HVChangeScreenEvent* event) override
    {
        requests.emplace_back(event->screenId, event->argument());
        const int kind = event->screenId;
        const int argument = event->argument();
        if (kind == kUnknownScreen)
            replaceScreen(nullptr);
        else if (kind == kLobbyScreen)
            replaceScreen(new TestLobbyScreen(log, kind, argument, this, "lobbyScreen", argument));
        else
            replaceScreen(new TestScreen(log, kind, argument, this, "screen"));
    }
    // Shows the first screen without a request.
    void start(int kind = kFirstScreen)
    {
        auto* screen = new TestScreen(log, kind, 0, this, "screen");
        screen->buildScreen();
        setInitialScreen(screen);
    }

    // Records the kind of every request for the user's attention.
    void requestAttention(int mode) override
    {
        attentions.push_back(mode);
        HVMainWindow::requestAttention(mode);
    }

    std::vector<std::pair<int, int>> requests;
    std::vector<int> attentions;
    TestScreen::Log log = std::make_shared<std::vector<std::string>>();
};

// Installed on the sink before the window, it sees what the window passes
// on: the types of the display actions and the change-screen requests.
class PassedOnRecorder : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == HVDisplayActionEvent::kType)
            types.push_back(static_cast<HVDisplayActionEvent*>(event)->displayAction()->getType());
        else if (event->type() == HVChangeScreenEvent::kType)
            types.push_back(-static_cast<HVChangeScreenEvent*>(event)->screenId);
        return false;
    }

    // Display-action types, and change-screen requests as their negated
    // screen ids.
    std::vector<int> types;
};

// The colours of the screens' skins: every picture is one solid colour.
namespace uiskin {
inline const QColor kTab(200, 0, 0), kActiveTab(0, 0, 200), kTestSkin(0, 160, 0), kParchment(230, 220, 180);
// The side tab's size.
inline constexpr int kTabWidth = 30;
inline constexpr int kTabHeight = 100;
} // namespace uiskin

// The text engine on the bundled fonts, the platform's style, the generic
// skin with the side tabs and a second skin "_Test"; an event sink, the
// navigator window as sMainWindow and the commands sent through the client
// application kept.
class UiTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        using namespace uiskin;
        QDir(QString::fromStdString(mPictures->path())).mkpath("odbs");
        writePictureStore(mPictures->path() + "/odbs/_Generic",
                          {{"sidetab", {{kTabWidth, kTabHeight}, kTab}},
                           {"button_lg", {{80, 24}, kTab}},
                           {"buttonbar", {{8, 30}, kTab}},
                           {"closebutton", {{14, 14}, kTab}},
                           {"parchment", {{4, 4}, kParchment}},
                           {"sidetab_active", {{kTabWidth, kTabHeight}, kActiveTab}}});
        writePictureStore(mPictures->path() + "/odbs/_Test", {{"sidetab", {{kTabWidth, kTabHeight}, kTestSkin}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Generic", HVPixmapFactory::kSkinImage));
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_Test", HVPixmapFactory::kSkinImage));
        mStyle = std::make_unique<HVStyle>();
        mFormerSink = sEventSink;
        mSink = std::make_unique<HVEventSink>();
        sEventSink = mSink.get();
        mSink->installEventFilter(&mPassedOn);
        mFormerWindow = sMainWindow;
        mWindow = std::make_unique<NavigatorWindow>();
        sMainWindow = mWindow.get();
        setTestNetworkDefaults();
        ClientApplication::instance()->setCommandObserver(
            [this](const NetworkCommand& command) { mSent.emplace_back(command.clone()); });
    }
    void TearDown() override
    {
        mWindow.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        sMainWindow = mFormerWindow;
        mSink.reset();
        sEventSink = mFormerSink;
        // The dispatch asks the synchronisation service about deliveries.
        delete SynchronizationService::instance();
        delete ClientApplication::existingInstance();
        QList<QPointer<QWidget>> leftOver;
        for (QWidget* widget : QApplication::topLevelWidgets())
            leftOver.append(widget);
        for (const QPointer<QWidget>& widget : leftOver)
            delete widget.data();
        flushDeletes();
        mStyle.reset();
        HVSoundService::deleteInstance();
        BundledFontsTest::TearDown();
    }

    // Shows the window with its first screen.
    TestScreen* showFirstScreen()
    {
        mWindow->start();
        mWindow->show();
        return static_cast<TestScreen*>(mWindow->currentScreen());
    }
    // Sends the action to the sink as the pump does.
    static void deliver(DisplayAction& action)
    {
        HVDisplayActionEvent event(&action);
        QCoreApplication::sendEvent(sEventSink, &event);
    }
    // Deletes what was deleted later.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::vector<std::string> sentClassNames() const
    {
        std::vector<std::string> names;
        for (const auto& command : mSent)
            names.push_back(command->getClassName());
        return names;
    }

    // The grab's pixel as an opaque colour.
    static QColor pixel(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).toRgb(); }

    TemporarySettings mSettings;
    std::unique_ptr<HVStyle> mStyle;
    HVEventSink* mFormerSink = nullptr;
    std::unique_ptr<HVEventSink> mSink;
    PassedOnRecorder mPassedOn;
    HVMainWindow* mFormerWindow = nullptr;
    std::unique_ptr<NavigatorWindow> mWindow;
    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};
