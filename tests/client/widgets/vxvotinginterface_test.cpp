#include "../kernel/fleetboard.h"

#include "client/kernel/vxplaymatsummary.h"
#include "client/kernel/vxvotingdatasource.h"
#include "client/widgets/vxvoterdrag.h"
#include "client/widgets/vxvoterlistview.h"
#include "client/widgets/vxvoterlistviewitem.h"
#include "client/widgets/vxvotermimedata.h"
#include "client/widgets/vxvotingcategory.h"
#include "client/widgets/vxvotinginterface.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcanvasview.h"
#include "common/widgets/hvcustommenuitem.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpopupmenu.h"
#include "common/widgets/hvtextsprite.h"
#include "common/widgets/hvtooltip.h"
#include "testsupport/messagecapture.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <array>
#include <functional>

namespace {

constexpr int kVotePower = VXVotingDataSource::kPowerPlay;
constexpr int kVoteAlien = VXVotingDataSource::kAlienSupport;
constexpr int kVotePeace = VXVotingDataSource::kPeacekeepers;
const QColor kLockColour{250, 10, 10};
const QColor kFillColour{90, 160, 230};
const QColor kTieBreakerColours[] = {QColor(10, 250, 10), QColor(10, 10, 250)};

// A match that writes down the voters moved in it.
class VoteRecordingGame : public VXGame
{
public:
    bool voterDrag(int32_t playerID, int32_t category, int32_t entityID) override
    {
        mMoves.push_back({playerID, category, entityID});
        return true;
    }
    std::vector<std::array<int, 3>> mMoves;
};

// Whether a pixel of the colour stands in the rectangle of the image.
bool showsColour(const QImage& image, const QRect& area, const QColor& colour)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == colour)
                return true;
        }
    }
    return false;
}

// The drag events of the data entering the list and dropped on it.
void dropVoter(VXVoterListView* list, const QMimeData* data)
{
    QWidget* target = list->viewport();
    const QPoint point(10, 10);
    QDragEnterEvent enter(point, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(point), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

} // namespace

// The council vote of the board's match, 800 by 435, with the viewer as
// player 1 against player 2, and the vote's pictures in plain colours.
class VotingInterfaceTest : public FleetBoardTest
{
protected:
    VXGame* makeGame() override { return new VoteRecordingGame; }

    void SetUp() override
    {
        FleetBoardTest::SetUp();
        writePictureStore(mPictures->path() + "/odbs/votingimages",
                          {{"voting_lock", {{10, 10}, kLockColour}},
                           {"voting_stakes_fill", {{10, 10}, kFillColour}},
                           {"voting_tiebreaker1", {{24, 24}, kTieBreakerColours[0]}},
                           {"voting_tiebreaker2", {{24, 24}, kTieBreakerColours[1]}}});
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("votingimages", HVPixmapFactory::kGeneralImage));
        mAlert = define(1136, {{Archetype::kTitleKey, stringValue("Alert")}}, 100);
        mInterface = makeInterface();
    }
    void TearDown() override
    {
        mInterface.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FleetBoardTest::TearDown();
    }

    std::unique_ptr<VXVotingInterface> makeInterface()
    {
        auto voting = std::make_unique<VXVotingInterface>(nullptr, "voting");
        voting->resize(800, 435);
        voting->setDataSource(mSource.get());
        voting->buildInterface();
        voting->show();
        return voting;
    }

    VXVotingCategory* category(int playerID, int kind) const { return mInterface->findCategory(playerID, kind); }
    VXVoterListView* list(int playerID, int kind) const { return category(playerID, kind)->getVoterList(); }

    // A unit of the player voting with the influence and bonus, wearing the
    // board's small icon.
    int voter(int playerID, int influence, int bonus)
    {
        const int fleetID = 7000 + mFleets++;
        post(20002, fleetID, playerID);
        VXPlaymatEntity* entity = unit(fleetID, playerID);
        VXCard* card = static_cast<VXCard*>(mGame->getPlayElement(entity->getElementID()));
        card->setProperty(Card::kModifierTextKey, stringValue(kIconName.toStdString()));
        card->setProperty(VXVoterListView::kInfluenceKey, integerValue(influence));
        card->setProperty(VXVoterListView::kVotingBonusKey, integerValue(bonus));
        return entity->getElementID();
    }

    // The rows of every category, as (player, category) → voter ids.
    std::map<std::pair<int, int>, int> rowCounts() const
    {
        std::map<std::pair<int, int>, int> counts;
        for (int player : {1, 2}) {
            for (int kind : {kVotePower, kVoteAlien, kVotePeace})
                counts[{player, kind}] = list(player, kind)->topLevelItemCount();
        }
        return counts;
    }

    // Picture and name cells of the row as the list shows them.
    QImage rowImage(VXVoterListView* view, QTreeWidgetItem* row) const
    {
        const QImage shown = view->viewport()->grab().toImage();
        const QRect cell = view->visualItemRect(row);
        return shown.copy(QRect(view->header()->sectionPosition(0), cell.top(), view->header()->sectionSize(0),
                                cell.height()));
    }

    const std::vector<std::array<int, 3>>& moves() const { return static_cast<VoteRecordingGame*>(mGame)->mMoves; }

    std::unique_ptr<VXVotingInterface> mInterface;
    int mAlert = 0;
    int mFleets = 0;
};

