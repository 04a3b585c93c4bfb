#include "gamescreenmatch.h"

#include "client/kernel/vxplaymatedge.h"
#include "client/kernel/vxplaymatentity.h"
#include "client/kernel/vxplaymatnode.h"
#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxplaymatsummary.h"
#include "client/widgets/vxfleetcanvascontainer.h"
#include "client/widgets/vxfleetdisplay.h"
#include "client/widgets/vxfleetdisplayelement.h"
#include "client/widgets/vxmodificationlabel.h"
#include "client/widgets/vxmodificationlist.h"
#include "common/account/account.h"
#include "common/account/accountregistry.h"
#include "common/client/displayaction.h"
#include "common/game/gameturn.h"
#include "common/game/pileplayarea.h"
#include "common/game/playerplayarea.h"
#include "common/kernel/hvcarddatasource.h"
#include "common/kernel/hvdisplayactionevent.h"
#include "common/lobby/lobby.h"
#include "common/networking/lobbyservice.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasitem.h"
#include "common/widgets/hvcanvassprite.h"
#include "common/widgets/hvcanvasview.h"
#include "client/widgets/vxtexttogglebutton.h"
#include "common/widgets/hvchatpanel.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvstaticcard.h"
#include "common/widgets/hvtextedit.h"
#include "testsupport/messagecapture.h"
#include "testsupport/screenshot.h"

#include <QDir>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QGraphicsLineItem>
#include <QImage>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Where the scene point shows in the view's viewport.
QPoint viewportPoint(HVCanvasView* view, const QPointF& scenePoint)
{
    return view->mapFromScene(scenePoint);
}

