#include "hubfixture.h"

#include "client/ui/vxcampaigndialog.h"
#include "client/ui/vxcreatepracticegamedialog.h"
#include "client/ui/vxpreferencesdialog.h"
#include "client/widgets/vxmsracebutton.h"
#include "common/all/datadirectory.h"
#include "common/kernel/hvsettings.h"
#include "common/kernel/hvtextengine.h"
#include "common/networking/lobby_command/lobbycommand_join.h"
#include "common/ui/screenhistoryentry.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtextedit.h"
#include "testsupport/messagecapture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

QWidget* lobbyButton(QWidget& hub, int id)
{
    return hub.findChild<QWidget*>(QString("lobbyButton%1").arg(id));
}

QPoint middleIn(QWidget& hub, QWidget* widget)
{
    return widget->mapTo(&hub, widget->rect().center());
}

// Moving from the deck builder's button to the collection's keeps the box
// with the collection's picture; leaving every button hides it only after
// the delay.
TEST_F(HubTest, TheHoverBoxOutlivesAMoveBetweenButtonsAndGoesAfterTheDelay)
{
    using namespace hubskin;
    std::unique_ptr<VXMapScreen> hub = shownHub();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hub.get()));
    QWidget* box = hub->findChild<QWidget*>("descriptionBox");
    QWidget* picture = hub->findChild<QWidget*>("vexhallImage");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(labelColour(picture), kNoSelection);

    QTest::mouseMove(hub.get(), middleIn(*hub, lobbyButton(*hub, VXMapScreen::kDeckBuilderButton)));
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(labelColour(picture), kHoverPictures.at("vx_deckbuilder"));
    QTest::mouseMove(hub.get(), middleIn(*hub, lobbyButton(*hub, VXMapScreen::kCollectionButton)));
    QTest::qWait(VXMapScreen::kLeaveDelayMilliseconds + 100);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(labelColour(picture), kHoverPictures.at("vx_collection"));
    // The box carries its red rule under the title.
    EXPECT_EQ(QColor(static_cast<QLabel*>(box)->pixmap().toImage().pixel(20, 31)).toRgb(), QColor(Qt::red));

    QTest::mouseMove(hub.get(), QPoint(1000, 5));
    EXPECT_TRUE(box->isVisible());
    QTest::qWait(VXMapScreen::kLeaveDelayMilliseconds + 100);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(labelColour(picture), kNoSelection);
}

// The box shows the hovered button's title and description, drawn by the
// text engine on the bundled fonts.
TEST_F(HubTest, TheHoverBoxShowsTheHoveredButtonsTexts)
{
    setDataDirectory(VEXHALL_BUNDLED_STORES);
    HVTextEngine::instance()->initialize();
    setDataDirectory(mData.path() + "/");
    ASSERT_TRUE(HVTextEngine::instance()->hasFontStore());
    std::unique_ptr<VXMapScreen> hub = shownHub();
    auto* box = hub->findChild<QLabel*>("descriptionBox");
    const auto inked = [box](const QRect& area) {
        const QImage image = box->pixmap().toImage();
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        return dark;
    };
    const QRect title(QPoint(10, 6), QPoint(257, 29));
    const QRect description(QPoint(10, 35), QPoint(257, 89));
    hub->handleLobbyButtonEntered(VXMapScreen::kDeckBuilderButton);
    const QImage deckBuilder = box->pixmap().toImage();
    EXPECT_GT(inked(title), 0);
    EXPECT_GT(inked(description), 0);
    hub->handleLobbyButtonEntered(VXMapScreen::kCollectionButton);
    EXPECT_NE(box->pixmap().toImage(), deckBuilder);
    // Practice Mode's single line leaves the description's lower half empty;
    // the deck builder's three lines do not.
    const QRect lowerHalf(QPoint(10, 70), QPoint(257, 89));
    hub->handleLobbyButtonEntered(VXMapScreen::kPracticeButton);
    EXPECT_EQ(inked(lowerHalf), 0);
    hub->handleLobbyButtonEntered(VXMapScreen::kDeckBuilderButton);
    EXPECT_GT(inked(lowerHalf), 0);
    hub.reset();
    HVTextEngine::deleteInstance();
}

