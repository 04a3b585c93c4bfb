/*
 * Builds the start menu and the exit screen off a window and checks where their parts stand, which
 * buttons respond and what building them clears. The tests write solid-coloured pictures first,
 * then builtScreen() sizes, builds, styles and grabs the screen, so single pixels tell which
 * picture was drawn where. Layout expectations are relative to the content widget, which is
 * centred in the 1024 by 768 screen. Pictures, URL handlers and the lobby service are shared
 * beyond a single screen, so tests that change them by hand also put them back.
 */
#include "shellfixture.h"

#include "client/ui/vxexitscreen.h"
#include "client/ui/vxmenuscreen.h"
#include "common/kernel/hvmimesourcefactory.h"
#include "common/kernel/hvsettings.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/screenhistoryentry.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvchattext.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "testsupport/menuarchetypes.h"
#include "urlrecorder.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The order here fixes the meaning of the bool lists compared below: the fourth entry is
// campaignButton and the sixth exitButton.
constexpr const char* kMenuButtons[] = {"loginButton",     "deckBuilderButton",  "collectionManagerButton",
                                        "campaignButton",  "singlePlayerButton", "exitButton"};

// Which of the six buttons are enabled, in their order.
std::vector<bool> enabledButtons(const VXMenuScreen& menu)
{
    // A button that is not found counts as not enabled, so a false entry means either absent or
    // disabled.
    std::vector<bool> enabled;
    for (const char* name : kMenuButtons) {
        const auto* button = menu.findChild<HVPushButton*>(name);
        enabled.push_back(button && button->isEnabled());
    }
    return enabled;
}


// The screen built at the size, as it looks.
template <class Screen>
QImage builtScreen(Screen& screen, const QSize& size)
{
    // The size is set before building, so that buildScreen() already works with the size under
    // test. The grab comes last because it must show the styled screen.
    screen.resize(size);
    screen.buildScreen();
    screen.applyStyle();
    return screen.grab().toImage();
}

// Where the content widget stands in the screen.
QPoint contentOrigin(const QWidget& screen)
{
    // The content widget has to exist, so this is for screens already built. mapTo() adds up the
    // offsets of the parents in between, which keeps the point right however deep the content is
    // nested.
    return screen.findChild<QWidget*>("content")->mapTo(&screen, QPoint(0, 0));
}

// The menu on a picture of the size, built as after a logout: where its
// content and its button row stand, and which buttons respond.
void checkMenuLayout(const QImage& image, const VXMenuScreen& menu, const QSize& shown, int rowTop)
{
    using namespace shellskin;
    // The content is centred across: a picture 800 wide leaves (1024 - 800) / 2 = 112 pixels at
    // the left, one 600 wide leaves 212.
    const QPoint origin = contentOrigin(menu);
    EXPECT_EQ(origin.x(), (1024 - shown.width()) / 2);
    EXPECT_EQ(menu.findChild<QWidget*>("content")->size(), shown);
    // The row begins 60 picture pixels above the bottom edge, scaled with the picture: 600 - 60 =
    // 540 at full size, 768 - 30 = 738 at half size. Its width stays 666 in both cases.
    EXPECT_EQ(menu.findChild<QWidget*>("buttonParent")->geometry().topLeft(), QPoint(0, rowTop));
    EXPECT_EQ(menu.findChild<QWidget*>("buttonParent")->width(), 666);
    // One pixel above the row the picture must still show, so the row covers nothing higher than
    // its own top.
    EXPECT_EQ(shellPixel(image, origin + QPoint(shown.width() / 2, rowTop - 1)), kMenuPicture);
    const QWidget* campaigns = menu.findChild<QWidget*>("campaignButton");
    const QPoint button = campaigns->mapTo(menu.findChild<QWidget*>("content"), QPoint(0, 0));
    EXPECT_EQ(button.y(), rowTop);
    EXPECT_EQ(shellPixel(image, origin + button + QPoint(2, 2)), kButton);
    // The pixel just left of the content belongs to the bare screen. This needs a margin of at
    // least one pixel, which both picture sizes leave.
    EXPECT_EQ(shellPixel(image, QPoint(origin.x() - 1, 100)), QColor(Qt::black));
    // Campaigns and Exit respond at once and no progress shows.
    EXPECT_EQ(enabledButtons(menu), std::vector<bool>({false, false, false, true, false, true}));
    EXPECT_EQ(menu.findChild<QWidget*>("progress"), nullptr);
}

TEST_F(ShellTest, OnAScreenLargerThanThePictureTheMenuShowsItUnscaled)
{
    // 800 by 600 fits into 1024 by 768 in both directions, and the expected size is the picture's
    // own: it is not stretched to fill the screen.
    addPictures({{"menubackground", {{800, 600}, shellskin::kMenuPicture}}});
    VXMenuScreen menu(nullptr, nullptr);
    const QImage image = builtScreen(menu, QSize(1024, 768));
    checkMenuLayout(image, menu, QSize(800, 600), 540);
}