// A left-button drag with real mouse events on the viewport the press
// lands in, which keeps the pointer while the button is held: pressed at
// the start, moved past the drag distance, then on to the end and released.
void dragOnViewport(QWidget* viewport, const QPoint& start, const QPoint& end)
{
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    QTest::mouseMove(viewport, start + QPoint(12, 12));
    QTest::mouseMove(viewport, end + QPoint(1, 1));
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

// The screen's game log as the player reads it.
std::string loggedOn(VXGameScreen& screen)
{
    return screen.getChatPanel()->chatText()->toPlainText().toStdString();
}

// How often the line stands in the screen's game log.
int timesLogged(VXGameScreen& screen, const std::string& line)
{
    const std::string text = loggedOn(screen);
    int count = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
        ++count;
    return count;
}

// The name of the match's card.
std::string nameOf(VXMainController& match, int elementID)
{
    std::string name;
    return dynamic_cast<VXCard*>(match.getPlayElement(elementID))->getName(name);
}

// The pixels of the colour in the rectangle of the image.
int pixelsOf(const QImage& image, const QRect& area, const QColor& colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// A star system that no lane joins to the one given, but the black hole;
// 0 when there is none.
int systemOutOfReach(const VXGameDataSource& source, const VXMainController& match, int from)
{
    for (const auto& [systemID, system] : source.starSystems())
        if (systemID != from && match.getEdgeID(from, systemID) == 0 && systemID != match.getBlackHoleID())
            return systemID;
    return 0;
}

// The first star system one lane from the one given, but the black hole;
// 0 when there is none.
int systemOneLaneAway(const VXGameDataSource& source, const VXMainController& match, int from)
{
    for (const auto& [systemID, system] : source.starSystems())
        if (systemID != from && match.getEdgeID(from, systemID) > 0 && systemID != match.getBlackHoleID())
            return systemID;
    return 0;
}

// The game log's line for a drop of the fleet at the one system on the
// other, refused.
std::string cannotReachLine(VXMainController& match, int from, int to)
{
    return "* The fleet at " + nameOf(match, from) + " cannot reach " + nameOf(match, to)
           + ": a fleet is sent only to a system one lane away.";
}

// The game log's line for a drop of the fleet at the one system on the
// other, a lane away, refused because no ship of it leaves its system.
std::string noShipLine(VXMainController& match, int from, int to)
{
    return "* The fleet at " + nameOf(match, from) + " has no ship that leaves its system to carry it to " + nameOf(match, to) + ".";
}

// The practice match on the game screen: in planning the player drags his
// fleet to the next star system, and the match gets its waypoint; Go plays
// the turn, and the fleet leaves its system, follows the lane and is filed
// at the next one, where the board now draws it. A hand card dragged onto
// the system its play may target is played there and its target line
// drawn; "Quit Game" of the game menu leaves for the start menu.
TEST_F(GameScreenMatchTest, APracticeMatchIsPlayedOnTheBoard)
{
    openMatch();
    ASSERT_NE(source(), nullptr);
    EXPECT_EQ(mScreen->getPlayArea()->currentWidget(), mScreen->getGameCanvas());
    EXPECT_EQ(source()->getCurrentPhase(), VXGameScreen::kPlanningPhase);
    // The planning's research list waits for an answer first.
    EXPECT_TRUE(source()->isUIInteractionDisabled());
    source()->handleTechSelected(0, 0);
    settleUntil([this] { return !source()->isUIInteractionDisabled(); });
    ASSERT_FALSE(source()->isUIInteractionDisabled());
    EXPECT_TRUE(mScreen->getGoButton()->isEnabled());

    const int home = homeSystem(1);
    const int fleetID = addScout(1, home);
    VXPlaymatFleet* fleet = source()->getFleet(fleetID);
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->getStarSystemID(), home);
    int next = 0;
    for (const auto& [systemID, system] : source()->starSystems())
        if (next == 0 && systemID != home && mController->getEdgeID(home, systemID) > 0)
            next = systemID;
    ASSERT_NE(next, 0);
    VXPlaymatNode* nextSystem = source()->getStarSystem(next);

    HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    const QImage before = board->viewport()->grab().toImage();
    takeRecord();
    QSignalSpy destinations(source(), qOverload<int, int>(&VXGameDataSource::fleetDestinationSet));
    QSignalSpy routes(source(), qOverload<int, int, int, int>(&VXGameDataSource::fleetDestinationSet));
    dragOnViewport(board->viewport(), viewportPoint(board, fleet->getSprite()->sceneBoundingRect().center()),
                   viewportPoint(board, nextSystem->getPosition()));
    // The dot runs from the animation's next frame after the answer.
    settleUntil([fleet] { return fleet->getMotionIndicator() && fleet->getMotionIndicator()->isVisible(); });
    const std::string waypoints = takeRecord();
    EXPECT_NE(waypoints.find("setWaypointForFleet\t1\t" + std::to_string(fleetID) + "\t" + std::to_string(next)),
              std::string::npos)
        << waypoints;
    EXPECT_EQ(std::count(waypoints.begin(), waypoints.end(), '\n'), 1) << "one waypoint for the one fleet";
    // The match answers with the fleet's destination along the lane.
    QSignalSpy& answered = routes.isEmpty() ? destinations : routes;
    ASSERT_FALSE(answered.isEmpty());
    EXPECT_EQ(answered.last().at(0).toInt(), fleetID);
    ASSERT_NE(fleet->getMotionIndicator(), nullptr);
    EXPECT_TRUE(fleet->getMotionIndicator()->isVisible()) << "the motion dot runs";

    QTest::mouseClick(mScreen->getGoButton(), Qt::LeftButton);
    EXPECT_FALSE(mScreen->getGoButton()->isEnabled());
    bool left = false;
    for (int wait = 0; wait < 100 && fleet->getStarSystemID() != next; ++wait) {
        settle(50);
        left = left || fleet->getStarSystemID() != home;
    }
    EXPECT_TRUE(left) << "the fleet left its system";
    ASSERT_EQ(fleet->getStarSystemID(), next);
    IntegerList filed;
    nextSystem->getFleetsOfPlayer(1, filed);
    EXPECT_EQ(filed, IntegerList{fleetID});
    // The icon is drawn again once the fleet is filed; under load that may
    // take a few passes of the event loop.
    const QColor green(Qt::green);
    QImage after;
    QRect drawn;
    for (int wait = 0; wait < 40; ++wait) {
        settle(50);
        after = board->viewport()->grab().toImage();
        drawn = board->mapFromScene(fleet->getSprite()->sceneBoundingRect()).boundingRect() & after.rect();
        if (!drawn.isEmpty() && pixelsOf(after, drawn, green) > 40)
            break;
    }
    ASSERT_FALSE(drawn.isEmpty());
    // The fleet's icon is framed in the player's colour.
    EXPECT_EQ(pixelsOf(before, drawn, green), 0);
    EXPECT_GT(pixelsOf(after, drawn, green), 40) << "the board draws the fleet in its new slot";

    // The rest of the turn's display waits behind the battle's holds.
    for (int wait = 0; wait < 200 && source()->getCurrentPhase() != VXGameScreen::kPlanningPhase; ++wait)
        settle(50);
    ASSERT_EQ(source()->getCurrentPhase(), VXGameScreen::kPlanningPhase);
    source()->handleTechSelected(0, 0);
    settle();
    ASSERT_FALSE(source()->isUIInteractionDisabled());

    CardList hand;
    mController->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
    ASSERT_FALSE(hand.empty());
    const int cardID = hand.front()->getElementID();
    mController->mTargets[cardID] = {next};
    HVCanvasView* handView = mScreen->getHandContainer()->getCanvasView();
    HVCanvasItem* sprite = mScreen->getHandDataSource()->spriteForElement(cardID);
    ASSERT_NE(sprite, nullptr);
    const QPoint dropPoint = handView->viewport()->mapFromGlobal(
        board->viewport()->mapToGlobal(viewportPoint(board, nextSystem->getPosition())));
    takeRecord();
    dragOnViewport(handView->viewport(), viewportPoint(handView, sprite->sceneBoundingRect().center()), dropPoint);
    settle();
    EXPECT_EQ(takeRecord(), "cardPlayed\t1\t" + std::to_string(cardID) + "\ncardSelected\t1\t" + std::to_string(next) + "\n");
    // The match names the card's chosen target.
    mController->queueIntegerAction(20069, {cardID, next});
    settle();
    EXPECT_EQ(mScreen->getCardTarget(cardID), next);
    const QList<QGraphicsLineItem*>& lines = mScreen->targetLines();
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.last()->line().p2(), QPointF(nextSystem->getPosition()));
    EXPECT_EQ(lines.first()->pen().color(), QColor(Qt::magenta));
    const QImage lined = board->viewport()->grab().toImage();
    const QPoint middle = board->mapFromScene(lines.last()->line().center());
    EXPECT_GE(pixelsOf(lined, QRect(middle - QPoint(3, 3), QSize(7, 7)) & lined.rect(), QColor(Qt::magenta)), 7)
        << "the line up to the target is drawn";
    // The system, then one of the fleet's units aimed at, lists the card
    // among its related elements.
    auto relates = [cardID](const VXPlaymatBase* object) {
        IntegerList related;
        object->collectRelatedElementIDs(related);
        return !related.empty() && related.back() == cardID;
    };
    EXPECT_TRUE(relates(nextSystem));
    IntegerList units;
    fleet->appendEntityIDs(units);
    ASSERT_FALSE(units.empty());
    mController->queueIntegerAction(20069, {cardID, units.front()});
    settle();
    EXPECT_FALSE(relates(nextSystem));
    EXPECT_TRUE(relates(source()->getEntity(units.front())));

    // The first turn's research choice closed, no dialog stands in front
    // of the board: Escape opens the game menu.
    emit source()->closeTechChoiceDialog();
    settle();
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_Escape);
    auto* menu = mScreen->findChild<HVGenericDialog*>("menuDialog");
    ASSERT_NE(menu, nullptr);
    HVPushButton* quit = nullptr;
    for (HVPushButton* button : menu->findChildren<HVPushButton*>())
        if (button->text() == "Quit Game")
            quit = button;
    ASSERT_NE(quit, nullptr);
    QTest::mouseClick(quit, Qt::LeftButton);
    const std::vector<std::pair<int, int>> startMenu{{1, 0}};
    EXPECT_EQ(mScreenRequests.mRequests, startMenu);
}

// A double-click on a jump lane or on the empty board recentres the board
// on the point; one on a star system does not, nor any while a battle takes
// the board's place.
TEST_F(GameScreenMatchTest, DoubleClicksRecentreOnLanesAndEmptyBoardOnly)
{
    openMatch();
    VXGameDataSource* board = source();
    ASSERT_NE(board, nullptr);
    settle();
    HVCanvasContainer* canvas = mScreen->getGameCanvas();
    QGraphicsView* view = canvas->getCanvasView();
    QWidget* viewport = view->viewport();
    const auto onScreen = [view](const HVCanvasItem* item) {
        return view->mapFromScene(item->sceneBoundingRect().center());
    };
    // The first point of the viewport's grid under no item.
    QPoint empty(-1, -1);
    for (int y = 20; y < viewport->height() && empty.x() < 0; y += 20)
        for (int x = 20; x < viewport->width() && empty.x() < 0; x += 20)
            if (view->items(QPoint(x, y)).isEmpty())
                empty = QPoint(x, y);
    ASSERT_GE(empty.x(), 0) << "no empty board in view";
    // A lane's segment in view with nothing over it.
    QPoint onLane(-1, -1);
    for (const auto& [laneID, lane] : board->jumpLanes())
        for (const HVCanvasSprite* segment : lane->getSegments())
            if (onLane.x() < 0 && viewport->rect().contains(onScreen(segment)) &&
                view->itemAt(onScreen(segment)) == segment)
                onLane = onScreen(segment);
    ASSERT_GE(onLane.x(), 0) << "no lane's segment in view";
    const HVCanvasItem* system = board->getStarSystem(homeSystem(1))->getSprite();
    const QPoint onSystem = onScreen(system);
    const struct {
        const char* name;
        QPoint point;
        bool battle;
        bool recentres;
    } cases[] = {
        {"empty board", empty, false, true},
        {"jump lane", onLane, false, true},
        {"star system", onSystem, false, false},
        {"empty board during a battle", empty, true, false},
        {"jump lane during a battle", onLane, true, false},
    };
    const QRect area = canvas->rect();
    const QPoint centre((area.left() + area.right()) / 2, (area.top() + area.bottom()) / 2);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.battle)
            emit board->battleStarted(homeSystem(1));
        const QPoint before = board->getScrollPosition();
        const QPoint offset = centre - canvas->mapFromGlobal(viewport->mapToGlobal(each.point));
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, each.point);
        settle();
        EXPECT_EQ(board->getScrollPosition(), each.recentres ? before + offset : before);
        if (each.battle) {
            emit board->battleEnded();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            board->setScrollPosition(before, true);
        }
        settle();
    }
}