// The vote's canvas moves its sprites' frames on its own timer, at the
// board's period of 30 milliseconds of the board's time.
TEST_F(VotingInterfaceTest, TheCanvasAdvancesEveryThirtyMilliseconds)
{
    auto* canvas = mInterface->findChild<HVCanvasContainer*>("canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getCanvas()->getAdvancePeriod(), 30);
    QSignalSpy advances(canvas->getCanvas(), &HVCanvas::advanced);
    EXPECT_TRUE(advances.wait(5000));
}

TEST_F(VotingInterfaceTest, EachPlayerHasAColumnOfThreeCategoriesBetweenSpacers)
{
    const QGridLayout* grid = mInterface->getGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 5);
    EXPECT_EQ(grid->columnCount(), 8);
    EXPECT_EQ(grid->columnMinimumWidth(0), 275);
    for (int spacer : {1, 3, 4, 6})
        EXPECT_EQ(grid->columnMinimumWidth(spacer), 25) << spacer;
    EXPECT_EQ(grid->columnMinimumWidth(7), 10);
    EXPECT_EQ(grid->rowMinimumHeight(0), 75);
    EXPECT_EQ(grid->rowMinimumHeight(4), 30);
    EXPECT_EQ(mInterface->categoryCount(), 6);
    const int kinds[] = {kVotePower, kVoteAlien, kVotePeace};
    for (int player : {1, 2}) {
        for (int row = 1; row <= 3; ++row) {
            const auto* cell = qobject_cast<VXVotingCategory*>(grid->itemAtPosition(row, 3 * player - 1)->widget());
            ASSERT_NE(cell, nullptr) << player << " " << row;
            EXPECT_EQ(cell, category(player, kinds[row - 1]));
            EXPECT_EQ(cell->getPlayerID(), player);
            EXPECT_EQ(cell->getVoterList()->getCategory(), kinds[row - 1]);
        }
    }
    EXPECT_EQ(mInterface->findCategory(3, kVotePower), nullptr);
    EXPECT_EQ(mInterface->findCategory(1, 20001), nullptr);

    // Players who lost count as neutral: no column, no division by zero.
    for (int player : {1, 2})
        static_cast<VXPlayer*>(mGame->getPlayer(player))->setNeutralPlayer(true);
    mInterface = makeInterface();
    EXPECT_EQ(mInterface->getGrid()->rowCount(), 5);
    EXPECT_EQ(mInterface->getGrid()->columnCount(), 2);
    EXPECT_EQ(mInterface->categoryCount(), 0);
    EXPECT_NE(mInterface->getVotingDataSource()->getSummary(), nullptr);
}

