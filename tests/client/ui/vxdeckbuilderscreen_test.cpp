#include "deckbuilderscreenfixture.h"

#include "client/kernel/vxlimiteddeckbuildercontroller.h"
#include "client/kernel/vxstyle.h"
#include "client/ui/vxlimiteddeckbuilderscreen.h"
#include "client/widgets/vxdeckstatistics.h"
#include "client/widgets/vxemaildeckdialog.h"
#include "client/widgets/vxtestdraw.h"
#include "common/client/clientapplication.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvframebox.h"
#include "common/widgets/hvwidgetutils.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtabbar.h"
#include "rules/property/vxdeck.h"
#include "testsupport/contexttranslator.h"
#include "testsupport/messagecapture.h"
#include "testsupport/scripteddeckrules.h"

#include <QBoxLayout>
#include <QFrame>
#include <QSignalSpy>
#include <QTest>
#include <QTemporaryDir>

#include <algorithm>

namespace {

QString trackerText(int order, int orderTotal)
{
    return QString("<img src=\"small_icon_order\" offset=\"2\"> <b>%1</b> (%2)  ").arg(order).arg(orderTotal);
}

} // namespace

// The deck panel's bar: the race choice with "Choose..." and the ten races,
// Open and Save on the screen, the tech tracker; both panels without tabs.
TEST_F(DeckBuilderScreenTest, TheDeckPanelCarriesTheRaceChoiceFileButtonsAndTracker)
{
    HVDropDownButton* races = controller()->raceDropDown();
    ASSERT_NE(races, nullptr);
    EXPECT_EQ(races->objectName(), "raceDropDown");
    ASSERT_EQ(races->items().size(), 11u);
    EXPECT_EQ(races->items()[0].mText, "Choose...");
    EXPECT_EQ(races->selectedValue(), 0);
    EXPECT_EQ(races->items()[1].mText, " <img src=\"small_icon_cyber\" offset=\"2\"><img src=\"small_icon_entropy\" "
                                       "offset=\"2\"> Android");
    EXPECT_EQ(races->items()[9].mText, "<img src=\"small_icon_mind\" offset=\"2\"><img src=\"small_icon_entropy\" "
                                       "offset=\"2\"> Thrass");
    EXPECT_EQ(races->items()[9].mValue, 20024);
    EXPECT_NE(mScreen->findChild<HVPushButton*>("openButton"), nullptr);
    EXPECT_NE(mScreen->findChild<HVPushButton*>("saveButton"), nullptr);
    EXPECT_NE(mScreen->findChild<VXTechTracker*>("techTracker"), nullptr);
    EXPECT_EQ(mScreen->collectionPanel()->tabBar(), nullptr);
    EXPECT_EQ(mScreen->deckPanel()->panelTitle(), "Deck");
    EXPECT_EQ(mScreen->collectionPanel()->panelTitle(), "Collection");
    EXPECT_EQ(collection()->getData().toString(), QString::number(kAccount));
    EXPECT_EQ(mScreen->defaultCardSize(), 3);
}