// Space on the board puts its view back: no pan, no scroll, the zoom of 1;
// in the chat's input line it is a blank.
TEST_F(GameScreenMatchTest, SpaceOnTheBoardPutsTheViewBackAndInTheChatLineIsABlank)
{
    openMatch();
    VXGameDataSource* board = source();
    ASSERT_NE(board, nullptr);
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_Plus);
    board->setScrollPosition(QPoint(40, 30), false);
    board->setPanOffset(QPoint(5, 6));
    ASSERT_NE(board->getScaleFactor(), 1.0);
    HVLineEdit* line = mScreen->getChatPanel()->inputLine();
    ASSERT_NE(line, nullptr);
    line->setText("a");
    QTest::keyClick(line, Qt::Key_Space);
    EXPECT_EQ(line->text(), "a ");
    EXPECT_NE(board->getScaleFactor(), 1.0);
    EXPECT_EQ(board->getPanOffset(), QPoint(5, 6));
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_Space);
    EXPECT_EQ(board->getScaleFactor(), 1.0);
    EXPECT_EQ(board->getScrollPosition(), QPoint(0, 0));
    EXPECT_EQ(board->getPanOffset(), QPoint(0, 0));
    EXPECT_EQ(line->text(), "a ");
}

// On the board "-" zooms out, F9 skips the battle's animations in the
// combat and F10 the rest of the turn.
TEST_F(GameScreenMatchTest, TheBoardsKeysZoomOutAndSkipTheBattleOrTheTurn)
{
    openMatch();
    VXGameDataSource* board = source();
    ASSERT_NE(board, nullptr);
    board->setScaleFactor(1.0, true);
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(board->getScaleFactor(), 0.95);
    ClientApplication::instance()->postAction(115, mController->getGameID(), VXGameDataSource::kCombatPhase, 1);
    mLoop->pumpDisplayActions();
    ASSERT_EQ(board->getCurrentPhase(), VXGameDataSource::kCombatPhase);
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_F9);
    EXPECT_TRUE(board->isSkippingBattleAnimations());
    EXPECT_FALSE(board->isSkippingToNextTurn());
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_F10);
    EXPECT_TRUE(board->isSkippingToNextTurn());
}

// "+" typed in the chat's input line is text; elsewhere on the screen it
// zooms the board. The text toggle shows the game log and the chat, the
// chat alone, then the log alone. A card title in the log is a link to
// the card.
TEST_F(GameScreenMatchTest, KeysOfTheChatLineAreTextAndTheToggleFiltersTheLinkedLog)
{
    openMatch();
    HVLineEdit* line = mScreen->getChatPanel()->inputLine();
    ASSERT_NE(line, nullptr);
    // The toggle, the Go button and a stretch of 1 stand in a layout of
    // their own at the end of the input row, whose line keeps the row's
    // stretch.
    QHBoxLayout* row = mScreen->getChatPanel()->inputRow();
    ASSERT_GT(row->count(), 0);
    auto* buttons = qobject_cast<QHBoxLayout*>(row->itemAt(row->count() - 1)->layout());
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->spacing(), 5);
    ASSERT_EQ(buttons->count(), 3);
    EXPECT_EQ(buttons->itemAt(0)->widget(), mScreen->findChild<VXTextToggleButton*>("ttButton"));
    EXPECT_EQ(buttons->itemAt(1)->widget(), mScreen->getGoButton());
    EXPECT_NE(buttons->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(buttons->stretch(2), 1);
    const double scale = source()->getScaleFactor();
    QTest::keyClick(line, Qt::Key_Plus);
    EXPECT_EQ(line->text(), "+");
    EXPECT_EQ(source()->getScaleFactor(), scale);
    QTest::keyClick(mScreen->getGameCanvas(), Qt::Key_Plus);
    EXPECT_GT(source()->getScaleFactor(), scale);
    EXPECT_EQ(line->text(), "+");

    HVChatPanel* chat = mScreen->getChatPanel();
    chat->textReceived("<chattext>Ann: hello</chattext>");
    mScreen->addGameLogText("<cardtitle cardid=42>Zyphra</cardtitle> moves");
    auto* toggle = mScreen->findChild<VXTextToggleButton*>("ttButton");
    ASSERT_NE(toggle, nullptr);
    const struct
    {
        bool chat;
        bool log;
    } views[] = {{true, false}, {false, true}, {true, true}};
    for (const auto& view : views) {
        QTest::mouseClick(toggle, Qt::LeftButton);
        const QString shown = chat->chatText()->toPlainText();
        EXPECT_EQ(shown.contains("Ann: hello"), view.chat) << shown.toStdString();
        EXPECT_EQ(shown.contains("* Zyphra moves"), view.log) << shown.toStdString();
    }
    const QTextDocument* document = chat->chatText()->document();
    const QTextCursor title = document->find("Zyphra");
    ASSERT_FALSE(title.isNull());
    const QTextCharFormat format = title.charFormat();
    EXPECT_TRUE(format.isAnchor());
    EXPECT_EQ(format.anchorHref(), "42");
    EXPECT_EQ(format.foreground().color(), QColor("#e5c895"));
}

// A standalone match signs nobody in: a line said in its chat is echoed
// under the name the board gives the player.
TEST_F(GameScreenMatchTest, ALineSaidInTheMatchsChatIsEchoedUnderThePlayersName)
{
    openMatch();
    HVChatPanel* chat = mScreen->getChatPanel();
    HVLineEdit* line = chat->inputLine();
    ASSERT_NE(line, nullptr);
    const QString name = HVChatPanel::getAccountNameForID(VXMainController::kHumanAccountID);
    ASSERT_FALSE(name.isEmpty());
    QTest::keyClicks(line, "hello there");
    QTest::keyClick(line, Qt::Key_Return);
    const QString shown = chat->chatText()->toPlainText();
    EXPECT_TRUE(shown.contains(name + ": hello there")) << shown.toStdString();
    EXPECT_FALSE(shown.contains("Player1")) << shown.toStdString();
}