TEST_F(VotingInterfaceTest, EachSignalReachesOnlyItsPlayersCategory)
{
    const int mine = voter(1, 1, 0);
    const int theirs = voter(2, 1, 0);
    const int other = voter(1, 1, 0);
    using Counts = std::map<std::pair<int, int>, int>;
    auto counts = [](std::initializer_list<std::pair<const std::pair<int, int>, int>> filled) {
        Counts all{{{1, kVotePower}, 0}, {{1, kVoteAlien}, 0}, {{1, kVotePeace}, 0},
                   {{2, kVotePower}, 0}, {{2, kVoteAlien}, 0}, {{2, kVotePeace}, 0}};
        for (const auto& [key, value] : filled)
            all[key] = value;
        return all;
    };
    const struct
    {
        std::function<void()> signal;
        Counts rows;
    } steps[] = {
        {[&] { emit mSource->voterAdded(1, kVoteAlien, mine, false); }, counts({{{1, kVoteAlien}, 1}})},
        {[&] { emit mSource->voterAdded(2, kVoteAlien, theirs, false); },
         counts({{{1, kVoteAlien}, 1}, {{2, kVoteAlien}, 1}})},
        {[&] { emit mSource->voterAdded(1, kVotePeace, other, false); },
         counts({{{1, kVoteAlien}, 1}, {{2, kVoteAlien}, 1}, {{1, kVotePeace}, 1}})},
        // Pairs without a category: the neutral seat, an unknown category.
        {[&] {
             emit mSource->voterAdded(3, kVotePower, other, false);
             emit mSource->voterAdded(1, 20001, other, false);
         },
         counts({{{1, kVoteAlien}, 1}, {{2, kVoteAlien}, 1}, {{1, kVotePeace}, 1}})},
        {[&] { emit mSource->voterRemoved(2, kVoteAlien, mine); },
         counts({{{1, kVoteAlien}, 1}, {{2, kVoteAlien}, 1}, {{1, kVotePeace}, 1}})},
        {[&] { emit mSource->voterRemoved(1, kVoteAlien, mine); },
         counts({{{2, kVoteAlien}, 1}, {{1, kVotePeace}, 1}})},
        {[&] { emit mSource->votingTieBreakerSet(2, 3); },
         counts({{{2, kVoteAlien}, 1}, {{1, kVotePeace}, 1}, {{2, kVotePower}, 1}})},
        {[&] { emit mSource->votersCleared(1, kVotePeace); }, counts({{{2, kVoteAlien}, 1}, {{2, kVotePower}, 1}})},
        {[&] { emit mSource->votersAllCleared(); }, counts({})},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].signal();
        EXPECT_EQ(rowCounts(), steps[i].rows) << "step " << i;
        if (i == 6) {
            EXPECT_EQ(category(2, kVotePower)->getTieBreaker(), 3);
            EXPECT_EQ(category(1, kVotePower)->getTieBreaker(), 0);
        }
    }
    // Clearing resets the tie breaker: the same value adds its row again.
    EXPECT_EQ(category(2, kVotePower)->getTieBreaker(), 0);
    emit mSource->votingTieBreakerSet(2, 3);
    EXPECT_EQ(list(2, kVotePower)->topLevelItemCount(), 1);
    emit mSource->votingTieBreakerSet(2, 3);
    EXPECT_EQ(list(2, kVotePower)->topLevelItemCount(), 1);
}

TEST_F(VotingInterfaceTest, TheTotalIsDrawnInItsBoxWithTheTieBreaker)
{
    VXVotingCategory* power = category(1, kVotePower);
    HVLabel* box = power->getInfluenceTotalLabel();
    ASSERT_EQ(box->size(), QSize(50, 40));
    // The same box drawn by hand with the number given.
    auto drawn = [](const QString& number) {
        QPixmap expected(50, 40);
        expected.fill(kFillColour);
        HVTextEngine* engine = HVTextEngine::instance();
        engine->beginRender(&expected, expected.rect());
        engine->drawText("Total", 11, 2, &expected, expected.rect(), expected.rect().translated(0, 2), qRgb(0, 0, 0),
                         0x14, 0, nullptr, true);
        engine->drawText(number, 18, 2, &expected, expected.rect(), expected.rect().translated(0, 2), qRgb(0, 0, 0),
                         0x24, 0, nullptr, true);
        engine->endRender(&expected, expected.rect());
        return expected.toImage();
    };
    emit mSource->votingTieBreakerSet(1, 2);
    emit mSource->votingInfluenceTotalSet(1, kVotePower, 7);
    const QImage shown = box->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown, drawn("7.2").convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(shown, drawn("7").convertToFormat(QImage::Format_RGB32));
    // Ink above for the title and below for the number, on the tiled fill.
    EXPECT_TRUE(showsColour(shown, QRect(0, 0, 50, 14), Qt::black));
    EXPECT_TRUE(showsColour(shown, QRect(0, 20, 50, 20), Qt::black));
    EXPECT_EQ(shown.pixelColor(0, 0), kFillColour);
    // The other categories have no tie breaker.
    emit mSource->votingInfluenceTotalSet(1, kVoteAlien, 7);
    EXPECT_EQ(category(1, kVoteAlien)->getInfluenceTotalLabel()->pixmap().toImage().convertToFormat(
                  QImage::Format_RGB32),
              drawn("7").convertToFormat(QImage::Format_RGB32));
}

