/*
 * Builds lobby screens for various lobby ids inside the hub test shell and checks their layout,
 * their resizing and their choice of skin. The fixture first registers plain coloured pictures,
 * then a helper constructs, sizes and builds a screen, in that order. Tests that need a lobby
 * known to the service register it before building. Screen change requests are caught at the event
 * sink, so a test can read the requested ids while the shell stays where it is.
 */
#include "hubfixture.h"

#include "client/kernel/vxlobbydatasource.h"
#include "client/kernel/vxtournamentdatasource.h"
#include "client/ui/vxlobbyscreen.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvcreategamebar.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvuserlistview.h"
#include "testsupport/values.h"

#include <QSplitter>

namespace {

namespace lobbyskin {
// Three clearly different flat colours, so that a single pixel is enough to tell which picture a
// screen took.
inline const QColor kTrade(200, 120, 40);
inline const QColor kGames(40, 120, 200);
inline const QColor kTournaments(120, 200, 40);
} // namespace lobbyskin

// Keeps the change-screen requests from the main window and writes them
// down.
class HeldScreenRequests : public QObject
{
public:
    // Qt runs the most recently installed filter first, so this one sees a request before filters
    // already on the sink.
    HeldScreenRequests() { sEventSink->installEventFilter(this); }
    ~HeldScreenRequests() override { sEventSink->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != HVChangeScreenEvent::kType)
            return false;
        ids.push_back(static_cast<HVChangeScreenEvent*>(event)->screenId);
        // Returning true ends the event's delivery; every other event type returns false above and
        // travels on.
        return true;
    }
    std::vector<int> ids;
};

// The shell with the three culture pictures and lobbies registered with
// the lobby service for the test.
class LobbyScreenTest : public HubTest
{
protected:
    void SetUp() override
    {
        HubTest::SetUp();
        using namespace lobbyskin;
        addPictures({{"bg_tradelobby", {{30, 30}, kTrade}},
                     {"bg_gameslobby2", {{30, 30}, kGames}},
                     {"bg_tournamentslobby", {{30, 30}, kTournaments}}});
    }
    std::unique_ptr<VXLobbyScreen> builtLobby(int lobbyId)
    {
        auto screen = std::make_unique<VXLobbyScreen>(mWindow.get(), "lobbyScreen", lobbyId);
        // The height of 768 is the base from which the chat height test computes its expected
        // match panel heights.
        screen->resize(1024, 768);
        screen->buildScreen();
        return screen;
    }
};

// The lobby id decides the data source, the view toggle, the create-game
// bar (never with Quick Join), the tutorial link and the culture picture.
TEST_F(LobbyScreenTest, EachLobbyIdGetsItsLayout)
{
    using namespace lobbyskin;
    struct Row
    {
        int lobby;
        bool tournamentSource;
        bool viewToggle;
        bool createGameBar;
        bool tutorialLink;
        QColor culture;
    };
    // Lobby 3 is the one row with the trade picture and lobby 5 the one with a tournament source;
    // lobby 8 has neither toggle, bar nor link.
    const Row rows[] = {
        {2, false, true, true, false, kGames},          {3, false, true, true, false, kTrade},
        {4, false, true, true, true, kGames},           {5, true, false, false, false, kTournaments},
        {6, false, true, true, true, kGames},           {8, false, false, false, false, kGames},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.lobby);
        registerLobby(row.lobby, Lobby::kGeneralRoomType);
        std::unique_ptr<VXLobbyScreen> screen = builtLobby(row.lobby);
        EXPECT_EQ(screen->objectName(), "lobbyScreen");
        ASSERT_NE(screen->dataSource(), nullptr);
        if (row.tournamentSource)
            EXPECT_NE(qobject_cast<VXTournamentDataSource*>(screen->dataSource()), nullptr);
        else
            EXPECT_NE(qobject_cast<VXLobbyDataSource*>(screen->dataSource()), nullptr);
        EXPECT_EQ(screen->dataSource()->parent(), screen.get());
        EXPECT_EQ(screen->matchPanel()->hasViewToggle(), row.viewToggle);
        EXPECT_EQ(screen->matchPanel()->parent(), screen->splitter());
        auto* bar = screen->findChild<HVCreateGameBar*>();
        EXPECT_EQ(bar != nullptr, row.createGameBar);
        if (bar) {
            ASSERT_NE(bar->findChild<QWidget*>("quickJoin"), nullptr);
            // isHidden tells that the button itself was hidden. The screen is not shown in this
            // test, so isVisible would be false for any button and prove nothing.
            EXPECT_TRUE(bar->findChild<QWidget*>("quickJoin")->isHidden());
        }
        // Lives for one row only, so the ids start empty each time and the filter is gone before
        // the next screen is built.
        HeldScreenRequests requests;
        emit screen->chatPanel()->goToBasicTutorial();
        // No event loop runs between the signal and this line, so the request has to reach the
        // sink during the emit itself.
        EXPECT_EQ(requests.ids, row.tutorialLink ? std::vector<int>{13} : std::vector<int>{});
        auto* culture = screen->findChild<HVFrameBox*>("cultureElement");
        ASSERT_NE(culture, nullptr);
        EXPECT_EQ(QColor(culture->fillPixmap().toImage().pixel(0, 0)).toRgb(), row.culture);
        auto* users = screen->findChild<HVUserListView*>("userListWidget");
        ASSERT_NE(users, nullptr);
        EXPECT_EQ(screen->chatPanel()->userList(), users);
        EXPECT_EQ(screen->splitter()->handleWidth(), 10);
        // The match tiles stand apart on the lobby's own backdrop.
        if (HVCanvasContainer* canvas = screen->canvasContainer()) {
            EXPECT_EQ(canvas->getMargin(), QPoint(6, 15));
            EXPECT_EQ(canvas->getSpacing(), QPoint(6, 15));
        }
        // The two lobbies without a canvas are also the two rows without a view toggle.
        EXPECT_EQ(screen->canvasContainer() != nullptr, row.lobby != 5 && row.lobby != 8);
    }
}