// A player's name from a peer or a saved game holding markup shows in the
// game log as the text it is: no picture it names is read, no link made.
TEST_F(GameScreenMatchTest, AMarkupNameInTheLogShowsAsTextAndLoadsNothing)
{
    openMatch();
    const QColor fileColour(1, 254, 3);
    QTemporaryDir directory;
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(fileColour);
    const QString file = directory.filePath("picture.png");
    ASSERT_TRUE(picture.save(file));
    Player* opponent = mController->getPlayer(2);
    ASSERT_NE(opponent, nullptr);
    const QString name = "Bo <img src=\"" + file + "\"><a href=\"x\">co</a> & Cy";
    AccountRegistry::instance()->findOrCreate(opponent->getAccountID())->setName(name.toStdString());
    mController->sendMessageToPlayer(mController->getPlayer(mController->getMyPlayerID()),
                                     opponent->getNameMarkup() + " passes.");
    settle();

    HVTextEdit* log = mScreen->getChatPanel()->chatText();
    const QTextCursor line = log->document()->find("* " + name + " passes.");
    ASSERT_FALSE(line.isNull()) << log->toPlainText().toStdString();
    for (auto fragment = line.block().begin(); !fragment.atEnd(); ++fragment) {
        EXPECT_FALSE(fragment.fragment().charFormat().isAnchor()) << fragment.fragment().text().toStdString();
        EXPECT_FALSE(fragment.fragment().charFormat().isImageFormat());
    }
    const QImage shown = log->viewport()->grab().toImage();
    EXPECT_EQ(pixelsOf(shown, shown.rect(), fileColour), 0);
}

} // namespace

// A hand card whose play the match refuses tells the player why in the game
// log once it is picked up: the rules' line for the tech that is short, or
// that it cannot be played now. A card that might still be ditched in the
// black hole tells it when it is dropped anywhere but there (the bundled
// screens' ditch shows that a ditch tells nothing of the kind); nothing is
// played.
TEST_F(GameScreenMatchTest, ARefusedPlayTellsThePlayerWhyInTheGameLog)
{
    openMatch();
    source()->handleTechSelected(0, 0);
    settle();
    ASSERT_FALSE(source()->isUIInteractionDisabled());
    CardList hand;
    VXPlayer* player = dynamic_cast<VXPlayer*>(mController->getPlayer(1));
    ASSERT_NE(player, nullptr);
    player->getPlayArea()->getHand()->collectAllCards(hand);
    ASSERT_GE(hand.size(), 2u);
    HVCanvasView* handView = mScreen->getHandContainer()->getCanvasView();
    HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    const QPoint dropPoint =
        handView->viewport()->mapFromGlobal(board->viewport()->mapToGlobal(board->viewport()->rect().center()));
    const auto pickUp = [&](Card* card) {
        HVCanvasItem* sprite = mScreen->getHandDataSource()->spriteForElement(card->getElementID());
        ASSERT_NE(sprite, nullptr);
        dragOnViewport(handView->viewport(), viewportPoint(handView, sprite->sceneBoundingRect().center()), dropPoint);
        settle();
    };
    const auto logged = [this] { return loggedOn(*mScreen); };
    std::string first;
    std::string second;
    hand[0]->getName(first);
    hand[1]->getName(second);
    takeRecord();

    mController->mRefused.insert(hand[0]->getElementID());
    pickUp(hand[0]);
    EXPECT_NE(logged().find("* " + first + " cannot be played now."), std::string::npos) << logged();

    // More life reserved than the player has.
    player->getHolderCard()->setProperty(VXCard::kReservedLifeKey, integerValue(99));
    pickUp(hand[1]);
    EXPECT_NE(logged().find("* " + second + " cannot be played: life is not high enough."), std::string::npos)
        << logged();
    // A card that may still be ditched in the black hole, its own play
    // refused all the same.
    mController->mTargets[hand[0]->getElementID()] = {mController->getBlackHoleID()};
    mController->mRefused.erase(hand[0]->getElementID());
    pickUp(hand[0]);
    EXPECT_NE(logged().find("* " + first + " cannot be played: life is not high enough."), std::string::npos)
        << logged();
    EXPECT_EQ(takeRecord().find("cardPlayed"), std::string::npos);
}

// Hiding the magnified card hands the element it showed to the board's
// selection. With no card shown that is element 0, which chooses nothing:
// an open target choice that offers the galaxy (element 1) stays open, and
// the match is told nothing.
// The lobby to go back to is found once, when the screen is built: a chain
// of rooms changed during the match changes it no more.
TEST_F(GameScreenMatchTest, TheReturnLobbyFoundWhenTheScreenIsBuiltIsKept)
{
    constexpr int lobbyId = 5;
    constexpr int outerLobbyId = 6;
    // The rooms, registered while the test runs.
    struct Rooms : std::vector<std::unique_ptr<Lobby>> {
        ~Rooms()
        {
            for (const auto& room : *this)
                LobbyService::instance()->removeLobby(room.get());
        }
    } rooms;
    const auto addRoom = [&rooms](int id, int type, int container) {
        rooms.push_back(std::make_unique<Lobby>());
        rooms.back()->setGroupID(id);
        rooms.back()->setLobbyType(type);
        rooms.back()->setContainingGroupID(container);
        LobbyService::instance()->addLobby(rooms.back().get());
    };
    openMatch([&](VXMainController& controller) {
        addRoom(controller.getGameID(), Lobby::kMatchType, lobbyId);
        addRoom(lobbyId, Lobby::kGeneralRoomType, outerLobbyId);
        addRoom(outerLobbyId, Lobby::kGeneralRoomType, 0);
    });
    ASSERT_EQ(rooms.size(), 3u);
    EXPECT_EQ(mScreen->computeReturnLobbyID(), lobbyId);
    // Walked again, the chain would now lead to the outer lobby.
    rooms[1]->setLobbyType(Lobby::kMatchType);
    EXPECT_EQ(mScreen->computeReturnLobbyID(), lobbyId);
}