// Each hover row's picture; Practice Mode borrows the campaigns' picture.
TEST_F(HubTest, EveryLobbyButtonShowsItsOwnHoverPicture)
{
    std::unique_ptr<VXMapScreen> hub = shownHub();
    const std::pair<int, const char*> rows[] = {
        {VXMapScreen::kCasualButton, "vx_gameslobby"},  {VXMapScreen::kTournamentButton, "vx_tournamentslobby"},
        {VXMapScreen::kCampaignButton, "vx_campaigns"}, {VXMapScreen::kPracticeButton, "vx_campaigns"},
        {VXMapScreen::kDeckBuilderButton, "vx_deckbuilder"}, {VXMapScreen::kCollectionButton, "vx_collection"},
        {VXMapScreen::kTradeButton, "vx_tradelobby"},
    };
    for (const auto& [id, name] : rows) {
        hub->handleLobbyButtonEntered(id);
        EXPECT_EQ(labelColour(hub->findChild<QWidget*>("vexhallImage")), hubskin::kHoverPictures.at(name)) << id;
    }
}

// The lobby buttons join their group as a general member of the logged-in
// account or ask for their screen; an unknown id does nothing.
TEST_F(HubTest, LobbyButtonsJoinTheirGroupOrAskForTheirScreen)
{
    HVSettings::setAccountID(4711);
    std::unique_ptr<VXMapScreen> hub = shownHub();
    HubScreenRequests requests;
    struct Row
    {
        int button;
        int group;
        int screen;
    };
    for (const Row& row : {Row{VXMapScreen::kCasualButton, 2, 0}, Row{VXMapScreen::kTournamentButton, 5, 0},
                           Row{VXMapScreen::kTradeButton, 3, 0}, Row{VXMapScreen::kDeckBuilderButton, 0, 5},
                           Row{VXMapScreen::kCollectionButton, 0, 4}, Row{5, 0, 0}}) {
        SCOPED_TRACE(row.button);
        mSent.clear();
        requests.requests.mRequests.clear();
        if (QWidget* button = lobbyButton(*hub, row.button))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            hub->handleLobbyButtonClicked(row.button);
        if (row.group) {
            ASSERT_EQ(sentClassNames(), std::vector<std::string>{"LobbyCommand_Join"});
            const auto& join = static_cast<const LobbyCommand_Join&>(*mSent.front());
            EXPECT_EQ(join.getGroupID(), row.group);
            EXPECT_EQ(join.getRole(), 1);
            EXPECT_EQ(join.getAccountID(), 4711);
        } else if (row.screen == VXMainWindow::kDeckBuilderScreen || row.screen == VXMainWindow::kCollectionScreen) {
            // The navigator builds the deck builder or the collection,
            // which announce deck building; nothing is joined.
            EXPECT_EQ(sentClassNames(), std::vector<std::string>{"LobbyCommand_ChangeStatus"});
        } else {
            EXPECT_TRUE(mSent.empty());
        }
        EXPECT_EQ(requests.ids(), row.screen ? std::vector<int>{row.screen} : std::vector<int>{});
    }
    mSent.clear();
    QTest::mouseClick(hub->findChild<QWidget*>("logoutButton"), Qt::LeftButton);
    EXPECT_EQ(requests.ids(), std::vector<int>{VXMainWindow::kLogoutToLogin});
    HVSettings::setAccountID(0);
}