// A race chosen narrows the sliders and plays its sound and marks the deck;
// cards moved in feed the title and the tech tracker once per turn of the
// loop; a long title is cut; the saved deck keeps its race, and opened
// again it shows that race without being modified.
TEST_F(DeckBuilderScreenTest, RaceCardsTitleAndTrackerFollowTheDeckThroughSaveAndOpen)
{
    MessageCapture sounds;
    chooseFromPopup(controller()->raceDropDown(), 20020);
    settle();
    EXPECT_TRUE(sounds.contains("Failed to open: ferrier")) << "Ferrier's sound is asked for";
    EXPECT_EQ(sliderRanges(), (std::vector<std::pair<int, int>>{{0, 9}, {0, 9}, {0, 0}, {0, 0}, {0, 0}}));
    EXPECT_TRUE(mScreen->isDeckChanged());

    VXTechTracker* tracker = controller()->techTracker();
    controller()->setDeckTitle("Twenty-one characters", false);
    addToDeck(mCards[0]);
    addToDeck(mCards[1]);
    addToDeck(mCards[2]);
    EXPECT_EQ(tracker->text(), "") << "the count waits for the loop";
    settle();
    EXPECT_EQ(tracker->text(), trackerText(3, 5) + "<img src=\"small_icon_mind\" offset=\"2\"> <b>1</b> (1)  ");
    EXPECT_EQ(mScreen->deckPanel()->titleText(), "Twenty-one charac... loaded (3 Cards)");
    controller()->setDeckTitle("Exactly twenty chars", false);
    EXPECT_EQ(mScreen->deckPanel()->titleText(), "Exactly twenty chars loaded (3 Cards)");
    // A place marker in the deck's name is the player's text, not the count's place.
    controller()->setDeckTitle("Deck %2", false);
    EXPECT_EQ(mScreen->deckPanel()->titleText(), "Deck %2 loaded (3 Cards)");

    QTemporaryDir directory;
    const QString path = directory.filePath("ferrier.vxk");
    ASSERT_TRUE(mScreen->performSaveDeckToPath(path));
    std::unique_ptr<Deck> saved = DeckDB::instance()->getDeck(path.toStdString());
    auto* raced = dynamic_cast<VXDeck*>(saved.get());
    ASSERT_NE(raced, nullptr);
    EXPECT_EQ(raced->getRace(), 20020);
    EXPECT_EQ(raced->getCardCount(), 3);

    // A Thrass deck saved elsewhere opens with Thrass and its techs.
    raced->setRace(20024);
    const QString thrass = directory.filePath("thrass.vxk");
    ASSERT_TRUE(DeckDB::instance()->exportDeck(raced, thrass.toStdString()));
    QSignalSpy raceChanges(controller()->raceDropDown(), qOverload<>(&HVDropDownButton::valueChanged));
    mScreen->performOpenDeck(thrass);
    settle();
    EXPECT_EQ(controller()->raceDropDown()->selectedValue(), 20024);
    EXPECT_EQ(raceChanges.size(), 0);
    EXPECT_FALSE(mScreen->isDeckChanged());
    EXPECT_EQ(sliderRanges(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 9}, {0, 0}, {0, 0}, {0, 9}}));
    EXPECT_EQ(deckCards(), (std::vector<int>{mCards[0], mCards[1], mCards[2]}));

    // A new deck: the race back to "Choose..." without a change, the
    // tracker and the count empty.
    mScreen->clearDeck();
    controller()->resetDeckOptions();
    settle();
    EXPECT_EQ(controller()->raceDropDown()->selectedValue(), 0);
    EXPECT_EQ(raceChanges.size(), 0);
    EXPECT_EQ(tracker->text(), "");
    EXPECT_FALSE(mScreen->deckPanel()->titleText().contains("Cards"));
}

// A deck of cards without techs shows an empty tracker; cards the store does
// not know are skipped; several changes in one turn count once.
TEST_F(DeckBuilderScreenTest, TheTrackerCountsTheLatestListOnce)
{
    VXTechTracker* tracker = controller()->techTracker();
    const struct {
        const char* what;
        std::vector<std::vector<int>> lists;
        QString text;
    } cases[] = {
        {"no techs", {{mCards[2], mCards[2]}}, ""},
        {"unknown ids skipped", {{mCards[0], 999999}}, trackerText(2, 2)},
        {"the latest of three", {{mCards[3]}, {mCards[2]}, {mCards[0], mCards[0], mCards[2]}}, trackerText(2, 4)},
        {"order left out at 0", {{mCards[3], mCards[2]}},
         "<img src=\"small_icon_mind\" offset=\"2\"> <b>2</b> (2)  "
         "<img src=\"small_icon_entropy\" offset=\"2\"> <b>4</b> (4)  "},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        for (const std::vector<int>& list : each.lists)
            tracker->setCardList(list);
        settle();
        EXPECT_EQ(tracker->text(), each.text);
    }
}

// Validation opens one dialog over the screen for the deck with its race.
TEST_F(DeckBuilderScreenTest, ValidationOpensOnce)
{
    ScriptedDeckRules::install();
    addToDeck(mCards[0]);
    mScreen->validateDeck();
    mScreen->validateDeck();
    settle();
    EXPECT_EQ(mScreen->findChildren<HVGenericDialog*>("deckValidation").size(), 1);
    DeckBuilderUtilities::destroyInstance();
}