TEST_F(GameScreenMatchTest, HidingTheMagnifiedCardWithoutACardChoosesNothing)
{
    openMatch();
    ASSERT_EQ(mController->getGalaxyID(), 1);
    auto* moz = mScreen->findChild<HVStaticCard*>("tmpMoz");
    ASSERT_NE(moz, nullptr);
    CardList hand;
    mController->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
    ASSERT_FALSE(hand.empty());
    const int cardID = hand.front()->getElementID();
    auto* choice = new DisplayAction(111);
    choice->addArg(mController->getGameID());
    choice->addArg(IntegerList{1, cardID});
    choice->addArg("Choose a target");
    mController->queueDisplayAction(choice);
    settle();
    ASSERT_EQ(source()->targetChoiceIDs(), (IntegerList{1, cardID}));
    takeRecord();

    mScreen->hideMoz();
    settle();
    EXPECT_FALSE(moz->isVisible());
    EXPECT_EQ(source()->targetChoiceIDs(), (IntegerList{1, cardID}));
    EXPECT_EQ(takeRecord(), "");
}

// An update of an element that no board object shows is the hand's: the
// hand's card takes it, and a new picture draws the card again; an element
// the hand does not show either is left to the other filters.
TEST_F(GameScreenMatchTest, AnUpdateOfNoBoardObjectGoesToTheHandsCard)
{
    openMatch();
    CardList hand;
    mController->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
    ASSERT_FALSE(hand.empty());
    const int cardID = hand.front()->getElementID();
    ASSERT_EQ(source()->getPlaymatElement(cardID), nullptr);
    HVCanvasItem* sprite = mScreen->getHandDataSource()->spriteForElement(cardID);
    ASSERT_NE(sprite, nullptr);
    const auto consumed = [this](int elementID, int key) {
        DisplayAction update(104);
        update.addArg(mController->getGameID());
        update.addArg(elementID);
        update.addArg(key);
        update.addArg("vx_newpicture");
        HVDisplayActionEvent event(&update);
        return source()->eventFilter(sEventSink, &event);
    };
    // Drawn once, the card keeps its picture until it is invalidated.
    mScreen->getHandContainer()->getCanvasView()->viewport()->grab();
    ASSERT_TRUE(sprite->isRendered());
    MessageCapture messages;
    EXPECT_TRUE(consumed(cardID, 1));
    EXPECT_TRUE(sprite->isRendered());
    EXPECT_FALSE(messages.contains("invalidatingItem"));
    EXPECT_TRUE(consumed(cardID, 300));
    EXPECT_FALSE(sprite->isRendered()) << "the card is drawn again with its new picture";
    EXPECT_TRUE(messages.contains("invalidatingItem"));
    EXPECT_FALSE(consumed(999999, 300));
}

// The line from the selected hand card ends at its target: a player's
// panel a little inside its corner, the galaxy at the summary's war or
// peace sign, a target the board does not show in the middle of the view.
TEST_F(GameScreenMatchTest, ATargetLineEndsWhereItsKindOfTargetStands)
{
    ASSERT_NO_FATAL_FAILURE(openPlanning());
    CardList hand;
    mController->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
    ASSERT_FALSE(hand.empty());
    const int cardID = hand.front()->getElementID();
    const VXPlaymatPlayer* panel = source()->getPlayerByPlayerID(1);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(source()->getSummary(), nullptr);
    ASSERT_EQ(source()->getPlaymatElement(mController->getGalaxyID()), nullptr);
    const HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    const struct {
        const char* name;
        int target;
        QPointF end;
    } cases[] = {
        {"a player's panel", panel->getElementID(), QPointF(panel->getPosition() + QPoint(37, 35))},
        {"the galaxy", mController->getGalaxyID(), QPointF(source()->getSummary()->getWarPeaceIconCentre())},
        {"an element the board does not show", 999999,
         board->mapToScene(QPoint(board->width() / 2, board->height() / 2))},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        mController->queueIntegerAction(20069, {cardID, each.target});
        settle();
        const QList<QGraphicsLineItem*>& lines = mScreen->targetLines();
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines.last()->line().p2(), each.end);
    }
}

// A hand card is hinted unless the hand shows it with a target. The
// screen's record of the targets is no answer: the end of the planning
// empties it while the card keeps the target it shows, and it may name a
// card the hand does not hold.
TEST_F(GameScreenMatchTest, HintsLeaveOutOnlyTheHandCardsThatShowATarget)
{
    ASSERT_NO_FATAL_FAILURE(openPlanning());
    CardList hand, theirs;
    mController->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
    mController->getPlayer(2)->getPlayArea()->getHand()->collectAllCards(theirs);
    ASSERT_GE(hand.size(), 2u);
    ASSERT_FALSE(theirs.empty());
    const int aimed = hand[0]->getElementID();
    const int plain = hand[1]->getElementID();
    const int away = theirs[0]->getElementID();
    const int home = homeSystem(1);
    emit source()->setCardTarget(aimed, home, false);
    emit source()->setCardTarget(away, home, false);
    ASSERT_EQ(mScreen->getHandCardTarget(aimed), home);
    ASSERT_EQ(mScreen->getHandCardTarget(away), 0);
    ASSERT_EQ(mScreen->getCardTarget(away), home);

    std::vector<IntegerList> hinted;
    QObject::connect(source(), &VXGameDataSource::updateHints,
                     [&hinted](const IntegerList& cards, eHintType) { hinted.push_back(cards); });
    const auto postHints = [&] {
        auto* hints = new DisplayAction(112);
        hints->addArg(mController->getGameID());
        hints->addArg(IntegerList{aimed, plain, away});
        hints->addArg(3);
        mController->queueDisplayAction(hints);
        settle();
    };
    postHints();
    // The planning is over: the record goes, the hand card keeps its target.
    mScreen->handlePhaseTurnChange(VXGameDataSource::kCombatPhase, 1);
    ASSERT_EQ(mScreen->getCardTarget(aimed), 0);
    postHints();
    EXPECT_EQ(hinted, (std::vector<IntegerList>{{plain, away}, {plain, away}}));
}

