/*
 * Checks how a match is observed from a lobby member's menu and from commands typed into the chat.
 * The setup puts two matches into the casual lobby, shows that lobby's screen and builds a
 * separate user list for the same lobby. The tests vary the options of the open match and the
 * host's ignore list, ask the list for a member's match or trigger its menu entry, and read the
 * result from the commands in mSent. The lobby must give the matches back before the base fixture
 * is torn down.
 */
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/ui/hvjoingamedialog.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvchattext.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvuserlistview.h"
#include "lobbyfixture.h"

namespace {

// The user list and the chat of the casual lobby's screen, where Ann plays
// match 30 (open to observers) and the started match 31, and Bob plays none.
class LobbyMembersTest : public LobbyScreenTest
{
protected:
    void SetUp() override
    {
        LobbyScreenTest::SetUp();
        Lobby* lobby = LobbyService::instance()->getLobby(HVLobbyScreen::kCasualLobby);
        for (int match : {kOpenMatch, kStartedMatch})
            lobby->addChild(LobbyService::instance()->getMatch(match));
        mScreen = showLobby(HVLobbyScreen::kCasualLobby);
        // The list has no parent and is not the one inside the screen, so the test owns it and has
        // to name its lobby itself.
        mUsers = std::make_unique<HVUserListView>(nullptr, "userList");
        mUsers->setLobbyId(HVLobbyScreen::kCasualLobby);
        mUsers->applyFontSize();
    }

    void TearDown() override
    {
        // The list goes before the lobby it reads is changed.
        mUsers.reset();
        // The fixture owns the matches, not the lobby.
        Lobby* lobby = LobbyService::instance()->getLobby(HVLobbyScreen::kCasualLobby);
        // Done before the base teardown, while the lobby and the matches can still be looked up.
        for (int match : {kOpenMatch, kStartedMatch})
            lobby->removeChild(LobbyService::instance()->getMatch(match));
        LobbyScreenTest::TearDown();
    }

    // The observer joins sent, by match.
    std::vector<int> observedMatches() const
    {
        std::vector<int> matches;
        for (const LobbyCommand_Join* join : sent<LobbyCommand_Join>()) {
            // A wrong role fails the test but does not stop the loop, so the match is still
            // listed.
            EXPECT_EQ(join->getRole(), kObserverRole);
            matches.push_back(join->getGroupID());
        }
        return matches;
    }

    // Types into the chat's input of the lobby screen and submits with Return. A missing input
    // ends only this helper, not the calling test.
    void type(const QString& line) const
    {
        auto* input = mScreen->chatPanel()->findChild<HVLineEdit*>("inputWidget");
        ASSERT_NE(input, nullptr);
        QTest::keyClicks(input, line);
        QTest::keyClick(input, Qt::Key_Return);
    }

    HVLobbyScreen* mScreen = nullptr;
    std::unique_ptr<HVUserListView> mUsers;
};

TEST_F(LobbyMembersTest, ObserveMatchIsOfferedForTheMatchAMemberPlays)
{
    constexpr int32_t ignoreListKey = 4115;
    Match* open = LobbyService::instance()->getMatch(kOpenMatch);
    // Zed watches Ann's open match.
    open->addMember(kZed, kObserverRole);
    Account* host = AccountRegistry::instance()->find(kAnn);
    // A match of 0 means there is nothing to observe. Options and ignore list are set afresh for
    // each case, but the lobby screen, once replaced, is not put back, so "no lobby screen" must
    // stay last.
    const struct {
        const char* name;
        int account;
        IntegerList openOptions;
        IntegerList ignoredByHost;
        bool otherScreen;
        int match;
    } cases[] = {
        {"Ann's open match", kAnn, {Lobby::kObserversOption}, {}, false, kOpenMatch},
        {"Bob plays none", kBob, {Lobby::kObserversOption}, {}, false, 0},
        // The user would watch: whom the host ignores is asked of the user,
        // never of the member.
        {"the host ignores the user", kZed, {Lobby::kObserversOption}, {kUser}, false, 0},
        {"the host ignores the member", kZed, {Lobby::kObserversOption}, {kZed}, false, kOpenMatch},
        // The first match of the member counts, though the second is open.
        {"Ann's first match is closed", kAnn, {Lobby::kBuddiesOnlyOption}, {}, false, 0},
        {"no lobby screen", kAnn, {Lobby::kObserversOption}, {}, true, 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        open->setProperty(1, Lobby::kOptionsKey, integerListValue(each.openOptions));
        host->setProperty(ignoreListKey, integerListValue(each.ignoredByHost));
        if (each.otherScreen)
            mWindow->replaceScreen(new TestScreen(mWindow->log, 1, 0, mWindow.get(), "screen"));
        // Runs pending deferred deletions, so a screen replaced just above is not left around when
        // the list is asked.
        flushDeletes();
        EXPECT_EQ(mUsers->matchOfAccount(each.account, false), each.match);
        std::unique_ptr<HVPopupMenu> menu(mUsers->createUserMenu(each.account));
        // The observe entry must agree with matchOfAccount(), while the info entry stays enabled
        // even for a member without a match.
        EXPECT_EQ(menu->isItemEnabled(HVUserListView::kObserve), each.match != 0);
        EXPECT_TRUE(menu->isItemEnabled(HVUserListView::kGetInfo));
    }
}

TEST_F(LobbyMembersTest, ObserveMatchObservesTheMembersMatch)
{
    // Calls the entry directly, past its disabled state in the menu: with no match for Bob,
    // nothing may be sent.
    mUsers->itemSelected(HVUserListView::kObserve, kBob);
    EXPECT_TRUE(mSent.empty());
    mUsers->itemSelected(HVUserListView::kObserve, kAnn);
    EXPECT_EQ(observedMatches(), std::vector<int>{kOpenMatch});
    // A protected match asks for its password first.
    mSent.clear();
    // Setting the property replaces the whole list, so the observers option is repeated; the
    // password is then the only difference from the open match.
    LobbyService::instance()
        ->getMatch(kOpenMatch)
        ->setProperty(1, Lobby::kOptionsKey, integerListValue({Lobby::kObserversOption, Lobby::kPasswordOption}));
    mUsers->itemSelected(HVUserListView::kObserve, kAnn);
    EXPECT_TRUE(mSent.empty());
    EXPECT_NE(mScreen->findChild<QWidget*>("passDialog"), nullptr);
}

TEST_F(LobbyMembersTest, TheMatchCommandsOfTheChatJoinAndObserveOnTheLobbyScreen)
{
    type("/observegame 30");
    EXPECT_EQ(observedMatches(), std::vector<int>{kOpenMatch});
    // Observing sends its join at once, without the join dialog.
    EXPECT_EQ(mScreen->findChild<HVJoinGameDialog*>("joinGameDialog"), nullptr);
    // The extra spaces around the number must not matter. This command only opens the dialog; the
    // single join found below is still the one from observing.
    type("/joingame  30 ");
    EXPECT_NE(mScreen->findChild<HVJoinGameDialog*>("joinGameDialog"), nullptr);
    EXPECT_EQ(sentClassNames(), std::vector<std::string>{"LobbyCommand_Join"});
    type("/observegame 77");
    EXPECT_TRUE(mScreen->chatPanel()->chatText()->toPlainText().endsWith("* Sorry, 77 was not a valid matchID."));
    // The unknown match is answered in the chat alone, so the count stays at 1.
    EXPECT_EQ(mSent.size(), 1u);
}

} // namespace