TEST_F(ShellTest, OnAScreenHalfThePicturesHeightTheMenuShowsItAtHalfSize)
{
    // The height decides the scale: 768 / 1536 = 0.5 is smaller than 1024 / 1200, about 0.85. Both
    // sides take the same factor, which gives 600 by 768.
    addPictures({{"menubackground", {{1200, 1536}, shellskin::kMenuPicture}}});
    VXMenuScreen menu(nullptr, nullptr);
    const QImage image = builtScreen(menu, QSize(1024, 768));
    checkMenuLayout(image, menu, QSize(600, 768), 738);
}

TEST_F(ShellTest, ThePreloadShowsItsProgressAndRegistersEachSmallPictureOnce)
{
    using namespace shellskin;
    const QColor card(90, 0, 90);
    const QColor kept(0, 90, 90);
    // Every fifth has no image name, the first an integer one, the next
    // three share one.
    ASSERT_TRUE(writeMenuArchetypes(25, [](int number) -> std::optional<std::string> {
        // The order of the tests matters: multiples of five leave first, then 1, so the next
        // branch catches just 2, 3 and 4. The rest get names of their own, such as card6 and
        // card7.
        if (number % 5 == 0)
            return std::nullopt;
        if (number == 1)
            return "#";
        if (number <= 4)
            return "shared";
        return "card" + std::to_string(number);
    }));
    // The three stored pictures differ in size, so the size found later tells which one was
    // registered.
    writePictureStore(mData.path() + "/odbs/cards", {{"small_shared", {{10, 10}, card}},
                                                     {"small_vex_hall", {{12, 12}, card}},
                                                     {"small_card7", {{14, 14}, card}}});
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("cards", HVPixmapFactory::kCardImage));
    // At 3 by 3 this picture cannot be confused with the 14 by 14 one stored under the same name.
    QPixmap registered(3, 3);
    registered.fill(kept);
    HVMimeSourceFactory::setPixmap("small_card7", registered);

    VXMenuScreen menu(nullptr, nullptr);
    // Both the switch and the connection come before the build, because the first progress value,
    // 0, belongs to the expected list.
    menu.setPreloadOnBuild(true);
    std::vector<int> progress;
    QObject::connect(&menu, &VXMenuScreen::preloadProgress, [&](int value) { progress.push_back(value); });
    builtScreen(menu, QSize(1024, 768));
    // During the preload all six buttons are off, even the two that respond at once in a menu
    // built without it.
    EXPECT_EQ(enabledButtons(menu), std::vector<bool>(6, false));
    EXPECT_FALSE(menu.isDataReady());
    // The wait runs the event loop, in which the preload goes on to its end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isDataReady(); }));

    // For 25 archetypes progress is reported at 0, at the full tens and at the total: 25 closes
    // the list although it is no multiple of ten.
    EXPECT_EQ(progress, std::vector<int>({0, 10, 20, 25}));
    EXPECT_EQ(enabledButtons(menu), std::vector<bool>({false, false, false, true, false, true}));
    EXPECT_EQ(HVMimeSourceFactory::pixmap("small_shared").size(), QSize(10, 10));
    EXPECT_EQ(HVMimeSourceFactory::pixmap("small_vex_hall").size(), QSize(12, 12));
    // A name registered before is not loaded again.
    EXPECT_EQ(HVMimeSourceFactory::pixmap("small_card7").size(), QSize(3, 3));
    // Archetype 5 has no image name, so nothing may be registered under a name made from its
    // number.
    EXPECT_TRUE(HVMimeSourceFactory::pixmap("small_card5").isNull());
    // The progress dialog went with the slot.
    EXPECT_EQ(menu.findChild<QWidget*>("progress"), nullptr);
    // The pictures are registered through static calls and would outlast the menu. Null pixmaps
    // take their place so that later tests do not find these names taken.
    for (const char* name : {"small_shared", "small_vex_hall", "small_card7"})
        HVMimeSourceFactory::setPixmap(name, QPixmap());
}