// A drop the board refuses tells the player why in the game log, once per
// drop: a hand card dropped on a star system it cannot be played on, with
// the star systems it goes on, a fleet dropped on a star system two jumps
// away, with its cause. A fleet dropped back on its own system is no
// refusal and tells nothing. A card that only the black hole takes, its own
// play refused, tells that refusal alone where it is dropped on a system:
// no line blames the system.
TEST_F(GameScreenMatchTest, ARefusedDropTellsThePlayerWhyOnce)
{
    ASSERT_NO_FATAL_FAILURE(openPlanning());
    const int home = homeSystem(1);
    const int fleetID = addScout(1, home);
    const int far = systemOutOfReach(*source(), *mController, home);
    ASSERT_NE(far, 0);
    const std::string homeName = nameOf(*mController, home);
    const std::string farName = nameOf(*mController, far);
    HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    const QPoint farPoint = viewportPoint(board, source()->getStarSystem(far)->getPosition());
    const auto logged = [this] { return loggedOn(*mScreen); };
    const auto told = [this](const std::string& line) { return timesLogged(*mScreen, line); };

    VXPlaymatFleet* fleet = source()->getFleet(fleetID);
    ASSERT_NE(fleet, nullptr);
    const QPoint fleetPoint = viewportPoint(board, fleet->getSprite()->sceneBoundingRect().center());
    dragOnViewport(board->viewport(), fleetPoint, viewportPoint(board, source()->getStarSystem(home)->getPosition()));
    settle();
    EXPECT_EQ(logged().find("cannot"), std::string::npos) << logged();
    dragOnViewport(board->viewport(), fleetPoint, farPoint);
    settle();
    EXPECT_EQ(told(cannotReachLine(*mController, home, far)), 1) << logged();

    CardList hand;
    mController->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
    ASSERT_FALSE(hand.empty());
    const int cardID = hand.front()->getElementID();
    std::string cardName;
    hand.front()->getName(cardName);
    mController->mTargets[cardID] = {home};
    HVCanvasView* handView = mScreen->getHandContainer()->getCanvasView();
    HVCanvasItem* sprite = mScreen->getHandDataSource()->spriteForElement(cardID);
    ASSERT_NE(sprite, nullptr);
    takeRecord();
    const auto dropOnFar = [&] {
        dragOnViewport(handView->viewport(), viewportPoint(handView, sprite->sceneBoundingRect().center()),
                       handView->viewport()->mapFromGlobal(board->viewport()->mapToGlobal(farPoint)));
        settle();
    };
    dropOnFar();
    EXPECT_EQ(told("* " + cardName + " cannot be played on " + farName + ": of the star systems it goes only on "
                   + homeName + "."),
              1)
        << logged();
    mController->mTargets[cardID] = {mController->getBlackHoleID()};
    const std::string before = logged();
    dropOnFar();
    EXPECT_EQ(logged().substr(before.size()), "\n* " + cardName + " cannot be played now.");
    EXPECT_EQ(takeRecord().find("cardPlayed"), std::string::npos) << "nothing is played";
}

// Citizens have no jump of their own: a fleet of a citizen alone, dragged to
// the system one lane away, would take the destination and never leave. The
// board refuses the drop, tells once that the fleet has no ship that leaves
// its system to carry it and gives the match no waypoint; once a scout stands
// in the same fleet the same drop is an order.
TEST_F(GameScreenMatchTest, AFleetOfACitizenAloneIsRefusedTheSystemItCouldNeverReach)
{
    constexpr int32_t kHumanCitizen = 101000001;
    ASSERT_NO_FATAL_FAILURE(openPlanning());
    const int home = homeSystem(1);
    const int fleetID = addUnit(1, home, kHumanCitizen, {})->getAttributeValue(VXCard::kFleetKey, nullptr);
    VXPlaymatFleet* fleet = source()->getFleet(fleetID);
    ASSERT_NE(fleet, nullptr);
    const int next = systemOneLaneAway(*source(), *mController, home);
    ASSERT_NE(next, 0);
    const std::string noShip = noShipLine(*mController, home, next);
    const auto told = [this](const std::string& line) { return timesLogged(*mScreen, line); };
    HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    const QPoint fleetPoint = viewportPoint(board, fleet->getSprite()->sceneBoundingRect().center());
    const QPoint nextPoint = viewportPoint(board, source()->getStarSystem(next)->getPosition());
    const std::string waypoint = "setWaypointForFleet\t1\t" + std::to_string(fleetID) + "\t" + std::to_string(next);

    takeRecord();
    dragOnViewport(board->viewport(), fleetPoint, nextPoint);
    settle();
    EXPECT_EQ(told(noShip), 1) << "the refusal is told once";
    EXPECT_EQ(takeRecord().find("setWaypointForFleet"), std::string::npos) << "no order for the citizen alone";
    EXPECT_TRUE(!fleet->getMotionIndicator() || !fleet->getMotionIndicator()->isVisible()) << "no course is shown";

    ASSERT_EQ(addScout(1, home), fleetID) << "the scout joins the citizen's fleet";
    dragOnViewport(board->viewport(), fleetPoint, nextPoint);
    settleUntil([fleet] { return fleet->getMotionIndicator() && fleet->getMotionIndicator()->isVisible(); });
    EXPECT_NE(takeRecord().find(waypoint), std::string::npos) << "the fleet with its ship takes the order";
    EXPECT_EQ(told(noShip), 1) << "nothing more is refused";
}

namespace {

// The home world's marker on the map stands for every fleet of the player
// there and shows the newest of them: the case names which fleet that is.
struct MarkerCase
{
    const char* name;
    // The stationary ship enters play after the citizen, and the marker
    // shows its fleet; else the citizen's fleet, which later flies.
    bool stationEntersLast;
};

void PrintTo(const MarkerCase& markerCase, std::ostream* out)
{
    *out << markerCase.name;
}

class MarkerDropTest : public GameScreenMatchTest, public ::testing::WithParamInterface<MarkerCase>
{
};

} // namespace