TEST_F(VotingInterfaceTest, TheStakeExplainsWhatWinningEarns)
{
    // The second player's name looks like markup; the tip shows it as it
    // stands, its "&" and quotes as typed.
    post(102, mGame->getPlayer(2)->getHolderCard()->getElementID(), 2, "<b>Bob</b> & \"co\"", "human");
    const struct
    {
        int player;
        int kind;
        const char* stake;
        const char* explanation;
    } rows[] = {
        {1, kVotePower, "Assassin", "Winning this will earn you the Assassin power play."},
        {1, kVoteAlien, "4", "Winning this will earn you 4 destiny."},
        {1, kVotePeace, "1", "Winning this will earn you 1 peacekeeper."},
        {1, kVotePeace, "2", "Winning this will earn you 2 peacekeepers."},
        {1, kVotePeace, "01", "Winning this will earn you 01 peacekeepers."},
        {2, kVotePower, "Assassin", "Winning this will earn &lt;b&gt;Bob&lt;/b&gt; & \"co\" the Assassin power play."},
        {2, kVoteAlien, "3", "Winning this will earn &lt;b&gt;Bob&lt;/b&gt; & \"co\" 3 destiny."},
        {2, kVotePeace, "1", "Winning this will earn &lt;b&gt;Bob&lt;/b&gt; & \"co\" 1 peacekeeper."},
        {2, kVotePeace, "5", "Winning this will earn &lt;b&gt;Bob&lt;/b&gt; & \"co\" 5 peacekeepers."},
    };
    for (const auto& row : rows) {
        emit mSource->votingAtStakeTextSet(row.player, row.kind, row.stake);
        const VXVotingCategory* cell = category(row.player, row.kind);
        EXPECT_EQ(cell->getAtStakeTextLabel()->text(), row.stake);
        for (HVLabel* label : {cell->getAtStakeTextLabel(), cell->getAtStakeIconLabel()})
            EXPECT_EQ(HVToolTip::textFor(label, QPoint(0, 0)), row.explanation) << row.stake;
        EXPECT_EQ(cell->getAtStakeTextLabel()->textColor(), VXVotingInterface::categoryColor(row.kind));
    }
    // A player the board does not show gets the stake without a tip.
    VXVotingCategory stranger(nullptr);
    stranger.setDataSource(mSource.get());
    stranger.setPlayerID(9);
    stranger.setCategory(kVoteAlien);
    stranger.buildCategory();
    stranger.setAtStakeText("2");
    EXPECT_EQ(stranger.getAtStakeTextLabel()->text(), "2");
    EXPECT_TRUE(HVToolTip::textFor(stranger.getAtStakeTextLabel(), QPoint(0, 0)).isEmpty());
}