// The launch service's addresses, recorded instead of opened.
struct OpenedPages
{
    OpenedPages()
    {
        // Qt keeps one handler per scheme for the whole process and calls the recorder's "open"
        // slot instead of a browser.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    ~OpenedPages()
    {
        // The destructor's body runs before the recorder member is destroyed, so Qt is not left
        // with a handler that points to a dead object.
        for (const char* scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    UrlRecorder recorder;
};

TEST_F(ShellTest, TheExitScreensChildrenStandAtTheirPlacesAndOpenTheirPages)
{
    using namespace shellskin;
    addPictures({{"demo_bg", {{1000, 740}, kExitPicture}},
                 {"logo_palster", {{90, 40}, kLogo}},
                 {"logo_hvp", {{120, 40}, kLogo}},
                 {"http", {{200, 20}, kLogo}}});
    // The link to the game's page takes its address from the settings, so the entry is written
    // before the screen exists.
    mSettings.settings().writeEntry(VXExitScreen::kGamePageKey, "https://game.vexhall.example/home");
    VXExitScreen screen(nullptr, "exitScreen");
    const QImage image = builtScreen(screen, QSize(1024, 768));
    const QPoint origin = contentOrigin(screen);
    // (1024 - 1000) / 2 = 12: the picture is shown at its own size and centred.
    EXPECT_EQ(origin.x(), 12);
    struct Place
    {
        const char* name;
        QPoint place;
    };
    for (const Place& child : {Place{"palsterLogo", {31, 662}}, Place{"hvpLogo", {137, 662}},
                               Place{"vexhallLink", {287, 672}}, Place{"buyButton", {793, 570}},
                               Place{"exitButton", {793, 600}}}) {
        SCOPED_TRACE(child.name);
        const QWidget* widget = screen.findChild<QWidget*>(child.name);
        ASSERT_NE(widget, nullptr);
        // The places are offsets within the content, and each child has the size it asks for
        // itself.
        EXPECT_EQ(widget->geometry(), QRect(child.place, widget->sizeHint()));
        // Two pixels inside the corner something other than the background must show, one pixel
        // outside it the background itself. Together they pin the drawn corner to the place.
        EXPECT_NE(shellPixel(image, origin + child.place + QPoint(2, 2)), kExitPicture);
        EXPECT_EQ(shellPixel(image, origin + child.place - QPoint(1, 1)), kExitPicture);
    }
    EXPECT_EQ(shellPixel(image, origin + QPoint(33, 664)), kLogo);

    // The recorder keeps the order of the clicks, so the list below also proves which child opens
    // which page.
    OpenedPages opened;
    for (const char* name : {"palsterLogo", "hvpLogo", "vexhallLink"})
        QTest::mouseClick(screen.findChild<HVLabel*>(name), Qt::LeftButton);
    QTest::mouseClick(screen.findChild<HVPushButton*>("buyButton"), Qt::LeftButton);
    EXPECT_EQ(opened.recorder.opened, QList<QUrl>({QUrl(VXExitScreen::kPublisherPage), QUrl(VXExitScreen::kMakerPage),
                                                   QUrl("https://game.vexhall.example/home"),
                                                   QUrl(VXExitScreen::kBuyPage)}));
}

TEST_F(ShellTest, AScaledExitPictureKeepsItsChildrenWhereTheyWere)
{
    using namespace shellskin;
    addPictures({{"demo_bg", {{1024, 1536}, kExitPicture}}});
    VXExitScreen screen(nullptr, "exitScreen");
    builtScreen(screen, QSize(1024, 768));
    // 768 / 1536 = 0.5 halves the picture to 512 by 768. The button is then not moved to its place
    // at (793, 570) but stays at (0, 0), where Qt puts a new child widget.
    EXPECT_EQ(screen.findChild<QWidget*>("content")->size(), QSize(512, 768));
    EXPECT_EQ(screen.findChild<QWidget*>("buyButton")->pos(), QPoint(0, 0));
}

// The start menu and the exit screen each begin afresh: nothing of the
// session before stays to go back to, to read on or to resume.
TEST_F(ShellTest, TheMenuAndTheExitScreenForgetTheSessionBefore)
{
    // Factories rather than finished screens, so that each screen is created after the session it
    // has to forget.
    const std::function<std::unique_ptr<HVScreen>()> screens[] = {
        [] { return std::make_unique<VXMenuScreen>(nullptr, "menu"); },
        [] { return std::make_unique<VXExitScreen>(nullptr, "exitScreen"); },
    };
    for (const auto& make : screens) {
        // The session is set up anew in each round; otherwise the second screen would find it
        // already cleared by the first. The test owns the room and the service gets a bare
        // pointer, so removeLobby() must come before the room is freed.
        auto room = std::make_unique<Lobby>();
        room->setGroupID(2);
        LobbyService* lobbies = LobbyService::instance();
        lobbies->addLobby(room.get());
        lobbies->enterLobby(2);
        lobbies->setAdjournedGame({31, 32}, {3, 4});
        mWindow->pushScreenHistory(ScreenHistoryEntry(3, 2, "General"));
        mWindow->pushScreenHistory(ScreenHistoryEntry(5, 0, "Decks"));
        WatchedScreen lobbyScreen(nullptr, "lobby");
        mWindow->keepLobbyChat(2, &lobbyScreen);
        ASSERT_NE(mWindow->keptChatPanel(), nullptr);
        mWindow->keptChatPanel()->chatText()->setPlainText("Ann: gg");

        std::unique_ptr<HVScreen> screen = make();
        SCOPED_TRACE(screen->objectName().toStdString());
        screen->buildScreen();
        EXPECT_TRUE(mWindow->screenHistory().empty());
        EXPECT_EQ(mWindow->historyPosition(), 0u);
        // The kept panel itself survives the build; what goes is its text.
        EXPECT_TRUE(mWindow->keptChatPanel()->chatText()->toPlainText().isEmpty());
        EXPECT_TRUE(lobbies->getJoinedLobbies().empty());
        EXPECT_TRUE(lobbies->getAdjournedGamePlayers(31, 32).empty());
        // The rooms themselves stay registered.
        EXPECT_EQ(lobbies->getLobby(2), room.get());
        lobbies->removeLobby(room.get());
    }
}

} // namespace