// The user panel stays between 210 and 310 pixels wide whatever the
// window's width.
TEST_F(LobbyScreenTest, TheCitizensPanelKeepsItsWidthLimits)
{
    std::unique_ptr<VXLobbyScreen> screen = builtLobby(2);
    auto* panel = screen->findChild<HVContainerBG*>("userPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->panelTitle(), "Citizens");
    screen->show();
    for (const int width : {800, 1024, 2400}) {
        screen->resize(width, 768);
        // Lets pending layout work finish, so that the width read next belongs to the new size.
        QCoreApplication::processEvents();
        EXPECT_GE(panel->width(), VXLobbyScreen::kUserPanelMinimumWidth) << width;
        EXPECT_LE(panel->width(), VXLobbyScreen::kUserPanelMaximumWidth) << width;
    }
    // The limits are also set on the widget itself, so they bind the splitter handle as well as a
    // window resize.
    EXPECT_EQ(panel->minimumWidth(), VXLobbyScreen::kUserPanelMinimumWidth);
    EXPECT_EQ(panel->maximumWidth(), VXLobbyScreen::kUserPanelMaximumWidth);
}

// The chat keeps its height when the screen grows or shrinks: the match
// panel above it takes the difference.
TEST_F(LobbyScreenTest, TheChatKeepsItsHeightWhenTheScreenIsResized)
{
    std::unique_ptr<VXLobbyScreen> screen = builtLobby(2);
    // The screen is a child of the window and becomes visible only once the window is, so both are
    // shown before any height is measured.
    mWindow->show();
    screen->show();
    QCoreApplication::processEvents();
    auto* chat = screen->findChild<HVFrameBox*>("chatFrame");
    ASSERT_NE(chat, nullptr);
    const int chatHeight = chat->height();
    const int matchHeight = screen->matchPanel()->height();
    // A chat without height would make the comparisons below pass without meaning.
    ASSERT_GT(chatHeight, 0);
    for (const int height : {1100, 900}) {
        screen->resize(1024, height);
        QCoreApplication::processEvents();
        EXPECT_EQ(chat->height(), chatHeight) << height;
        // Both steps are measured from the first height of 768: at 1100 the match panel must have
        // gained 332 pixels, at 900 it must have gained 132, which is 200 less than the step
        // before.
        EXPECT_EQ(screen->matchPanel()->height(), matchHeight + height - 768) << height;
    }
}

// A held lobby becomes the current lobby and names its skin; an unknown
// id builds all the same and keeps the style's skin.
TEST_F(LobbyScreenTest, AHeldLobbyBecomesCurrentAndNamesTheSkin)
{
    Lobby* casual = registerLobby(2, Lobby::kGeneralRoomType);
    // Set before the screen is built, so the skin name is there whenever the screen looks it up.
    casual->setFirstSetProperty(VXLobbyScreen::kSkinKey, stringValue("_VXNight"));
    std::unique_ptr<VXLobbyScreen> screen = builtLobby(2);
    EXPECT_EQ(ClientApplication::instance()->getLobby(), casual);
    EXPECT_EQ(screen->skinName(), "_VXNight");

    // The first screen is still alive here. Id 44 must neither replace the current lobby nor pick
    // up that lobby's skin.
    std::unique_ptr<VXLobbyScreen> unknown = builtLobby(44);
    EXPECT_EQ(ClientApplication::instance()->getLobby(), casual);
    EXPECT_EQ(unknown->skinName(), VXStyle::kSkin);
    EXPECT_EQ(unknown->matchPanel()->panelTitle(), unknown->lobbyName());
}

} // namespace