// A list takes a voter drag from anywhere but itself, and the game judges
// the voter; another player's list takes none, and a drag without a voter
// is refused.
TEST_F(VotingInterfaceTest, AVoterListTakesAVoterDragThatIsNotItsOwn)
{
    const int mine = voter(1, 1, 0);
    emit mSource->voterAdded(1, kVotePower, mine, false);
    VXVoterListView* from = list(1, kVotePower);
    VXVoterMimeData drag(from);
    drag.setData(VXVoterDrag::kMimeType, VXVoterDrag::encode(mine));
    // The same payload from outside this client, from a voter list of
    // another window and from a widget that is no voter list.
    QMimeData outside;
    outside.setData(VXVoterDrag::kMimeType, VXVoterDrag::encode(mine));
    VXVoterListView elsewhere(nullptr, "voterListView");
    VXVoterMimeData foreign(&elsewhere);
    foreign.setData(VXVoterDrag::kMimeType, VXVoterDrag::encode(mine));
    QWidget plain;
    VXVoterMimeData fromPlain(&plain);
    fromPlain.setData(VXVoterDrag::kMimeType, VXVoterDrag::encode(mine));
    QMimeData text;
    text.setText(QString::number(mine));
    const struct
    {
        const char* name;
        VXVoterListView* target;
        const QMimeData* data;
        bool accepted;
    } drops[] = {
        {"onto its own list", from, &drag, false},
        {"onto another player's list", list(2, kVotePeace), &drag, false},
        {"a text", list(1, kVoteAlien), &text, false},
        {"from outside", list(1, kVoteAlien), &outside, true},
        {"from another window", list(1, kVoteAlien), &foreign, true},
        {"from a widget that is no list", list(1, kVoteAlien), &fromPlain, true},
        {"from another list of the player", list(1, kVoteAlien), &drag, true},
    };
    for (const auto& drop : drops) {
        SCOPED_TRACE(drop.name);
        const size_t before = moves().size();
        EXPECT_EQ(drop.target->acceptsDrag(drop.data), drop.accepted);
        dropVoter(drop.target, drop.data);
        EXPECT_EQ(moves().size(), before + (drop.accepted ? 1 : 0));
    }
    ASSERT_FALSE(moves().empty());
    EXPECT_EQ(moves().back(), (std::array<int, 3>{1, kVoteAlien, mine}));
    // The lists wait for the match's answer.
    EXPECT_EQ(from->topLevelItemCount(), 1);
    EXPECT_EQ(list(1, kVoteAlien)->topLevelItemCount(), 0);
}

TEST_F(VotingInterfaceTest, AVotersRowShowsPictureInfluenceAndName)
{
    const int mine = voter(1, 3, 1);
    const int locked = voter(1, 2, 0);
    const int theirs = voter(2, 1, 0);
    emit mSource->voterAdded(1, kVotePower, mine, false);
    emit mSource->voterAdded(1, kVotePower, mine, false);
    emit mSource->voterAdded(1, kVotePower, locked, true);
    emit mSource->voterAdded(2, kVotePower, theirs, false);
    VXVoterListView* view = list(1, kVotePower);
    ASSERT_EQ(view->topLevelItemCount(), 2);
    VXVoterListViewItem* row = view->findItem(mine);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->rtti(), 20002);
    EXPECT_EQ(static_cast<VXEntityListViewItem*>(row)->getEntityID(), mine);
    EXPECT_EQ(row->text(1), "4");
    EXPECT_EQ(row->text(2), mSource->getEntity(mine)->getDisplayName());
    EXPECT_TRUE(row->flags() & Qt::ItemIsDragEnabled);
    EXPECT_EQ(row->textColor(), QColor(Qt::white));
    VXVoterListViewItem* lockedRow = view->findItem(locked);
    EXPECT_FALSE(lockedRow->flags() & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(list(2, kVotePower)->findItem(theirs)->flags() & Qt::ItemIsDragEnabled);
    // The lock stands over the locked voter's picture only.
    const QImage free = rowImage(view, row);
    const QImage lockedPicture = rowImage(view, lockedRow);
    EXPECT_TRUE(showsColour(free, free.rect(), kIconColour));
    EXPECT_FALSE(showsColour(free, free.rect(), kLockColour));
    EXPECT_TRUE(showsColour(lockedPicture, lockedPicture.rect(), kLockColour));
    EXPECT_TRUE(showsColour(lockedPicture, lockedPicture.rect(), kIconColour));

    // Once the vote is locked nothing can be dragged, later voters neither.
    emit mSource->votingLocked();
    const int late = voter(1, 1, 0);
    emit mSource->voterAdded(1, kVoteAlien, late, false);
    EXPECT_FALSE(row->flags() & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(list(1, kVoteAlien)->findItem(late)->flags() & Qt::ItemIsDragEnabled);
    // A voter the match does not know leaves its row empty and says so;
    // so does a board element that stands for no card.
    const struct
    {
        int voterID;
        const char* warning;
    } unknown[] = {{99999, "couldn't get card for voterID: 99999"},
                   {VXGameDataSource::kSummaryElementID, "couldn't get card for voterID2: -5"}};
    for (const auto& entry : unknown) {
        SCOPED_TRACE(entry.warning);
        MessageCapture messages;
        EXPECT_EQ(view->addVoter(entry.voterID, false, true), nullptr);
        EXPECT_TRUE(view->findItem(entry.voterID)->text(2).isEmpty());
        EXPECT_TRUE(messages.contains(entry.warning));
    }
}

// A card of the match that the board shows no object for votes with its
// own name, picture and influence with its voting bonus.
TEST_F(VotingInterfaceTest, ACardVoterWithoutABoardObjectIsShownFromItsCard)
{
    VXCard* envoy = addCard(1, define(9201, {{Archetype::kTitleKey, stringValue("Envoy")}}));
    envoy->setProperty(Card::kModifierTextKey, stringValue(kIconName.toStdString()));
    envoy->setProperty(VXVoterListView::kInfluenceKey, integerValue(2));
    envoy->setProperty(VXVoterListView::kVotingBonusKey, integerValue(3));
    const int voterID = envoy->getElementID();
    ASSERT_EQ(mSource->getPlaymatElement(voterID), nullptr);
    emit mSource->voterAdded(1, kVoteAlien, voterID, false);
    VXVoterListView* view = list(1, kVoteAlien);
    VXVoterListViewItem* row = view->findItem(voterID);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), "5");
    EXPECT_EQ(row->text(2), "Envoy");
    EXPECT_EQ(row->textColor(), QColor(Qt::white));
    const QImage picture = rowImage(view, row);
    EXPECT_TRUE(showsColour(picture, picture.rect(), kIconColour));
}

