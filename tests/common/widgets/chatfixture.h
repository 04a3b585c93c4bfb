/*
 * Builds the setting that the chat tests share: a lobby with three members, a current account and
 * a chat panel driven by simulated typing. An observer on the application copies each command it
 * is shown into mSent, which tests read whole or filtered by class. SetUp makes no panel, so a
 * test first arranges its state and then calls panel(), before type(), lines() or lastLine(),
 * which use the panel without a check.
 */
#pragma once

#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/all/corefactories.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/networking/account_command/accountcommandfactories.h"
#include "common/networking/lobby_command/lobbycommandfactories.h"
#include "common/networking/lobbyservice.h"
#include "common/networking/match_command/matchcommandfactories.h"
#include "common/networking/networkingfactories.h"
#include "common/networking/trade_command/tradecommandfactories.h"
#include "common/networking/networkcommand.h"
#include "common/networking/serverregion.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvchattext.h"
#include "common/widgets/hvlineedit.h"
#include "testsupport/networkdefaults.h"
#include "testsupport/receivedcommand.h"
#include "testsupport/testmainwindow.h"
#include "widgetfixture.h"

#include <QTest>

#include <memory>
#include <vector>

// A chat in room 7 of the user "Me" (account 5) with Ann (8) and Bob (9).
// The commands handed to the service are kept as the service would read
// their bytes.
class ChatTest : public WidgetTest
{
protected:
    static constexpr int kMe = 5;
    static constexpr int kAnn = 8;
    static constexpr int kBob = 9;
    static constexpr int kRoom = 7;

    void SetUp() override
    {
        WidgetTest::SetUp();
        setTestNetworkDefaults();
        registerCoreFactories();
        registerNetworkingFactories();
        registerLobbyCommandFactories();
        registerAccountCommandFactories();
        registerTradeCommandFactories();
        registerMatchCommandFactories();
        mRoom = std::make_unique<Lobby>();
        mRoom->setGroupID(kRoom);
        // The service gets a plain pointer; mRoom keeps the ownership.
        LobbyService::instance()->addLobby(mRoom.get());
        // The first pair fixes the element type, an int with a C string, and the bare braces after
        // it convert to that.
        for (const auto& [id, name] : {std::pair{kMe, "Me"}, {kAnn, "Ann"}, {kBob, "Bob"}}) {
            AccountRegistry::instance()->findOrCreate(id)->setName(name);
            mRoom->addMember(id, kGeneralRole);
        }
        ClientApplication* application = ClientApplication::instance();
        application->setCurrentAccount(kMe);
        HVSettings::setAccountID(kMe);
        application->setCommandObserver([this](const NetworkCommand& command) {
            std::unique_ptr<NetworkCommand> received = receivedCopy(command);
            // On a null copy the assertion fails the test but returns from this lambda only, so
            // nothing is stored and the test body goes on.
            ASSERT_NE(received, nullptr);
            mSent.push_back(std::move(received));
        });
    }

    void TearDown() override
    {
        // The panel is destroyed first, while the application and the room still exist. Deleting
        // the application comes before the fixture ends because its observer holds this fixture's
        // pointer.
        mPanel.reset();
        delete ClientApplication::existingInstance();
        setServerRegion(0);
        mRoom.reset();
        WidgetTest::TearDown();
    }

    // A built panel of the room (or of another lobby id).
    HVChatPanel& panel(int lobbyId = kRoom)
    {
        // A second call builds the new panel before the old one is destroyed, and references to
        // the old one are then invalid.
        mPanel = std::make_unique<HVChatPanel>(nullptr, "chatPanel", lobbyId);
        mPanel->setShowUserList(false);
        mPanel->buildPanel();
        return *mPanel;
    }

    // Types the line into the panel's input and presses Return.
    void type(const QString& line)
    {
        mPanel->inputLine()->setText(line);
        QTest::keyClick(mPanel->inputLine(), Qt::Key_Return);
    }

    // Matches derived classes too. The pointers belong to mSent and are invalid once it is
    // cleared.
    template <class Command>
    std::vector<const Command*> sent() const
    {
        std::vector<const Command*> commands;
        for (const auto& command : mSent)
            if (auto* typed = dynamic_cast<const Command*>(command.get()))
                commands.push_back(typed);
        return commands;
    }

    // The markup of the view's lines.
    QStringList lines() const { return mPanel->chatText()->lines(); }
    QString lastLine() const { return lines().isEmpty() ? QString() : lines().last(); }

    // Members are destroyed in reverse order, so the panel also goes before the room if TearDown
    // has not reset them.
    std::unique_ptr<Lobby> mRoom;
    std::unique_ptr<HVChatPanel> mPanel;
    std::vector<std::unique_ptr<NetworkCommand>> mSent;
};

// A main window that writes down the attention asked of it.
class AttentionWindow : public TestMainWindow
{
public:
    using TestMainWindow::TestMainWindow;
    // Does not call the base method, so a request leaves nothing but its entry here.
    void requestAttention(int mode) override { attention.push_back(mode); }
    std::vector<int> attention;
};