// The validation dialog's tabs are the validator's own, special, draft and
// basic formats, the basic ones lit; a click on each shows that tab's
// formats.
TEST_F(DeckBuilderScreenTest, EachValidationTabShowsItsOwnFormats)
{
    ScriptedDeckRules* rules = ScriptedDeckRules::install();
    rules->mFormats = {10, 11, 12};
    addToDeck(mCards[0]);
    mScreen->validateDeck();
    settle();
    auto* dialog = mScreen->findChild<HVGenericDialog*>("deckValidation");
    ASSERT_NE(dialog, nullptr);
    auto* tabs = qobject_cast<HVTabBar*>(dialog->containerBG()->tabBar());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 3);
    // The formats of the grid shown under the tabs.
    const auto shownFormats = [dialog] {
        QStringList names;
        for (const QFrame* grid : dialog->findChildren<QFrame*>("grid_frame"))
            if (grid->isVisible())
                for (const HVPushButton* format : grid->findChildren<HVPushButton*>("format"))
                    names << format->text();
        return names;
    };
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(shownFormats(), QStringList{"Format 10"});
    const struct {
        int tab;
        const char* title;
        const char* format;
    } cases[] = {{0, "Special Formats", "Format 12"}, {1, "Draft Formats", "Format 11"}, {2, "Basic Formats", "Format 10"}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.title);
        EXPECT_EQ(tabs->tabText(each.tab), each.title);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRectangle(each.tab).center());
        settle();
        EXPECT_EQ(tabs->currentIndex(), each.tab);
        EXPECT_EQ(shownFormats(), QStringList{each.format});
    }
    DeckBuilderUtilities::destroyInstance();
}

// The limited deck builder draws from the tournament's pool and has no Open
// or Save in its bar; with no card size stored its cards show at the game's
// half size, as in the deck builder.
TEST_F(DeckBuilderScreenTest, TheLimitedBuilderUsesThePoolWithoutFileButtons)
{
    ClientApplication::instance()->setTournamentInfo(321, 0, -1, 0);
    auto* limited = new VXLimitedDeckBuilderScreen(nullptr, "limitedDeck");
    limited->buildScreen();
    auto* limitedController = qobject_cast<VXLimitedDeckBuilderController*>(limited->controller());
    ASSERT_NE(limitedController, nullptr);
    EXPECT_EQ(limitedController->currentCollectionSource()->getData().toString(), "limitedCollection-321");
    EXPECT_EQ(limited->findChild<HVPushButton*>("openButton"), nullptr);
    EXPECT_EQ(limited->findChild<HVPushButton*>("saveButton"), nullptr);
    EXPECT_NE(limitedController->raceDropDown(), nullptr);
    EXPECT_NE(qobject_cast<VXFilterPanel*>(limited->filterPanel()), nullptr);
    for (HVCanvasContainer* canvas : {limited->collectionCanvas(), limited->deckCanvas()}) {
        ASSERT_NE(canvas, nullptr);
        EXPECT_FLOAT_EQ(canvas->getScale(), 0.5f);
    }
    delete limited;
    ClientApplication::instance()->setTournamentInfo(0, 0, -1, 0);
}

// Opened for a general room, the screen holds the room's chat: the panel
// stands in a column of the chat frame, 16 pixels inside it, both on the
// skin's stretching fill.
TEST_F(DeckBuilderScreenTest, TheChatOfAGeneralRoomStandsInAColumnOfItsFrame)
{
    constexpr int roomId = 77;
    // Registered while the test runs.
    struct Room : Lobby {
        Room()
        {
            setGroupID(roomId);
            setLobbyType(kGeneralRoomType);
            LobbyService::instance()->addLobby(this);
        }
        ~Room() override { LobbyService::instance()->removeLobby(this); }
    } room;
    auto screen = std::make_unique<VXDeckBuilderScreen>(nullptr, "roomDeckBuilder");
    screen->setLobbyID(roomId);
    screen->buildScreen();
    screen->resize(1100, 800);
    screen->show();
    settle();
    HVChatPanel* chat = screen->chatPanel();
    HVFrameBox* frame = screen->chatFrame();
    ASSERT_NE(chat, nullptr);
    ASSERT_NE(frame, nullptr);
    auto* column = qobject_cast<QBoxLayout*>(frame->layout());
    ASSERT_NE(column, nullptr);
    EXPECT_NE(column->indexOf(chat), -1);
    EXPECT_EQ(column->contentsMargins(), QMargins(16, 16, 16, 16));
    EXPECT_EQ(chat->geometry().topLeft(), QPoint(16, 16));
    const QColor fill(20, 20, 70);
    const QImage chatFill = HVWidgetUtils::backgroundPixmap(chat).toImage();
    ASSERT_FALSE(chatFill.isNull());
    EXPECT_EQ(QColor(chatFill.pixel(0, 0)), fill);
    const QImage frameFill = frame->fillPixmap().toImage();
    ASSERT_FALSE(frameFill.isNull());
    EXPECT_EQ(QColor(frameFill.pixel(0, 0)), fill);
    screen.reset();
}