// A ship that never leaves its system (stationary, no jump) and a citizen
// stand at the home world, each in a fleet of its own under one marker.
// Dragged to the system one lane away, the marker is refused, told once as
// a fleet with no ship that leaves its system to carry it, and gives no
// order: none of its fleets can fly. Once a scout joins the citizen's fleet
// the same drag sends that fleet, its course shown and its row in the fleet
// panel reading "Dest:", and leaves
// the stationary ship's fleet without a destination, whichever of the two
// fleets the marker shows.
TEST_P(MarkerDropTest, AMarkersDropSendsOnlyTheFleetsThatCanFly)
{
    constexpr int32_t kHumanCitizen = 101000001;
    constexpr int32_t kHumanCruiser = 101000003;
    ASSERT_NO_FATAL_FAILURE(openPlanning());
    const int home = homeSystem(1);
    const auto addStation = [&] {
        return addUnit(1, home, kHumanCruiser, {{VXCard::kJumpFactorKey, 0}}, {VXCard::kStationaryKeyword});
    };
    const auto addCitizen = [&] { return addUnit(1, home, kHumanCitizen, {}); };
    VXCard* citizen = nullptr;
    VXCard* station = nullptr;
    if (GetParam().stationEntersLast) {
        citizen = addCitizen();
        station = addStation();
    } else {
        station = addStation();
        citizen = addCitizen();
    }
    const int crewFleet = citizen->getAttributeValue(VXCard::kFleetKey, nullptr);
    const int stationFleet = station->getAttributeValue(VXCard::kFleetKey, nullptr);
    ASSERT_NE(crewFleet, stationFleet) << "the stationary ship is kept in a fleet of its own";
    VXPlaymatFleet* crew = source()->getFleet(crewFleet);
    VXPlaymatFleet* still = source()->getFleet(stationFleet);
    ASSERT_TRUE(crew && crew->getSprite() && still && still->getSprite());
    const int marker = GetParam().stationEntersLast ? stationFleet : crewFleet;
    const auto markersShown = [&] {
        IntegerList shown;
        for (VXPlaymatFleet* fleet : {crew, still})
            if (fleet->getSprite()->isVisible())
                shown.push_back(fleet->getElementID());
        return shown;
    };
    ASSERT_EQ(markersShown(), IntegerList{marker});
    const int next = systemOneLaneAway(*source(), *mController, home);
    ASSERT_NE(next, 0);
    const std::string noShip = noShipLine(*mController, home, next);
    const auto told = [this](const std::string& line) { return timesLogged(*mScreen, line); };
    const auto waypointOf = [](int fleetID) { return "setWaypointForFleet\t1\t" + std::to_string(fleetID) + "\t"; };
    HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    const QPoint markerPoint =
        viewportPoint(board, source()->getFleet(marker)->getSprite()->sceneBoundingRect().center());
    const QPoint nextPoint = viewportPoint(board, source()->getStarSystem(next)->getPosition());

    takeRecord();
    dragOnViewport(board->viewport(), markerPoint, nextPoint);
    settle();
    EXPECT_EQ(told(noShip), 1) << "the refusal is told once";
    EXPECT_EQ(takeRecord().find("setWaypointForFleet"), std::string::npos) << "no order for fleets that cannot fly";

    ASSERT_EQ(addScout(1, home), crewFleet) << "the scout joins the citizen's fleet";
    ASSERT_EQ(markersShown(), IntegerList{marker});
    dragOnViewport(board->viewport(), markerPoint, nextPoint);
    settleUntil([crew] { return crew->getMotionIndicator() && crew->getMotionIndicator()->isVisible(); });
    const std::string record = takeRecord();
    EXPECT_NE(record.find(waypointOf(crewFleet) + std::to_string(next)), std::string::npos) << record;
    EXPECT_EQ(record.find(waypointOf(stationFleet)), std::string::npos) << record;
    EXPECT_EQ(told(noShip), 1) << "nothing more is refused";
    EXPECT_EQ(crew->getDestinationSystemID(), next);
    EXPECT_NE(still->getDestinationSystemID(), next);
    EXPECT_TRUE(!still->getMotionIndicator() || !still->getMotionIndicator()->isVisible()) << "no course is shown";

    mScreen->changeElementDisplay(crewFleet);
    settle();
    auto* panel = qobject_cast<VXFleetDisplay*>(mScreen->getElementDisplay());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->getFleetRows().size(), 2u);
    const QString destination = "Dest: " + source()->getStarSystem(next)->getDisplayName();
    const struct
    {
        const char* name;
        int fleetID;
        bool bound;
    } rows[] = {{"the scout's fleet", crewFleet, true}, {"the stationary ship's fleet", stationFleet, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(panel->getFleetRows().count(row.fleetID), 1u);
        const HVLabel* label = panel->getFleetRows().at(row.fleetID)->getDestinationLabel();
        EXPECT_EQ(label->isVisibleTo(panel), row.bound);
        EXPECT_EQ(label->text().toStdString(), row.bound ? destination.toStdString() : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerDropTest,
                         ::testing::Values(MarkerCase{"StationShown", true}, MarkerCase{"CrewShown", false}),
                         [](const ::testing::TestParamInfo<MarkerCase>& info) { return std::string(info.param.name); });

// A hand card dropped on a ship of the side panel that it cannot be played
// on tells the player why in the game log once, as a drop on the map does:
// the kinds of target it goes on, or, for a card that goes on other ships,
// the ships it goes on; so do the fleet of the panel's row and one of its
// ships dragged onto a star system two jumps away, with the words of the
// map's refusal, and nothing is sent for any of them.
TEST_F(GameScreenMatchTest, ARefusedDropOntoOrFromTheSidePanelTellsWhyOnce)
{
    constexpr int32_t kHumanCruiser = 101000003;
    ASSERT_NO_FATAL_FAILURE(openPlanning());
    const int home = homeSystem(1);
    const int fleetID = addScout(1, home);
    const int far = systemOutOfReach(*source(), *mController, home);
    ASSERT_NE(far, 0);
    IntegerList units;
    source()->getFleet(fleetID)->appendEntityIDs(units);
    ASSERT_EQ(units.size(), 1u);
    CardList hand;
    mController->getPlayer(1)->getPlayArea()->getHand()->collectAllCards(hand);
    ASSERT_FALSE(hand.empty());
    const int cardID = hand.front()->getElementID();
    const int cruiser = addUnit(1, far, kHumanCruiser, {})->getElementID();
    const std::string cannotReach = cannotReachLine(*mController, home, far);
    const std::string cannotPlay =
        "* " + nameOf(*mController, cardID) + " cannot be played on " + nameOf(*mController, units.front()) + ": ";
    const auto told = [this](const std::string& line) { return timesLogged(*mScreen, line); };
    HVCanvasView* board = mScreen->getGameCanvas()->getCanvasView();
    HVCanvasView* handView = mScreen->getHandContainer()->getCanvasView();
    const QPoint farOnScreen = board->viewport()->mapToGlobal(viewportPoint(board, source()->getStarSystem(far)->getPosition()));

    enum class From { kPanelFleet, kPanelShip, kHandOntoPanelShip };
    const struct
    {
        const char* name;
        From from;
        // What the card goes on.
        IntegerList targets;
        std::string line;
        int told;
    } cases[] = {
        {"the row's fleet onto a far system", From::kPanelFleet, {home}, cannotReach, 1},
        {"the row's ship onto a far system", From::kPanelShip, {home}, cannotReach, 1},
        {"a system's card onto a ship of the panel", From::kHandOntoPanelShip, {home},
         cannotPlay + "it goes on star systems.", 1},
        {"another ship's card onto a ship of the panel", From::kHandOntoPanelShip, {cruiser},
         cannotPlay + "of the ships it goes only on " + nameOf(*mController, cruiser) + ".", 1},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        mController->mTargets[cardID] = testCase.targets;
        mScreen->changeElementDisplay(fleetID);
        QCoreApplication::sendPostedEvents();
        auto* panel = qobject_cast<VXFleetDisplay*>(mScreen->getElementDisplay());
        ASSERT_NE(panel, nullptr);
        VXFleetDisplayElement* row = nullptr;
        for (VXFleetDisplayElement* each : panel->findChildren<VXFleetDisplayElement*>())
            if (each->getFleetID() == fleetID)
                row = each;
        ASSERT_NE(row, nullptr);
        HVCanvasView* rowView = row->getUnitCanvas()->getCanvasView();
        HVCanvasItem* ship = nullptr;
        for (QGraphicsItem* item : rowView->scene()->items())
            if (auto* sprite = dynamic_cast<HVCanvasItem*>(item); sprite && sprite->getElementIndex() == units.front())
                ship = sprite;
        ASSERT_NE(ship, nullptr);
        const QPoint shipPoint = viewportPoint(rowView, ship->sceneBoundingRect().center());
        // Beside the ship, on the row's own ground: the row's fleet.
        const QPoint groundPoint(rowView->viewport()->width() - 4, rowView->viewport()->height() / 2);
        ASSERT_EQ(row->getUnitCanvas()->dropElementAt(row->getUnitCanvas()->mapFromGlobal(
                      rowView->viewport()->mapToGlobal(groundPoint))),
                  fleetID);
        const int before = told(testCase.line);
        takeRecord();
        if (testCase.from == From::kHandOntoPanelShip) {
            HVCanvasItem* card = mScreen->getHandDataSource()->spriteForElement(cardID);
            ASSERT_NE(card, nullptr);
            dragOnViewport(handView->viewport(), viewportPoint(handView, card->sceneBoundingRect().center()),
                           handView->viewport()->mapFromGlobal(rowView->viewport()->mapToGlobal(shipPoint)));
        } else {
            dragOnViewport(rowView->viewport(), testCase.from == From::kPanelShip ? shipPoint : groundPoint,
                           rowView->viewport()->mapFromGlobal(farOnScreen));
        }
        settle();
        EXPECT_EQ(told(testCase.line), before + testCase.told) << loggedOn(*mScreen);
        const std::string record = takeRecord();
        EXPECT_EQ(record.find("cardPlayed"), std::string::npos) << record;
        EXPECT_EQ(record.find("setWaypointForFleet"), std::string::npos) << record;
    }
}

// A click on a ship that the board offers as a target, in the fleet's side
// panel, which the match then refuses because it waits for no target: the
// board warns that the selection failed.
TEST_F(GameScreenMatchTest, ARefusedTargetSelectionInTheSidePanelWarns)
{
    IntegerList units;
    const int fleetID = planningScoutFleet(units);
    ASSERT_EQ(units.size(), 1u);
    auto* choice = new DisplayAction(111);
    choice->addArg(mController->getGameID());
    choice->addArg(units);
    choice->addArg("Choose a ship");
    mController->queueDisplayAction(choice);
    settle();
    ASSERT_EQ(source()->targetChoiceIDs(), units);
    mScreen->changeElementDisplay(fleetID);
    QCoreApplication::sendPostedEvents();
    auto* panel = qobject_cast<VXFleetDisplay*>(mScreen->getElementDisplay());
    ASSERT_NE(panel, nullptr);
    HVCanvasView* rowView = nullptr;
    QPoint shipPoint;
    for (VXFleetDisplayElement* row : panel->findChildren<VXFleetDisplayElement*>())
        for (QGraphicsItem* item : row->getUnitCanvas()->getCanvasView()->scene()->items())
            if (auto* sprite = dynamic_cast<HVCanvasItem*>(item); sprite && sprite->getElementIndex() == units.front()) {
                rowView = row->getUnitCanvas()->getCanvasView();
                shipPoint = viewportPoint(rowView, item->sceneBoundingRect().center());
            }
    ASSERT_NE(rowView, nullptr);
    MessageCapture messages;
    QTest::mouseClick(rowView->viewport(), Qt::LeftButton, {}, shipPoint);
    EXPECT_TRUE(messages.contains("game->cardSelected failed"));
    EXPECT_TRUE(source()->targetChoiceIDs().empty()) << "the answered choice closes";
}

// A double click on an entry of the side panel's modification list
// executes it on the game screen, which opens its magnified card (the
// fixture has no card pictures to draw it with); one click does not.
TEST_F(GameScreenMatchTest, ADoubleClickOnAModificationEntryExecutesIt)
{
    IntegerList units;
    const int fleetID = planningScoutFleet(units);
    ASSERT_EQ(units.size(), 1u);
    mScreen->changeElementDisplay(fleetID);
    QCoreApplication::sendPostedEvents();
    VXElementDisplay* panel = mScreen->getElementDisplay();
    ASSERT_NE(panel, nullptr);
    settle();
    const QList<VXModificationLabel*> labels = panel->getModificationList()->getLabels();
    ASSERT_FALSE(labels.empty());
    ASSERT_EQ(labels.front()->getId(), units.front());
    HVStaticCard* magnified = mScreen->getMozCard();
    ASSERT_NE(magnified, nullptr);
    // The entry's label counts two clicks in quick succession as a double
    // click.
    QTest::mouseClick(labels.front(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_FALSE(magnified->isVisibleTo(mScreen.get()));
    QTest::mouseClick(labels.front(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(magnified->isVisibleTo(mScreen.get()));
}

// A target choice of the match states its prompt large at the top of the
// map, written whole, until the player answers it; the screenshot of the
// board with the prompt is written for a look.
TEST_F(GameScreenMatchTest, ATargetChoiceStatesItsPromptLargeOverTheMapUntilAnswered)
{
    openMatch();
    source()->handleTechSelected(0, 0);
    settleUntil([this] { return !source()->isUIInteractionDisabled(); });
    const int fleetID = addScout(1, homeSystem(1));
    IntegerList units;
    source()->getFleet(fleetID)->appendEntityIDs(units);
    ASSERT_EQ(units.size(), 1u);
    const QString prompt = "Choose a ship to take 1 damage (2 shots left).";
    auto* choice = new DisplayAction(111);
    choice->addArg(mController->getGameID());
    choice->addArg(units);
    choice->addArg(prompt.toStdString());
    mController->queueDisplayAction(choice);
    settle();

    auto* shown = mScreen->getGameCanvas()->findChild<HVLabel*>("targetPrompt");
    ASSERT_NE(shown, nullptr);
    ASSERT_TRUE(shown->isVisible());
    EXPECT_EQ(shown->text(), prompt);
    EXPECT_LE(QFontMetrics(shown->font()).horizontalAdvance(prompt), shown->contentsRect().width()) << "cut";
    EXPECT_GE(QFontMetrics(shown->font()).height(), 20) << "large enough to be seen";
    const QImage board = mScreen->getGameCanvas()->grab().toImage();
    saveScreenshot(board, "targetchoice");
    const QRect place = shown->geometry() & board.rect();
    ASSERT_FALSE(place.isEmpty());
    EXPECT_EQ(place.top(), shown->geometry().top()) << "the prompt stands inside the map";
    int written = 0;
    for (int y = place.top(); y <= place.bottom(); ++y)
        for (int x = place.left(); x <= place.right(); ++x) {
            const QColor pixel = board.pixelColor(x, y);
            written += pixel.red() > 200 && pixel.green() > 150 && pixel.blue() < 120;
        }
    EXPECT_GE(written, 200) << "the prompt's letters are drawn in its yellow";

    EXPECT_TRUE(source()->chooseTarget(units.front()));
    settle();
    EXPECT_FALSE(shown->isVisible()) << "the answered choice's prompt goes";
}