// The race, lore and link buttons open their pages, each a setting with a
// built-in default; Strategies and Articles share the archive index.
TEST_F(HubTest, RaceLoreAndLinkButtonsOpenTheirPages)
{
    mSettings.settings().writeEntry(QString(VXMapScreen::kRacePageKey) + "/human", "https://manual.example/human");
    mSettings.settings().writeEntry(QString(VXMapScreen::kLorePageKey) + "/2", "https://archive.example/breachfall");
    std::unique_ptr<VXMapScreen> hub = shownHub();
    HubPages pages;
    for (const char* name : {"Human", "Silica", "Breachfall", "Riotwake", "Strategies", "Articles", "FAQ/Help"})
        QTest::mouseClick(hub->findChild<QWidget*>(name), Qt::LeftButton);
    const QString archive = VXMapScreen::archivePage();
    EXPECT_EQ(pages.recorder.opened,
              QList<QUrl>({QUrl("https://manual.example/human"), QUrl(VXMapScreen::racePage(20017)),
                           QUrl("https://archive.example/breachfall"), QUrl(VXMapScreen::lorePage(3)),
                           QUrl(archive), QUrl(archive), QUrl(VXMapScreen::faqPage())}));
    // Every race and card set has a page of its own.
    QSet<QString> distinct;
    for (int race = 20017; race <= 20026; ++race)
        distinct.insert(VXMapScreen::racePage(race));
    for (int lore = 1; lore <= 3; ++lore)
        distinct.insert(VXMapScreen::lorePage(lore));
    EXPECT_EQ(distinct.size(), 13);
    EXPECT_FALSE(distinct.contains(archive));
    EXPECT_TRUE(VXMapScreen::racePage(20016).isEmpty());
    EXPECT_TRUE(VXMapScreen::lorePage(4).isEmpty());
}

// The Preferences link opens the game's preferences through the main window
// and no web page.
TEST_F(HubTest, ThePreferencesLinkOpensTheGamesPreferences)
{
    std::unique_ptr<VXMapScreen> hub = shownHub();
    HubPages pages;
    ASSERT_EQ(mWindow->findChild<QWidget*>("prefDialog"), nullptr);
    QTest::mouseClick(hub->findChild<QWidget*>("Preferences"), Qt::LeftButton);
    auto* dialog = mWindow->findChild<VXPreferencesDialog*>("prefDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(pages.recorder.opened.isEmpty());
    delete dialog;
}

// The four link buttons stand in the title bar of the navigation panel,
// which has nothing above it; its pictures start below them.
TEST_F(HubTest, TheLinkButtonsStandInTheNavigationPanelsTitleBar)
{
    std::unique_ptr<VXMapScreen> hub = shownHub();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hub.get()));
    auto* navFrame = hub->findChild<HVContainerBG*>("navFrame");
    ASSERT_NE(navFrame, nullptr);
    EXPECT_EQ(navFrame->topWidget(), nullptr);
    const QImage shown = hub->grab().toImage();
    const QWidget* pictures = hub->findChild<QWidget*>("navPanel");
    ASSERT_NE(pictures, nullptr);
    int right = 0;
    for (const char* name : {"Strategies", "Articles", "FAQ/Help", "Preferences"}) {
        SCOPED_TRACE(name);
        auto* button = hub->findChild<QWidget*>(name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->parentWidget(), navFrame);
        const QRect placed = button->geometry();
        EXPECT_GE(placed.top(), 8);
        EXPECT_LE(placed.bottom(), 8 + 46);
        EXPECT_LT(placed.bottom(), pictures->mapTo(navFrame, QPoint(0, 0)).y());
        EXPECT_GT(placed.left(), right);
        right = placed.right();
        const QPoint corner = button->mapTo(hub.get(), QPoint(2, 2));
        EXPECT_EQ(QColor(shown.pixel(corner)).toRgb(), shellskin::kButton);
    }
    // The row is centred on the panel.
    const int left = hub->findChild<QWidget*>("Strategies")->geometry().left();
    EXPECT_NEAR(left - 8, navFrame->width() - 8 - right, 30);
}

// The message of the day follows the main window; of its links only web
// addresses open, the others are logged.
TEST_F(HubTest, TheMessageOfTheDayFollowsTheWindowAndOpensOnlyWebLinks)
{
    std::unique_ptr<VXMapScreen> hub = shownHub();
    auto* motd = hub->findChild<HVTextEdit*>("motdText");
    ASSERT_NE(motd, nullptr);
    emit mWindow->motdUpdated("Servers restart at noon.");
    EXPECT_EQ(motd->toPlainText(), "Servers restart at noon.");

    HubPages pages;
    MessageCapture messages;
    for (const char* link : {"https://www.vexhall.example/news", "file:///etc/passwd", "javascript:alert(1)",
                             "http://www.vexhall.example/"})
        emit motd->linkClicked(link);
    EXPECT_EQ(pages.recorder.opened,
              QList<QUrl>({QUrl("https://www.vexhall.example/news"), QUrl("http://www.vexhall.example/")}));
    int logged = 0;
    for (const std::string& text : messages.texts())
        logged += text.find("not a web address") != std::string::npos;
    EXPECT_EQ(logged, 2);
}