// The deck's statistics, test draw and mail open the game's own windows,
// the statistics and the test draw once: a second press while one is open
// only says so; the test draw deals from every copy in the deck and refuses
// an empty deck.
TEST_F(DeckBuilderScreenTest, TheDeckToolsOpenTheGamesWindowsOnce)
{
    ScriptedDeckRules::install();
    {
        // Both refusals of an empty deck are the game's texts.
        ContextTranslator translator;
        mScreen->doTestDraw();
        mScreen->doDeckStatistics();
        settle();
        EXPECT_EQ(mScreen->findChild<VXTestDraw*>("testDraw"), nullptr);
        EXPECT_EQ(mScreen->findChild<HVGenericDialog*>("deckStatistics"), nullptr);
        EXPECT_EQ(errorTexts(),
                  (std::vector<QString>{"VXDeckBuilderController|You have no cards in your deck to test draw.",
                                        "VXDeckBuilderController|You must have cards in your draw deck to view deck "
                                        "statistics."}));
        closeErrorBoxes();
    }

    addToDeck(mCards[0]);
    addToDeck(mCards[0]);
    addToDeck(mCards[2]);
    MessageCapture messages;
    mScreen->doTestDraw();
    mScreen->doTestDraw();
    mScreen->doDeckStatistics();
    mScreen->doDeckStatistics();
    // The controller looks for an open one also when called directly.
    mScreen->controller()->showDeckStatistics();
    settle();
    EXPECT_EQ(std::count(messages.texts().begin(), messages.texts().end(), "Already open"), 3);
    const QList<VXTestDraw*> draws = mScreen->findChildren<VXTestDraw*>("testDraw");
    ASSERT_EQ(draws.size(), 1) << "a second press opens no second test draw";
    std::vector<int> dealt = draws.front()->deckCards();
    std::sort(dealt.begin(), dealt.end());
    std::vector<int> expected{mCards[0], mCards[0], mCards[2]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dealt, expected);
    EXPECT_EQ(mScreen->findChildren<HVGenericDialog*>("deckStatistics").size(), 1);
    EXPECT_NE(mScreen->findChild<VXDeckStatistics*>("deckStatisticsPage"), nullptr);
    // The opening hand of six asks more than the three copies.
    EXPECT_EQ(errorTexts(), std::vector<QString>{"No cards remain in your draw deck."});
    closeErrorBoxes();

    mScreen->emailDeck();
    settle();
    EXPECT_NE(mScreen->findChild<VXEmailDeckDialog*>("emailDeck"), nullptr);
    EXPECT_TRUE(errorTexts().empty());
    DeckBuilderUtilities::destroyInstance();
}

// Both card canvases lie on black with their cards 11 by 15 pixels apart and
// 6 by 8 in from the edges; the test draw opens 300 by 250 pixels into the
// screen, 150 by 250 while the main window is compact.
TEST_F(DeckBuilderScreenTest, TheCanvasesAreSpacedOnBlackAndTheTestDrawOpensIntoTheScreen)
{
    for (HVCanvasContainer* canvas : {mScreen->collectionCanvas(), mScreen->deckCanvas()}) {
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->getSpacing(), QPoint(11, 15));
        EXPECT_EQ(canvas->getMargin(), QPoint(6, 8));
    }
    {
        // The background is the game's style's.
        VXStyle style;
        HVCanvasContainer canvas(nullptr);
        canvas.buildCanvas();
        controller()->setBackground(&canvas);
        canvas.resize(200, 150);
        EXPECT_EQ(QColor(canvas.grab().toImage().pixel(100, 75)), QColor(Qt::black));
    }
    addToDeck(mCards[0]);
    const struct {
        int height;
        QPoint at;
    } cases[] = {{800, {300, 250}}, {600, {150, 250}}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.height);
        QResizeEvent resize(QSize(1000, each.height), mWindow->size());
        QCoreApplication::sendEvent(mWindow.get(), &resize);
        ASSERT_EQ(mWindow->isCompactMode(), each.height == 600);
        mScreen->doTestDraw();
        settle();
        QPointer<VXTestDraw> draw = mScreen->findChild<VXTestDraw*>("testDraw");
        ASSERT_FALSE(draw.isNull());
        EXPECT_EQ(draw->pos(), mScreen->mapToGlobal(each.at));
        delete draw.data();
        closeErrorBoxes();
    }
}