TEST_F(VotingInterfaceTest, AVoterWithStatusesIsRedAndItsMenuExecutesTheChosenEntry)
{
    const int plain = voter(1, 1, 0);
    const int alert = voter(1, 1, 0);
    mSource->getEntity(alert)->setProperty(VXPlaymatBase::kKeywordsKey,
                                           integerListValue({VXPlaymatEntity::kAlertKeyword}));
    emit mSource->voterAdded(1, kVotePower, plain, false);
    emit mSource->voterAdded(1, kVotePower, alert, false);
    VXVoterListView* view = list(1, kVotePower);
    EXPECT_EQ(view->findItem(plain)->textColor(), QColor(Qt::white));
    EXPECT_EQ(view->findItem(alert)->textColor(), QColor(Qt::red));

    std::vector<int> executed;
    QObject::connect(mSource.get(), &HVDataSource::elementExecuted, [&](int id) { executed.push_back(id); });
    // Right-clicks the voter's row; the game's popup menu opens, its rows
    // (menu id and text) are read, then the row of the id is clicked, or
    // the menu closed with Escape for 0.
    auto rightClick = [&](int voterID, int chosenID) {
        std::vector<std::pair<int, QString>> rows;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            EXPECT_EQ(menu->objectName(), "popup");
            EXPECT_EQ(menu->parentWidget(), view);
            for (const QAction* action : menu->actions()) {
                const int id = action->data().toInt();
                rows.emplace_back(id, menu->itemWidget(id) ? menu->itemWidget(id)->text() : QString());
            }
            if (chosenID != 0)
                QTest::mouseClick(menu->itemWidget(chosenID), Qt::LeftButton, {}, QPoint(5, 5));
            else
                QTest::keyClick(menu, Qt::Key_Escape);
        });
        const QPoint at = view->visualItemRect(view->findItem(voterID)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(view->viewport(), &event);
        return rows;
    };
    using Rows = std::vector<std::pair<int, QString>>;
    std::string name;
    const QString alertName = QString::fromStdString(
        static_cast<VXCard*>(mGame->getPlayElement(alert))->getName(name));
    EXPECT_EQ(rightClick(alert, mAlert), (Rows{{alert, alertName}, {mAlert, "Alert"}}));
    EXPECT_EQ(executed, (std::vector<int>{mAlert}));
    EXPECT_EQ(rightClick(plain, 0), (Rows{{plain, mSource->getEntity(plain)->getDisplayName()}}));
    EXPECT_EQ(executed.size(), 1u);
    EXPECT_EQ(view->findChild<QMenu*>(), nullptr);

    // The vote ends while the menu runs: the list and its menu go, and the
    // row under the pointer just before executes nothing.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<HVPopupMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_Down);
        mInterface.reset();
    });
    const QPoint at = view->visualItemRect(view->findItem(alert)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &event);
    EXPECT_EQ(mInterface, nullptr);
    EXPECT_EQ(executed.size(), 1u);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(VotingInterfaceTest, TheTieBreakerHasOneRow)
{
    VXVoterListView* view = list(1, kVotePower);
    emit mSource->votingTieBreakerSet(1, 1);
    emit mSource->votingTieBreakerSet(1, 2);
    ASSERT_EQ(view->topLevelItemCount(), 1);
    VXVoterListViewItem* row = view->findItem(VXVoterListView::kTieBreakerKey);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getEntityID(), 0);
    EXPECT_EQ(row->text(1), "0.2");
    EXPECT_EQ(row->text(2), "Tie Breaker");
    EXPECT_FALSE(row->flags() & Qt::ItemIsDragEnabled);
    const QImage picture = rowImage(view, row);
    EXPECT_TRUE(showsColour(picture, picture.rect(), kTieBreakerColours[1]));
    EXPECT_FALSE(showsColour(picture, picture.rect(), kTieBreakerColours[0]));
}