// The campaign and the practice dialog are remembered; a hub built to
// return to them reopens the last one, and the choice survives the hub.
TEST_F(HubTest, AHubBuiltToReturnReopensTheDialogChosenLast)
{
    VXMapScreen::setLastDialogChoice(0);
    {
        std::unique_ptr<VXMapScreen> hub = shownHub();
        QTest::mouseClick(lobbyButton(*hub, VXMapScreen::kCampaignButton), Qt::LeftButton);
        auto* campaigns = hub->findChild<VXCampaignDialog*>("campaignDialog");
        ASSERT_NE(campaigns, nullptr);
        EXPECT_TRUE(campaigns->isVisible());
    }
    EXPECT_EQ(VXMapScreen::lastDialogChoice(), VXMapScreen::kCampaignButton);
    {
        std::unique_ptr<VXMapScreen> hub = shownHub(true);
        EXPECT_NE(hub->findChild<VXCampaignDialog*>("campaignDialog"), nullptr);
        EXPECT_EQ(hub->findChild<VXCreatePracticeGameDialog*>(), nullptr);
        hub->handleLobbyButtonClicked(VXMapScreen::kPracticeButton);
    }
    EXPECT_EQ(VXMapScreen::lastDialogChoice(), VXMapScreen::kPracticeButton);
    std::unique_ptr<VXMapScreen> again = shownHub(true);
    EXPECT_NE(again->findChild<VXCreatePracticeGameDialog*>("createPracticeGameDialog"), nullptr);
    EXPECT_EQ(again->findChild<VXCampaignDialog*>(), nullptr);
    std::unique_ptr<VXMapScreen> plain = shownHub(false);
    EXPECT_EQ(plain->findChild<VXCreatePracticeGameDialog*>(), nullptr);
    ScreenHistoryEntry entry;
    EXPECT_TRUE(plain->historyEntry(entry));
    EXPECT_EQ(entry.kind, 2);
    EXPECT_EQ(entry.argument, 0);
    EXPECT_EQ(entry.label, "Main Menu");
}

// A race button asks for 147 x 32 whatever its label and shows the base
// picture of its state under the race emblem.
TEST_F(HubTest, RaceButtonsKeepTheirSizeAndPaintTheirStateUnderTheEmblem)
{
    using namespace hubskin;
    for (const QString& label : {QString(), QString("Kej  "), QString(200, 'W')}) {
        VXMSRaceButton button(nullptr, "race");
        button.setText(label);
        EXPECT_EQ(button.sizeHint(), QSize(147, 32)) << label.size();
    }
    std::unique_ptr<VXMapScreen> hub = shownHub();
    auto* human = hub->findChild<VXMSRaceButton*>("Human");
    ASSERT_NE(human, nullptr);
    EXPECT_EQ(human->racePixmapName(), "button_race_Human");
    EXPECT_EQ(human->text(), "Human  ");
    EXPECT_EQ(human->id(), 20021);
    const auto pixelAt = [human](const QPoint& point) { return QColor(human->grab().toImage().pixel(point)).toRgb(); };
    EXPECT_EQ(pixelAt({5, 5}), kEmblem);
    EXPECT_EQ(pixelAt({60, 28}), kRaceBase);
    human->setDown(true);
    EXPECT_EQ(pixelAt({60, 28}), kRaceDown);
    human->setDown(false);
    human->setCheckable(true);
    human->setChecked(true);
    EXPECT_EQ(pixelAt({60, 28}), kRaceDown);
    human->setChecked(false);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hub.get()));
    QTest::mouseMove(hub.get(), middleIn(*hub, human) + QPoint(40, 10));
    EXPECT_EQ(pixelAt({60, 28}), kRaceOver);
}

} // namespace