TEST_F(VotingInterfaceTest, CardsShowSmallAndAnInterfaceGoingEndsThem)
{
    const int card = voter(1, 1, 0);
    emit mSource->displayCardAndWait(card, 0, 0, 0, 0.5f, 60000, false);
    emit mSource->displayCardAndWait(card, 0, 0, 0, 0.5f, 60000, true);
    EXPECT_EQ(mInterface->playmatCardCount(), 2);
    QList<QPointer<VXPlaymatCard>> cards;
    for (VXPlaymatCard* each : mSource->findChildren<VXPlaymatCard*>("playmatcard"))
        cards.append(each);
    ASSERT_EQ(cards.size(), 2);
    // Both are shown small, whatever the last flag asks.
    for (const QPointer<VXPlaymatCard>& each : cards)
        EXPECT_EQ(each->getCardImage().size(), VXPlaymatCard::kSmallSize);
    // A card that ends by itself leaves the list.
    cards[0]->handleDone(true);
    EXPECT_EQ(mInterface->playmatCardCount(), 1);
    mSink->blockFor(60000);
    mInterface.reset();
    EXPECT_TRUE(cards[1].isNull());
    EXPECT_TRUE(mSink->isDeliveryAllowed());
}

// The vote's page opens with the viewer's tech amounts as they stand, which
// reached the board before the page was made, and follows later changes;
// the other player's amounts are not the viewer's. Each amount is drawn in
// the summary's tech box of the page's canvas.
TEST_F(VotingInterfaceTest, TheSummaryShowsTheViewersTechAmountsFromTheStart)
{
    // Order, Mind, Life, Cyber, Entropy, as the summary lists them.
    const int keys[] = {24000, 24004, 24005, 24001, 24002};
    const int held[] = {4, 0, 12, 7, -1};
    for (int i = 0; i < VXPlaymatSummary::kTechCount; ++i) {
        post(103, 1, keys[i], held[i]);
        post(103, 2, keys[i], 30 + i);
    }
    mInterface = makeInterface();
    // A dark page, on which the white amounts show wherever they stand.
    QPixmap dark(16, 16);
    dark.fill(QColor(20, 40, 90));
    mInterface->getCanvasContainer()->getCanvas()->setBackgroundPixmap(dark);
    QCoreApplication::processEvents();
    VXPlaymatSummary* summary = mInterface->getVotingDataSource()->getSummary();
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->getMode(), VXPlaymatSummary::kVotingMode);
    HVCanvasView* view = mInterface->getCanvasContainer()->getCanvasView();
    const QImage shown = view->viewport()->grab().toImage();
    for (int i = 0; i < VXPlaymatSummary::kTechCount; ++i) {
        SCOPED_TRACE(keys[i]);
        HVTextSprite* amount = summary->getTechCount(i);
        ASSERT_NE(amount, nullptr);
        EXPECT_EQ(amount->text(), QString::number(held[i]));
        // Drawn as that number: the same place reads otherwise with 0.
        const QRect area(view->mapFromScene(amount->pos()), QSize(amount->getWidth(), amount->getHeight()));
        ASSERT_TRUE(shown.rect().contains(area));
        amount->setText(QStringLiteral("0"));
        const QImage zero = view->viewport()->grab().toImage();
        EXPECT_EQ(shown.copy(area) == zero.copy(area), held[i] == 0);
        amount->setText(QString::number(held[i]));
    }
    post(103, 1, keys[2], 3);
    EXPECT_EQ(summary->getTechCount(2)->text(), "3");
}
