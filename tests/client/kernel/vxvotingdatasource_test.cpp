/*
 * Drives the voting page from both ends. Results enter as signals of the board's data source and
 * come out as title bars, result windows and tips of the voting data source, which are checked by
 * place, text and drawn pixels. Voters enter as drag events on a list and come out as calls on a
 * recording game. The fixture builds the page on top of the board fixture, so it is set up after
 * the board and destroyed before it. The last test needs neither and checks the drag payload's
 * bytes alone.
 */
#include "fleetboard.h"

#include "client/kernel/vxplaymatplayer.h"
#include "client/kernel/vxvotingdatasource.h"
#include "client/widgets/vxvoterdrag.h"
#include "client/widgets/vxvoterlistview.h"
#include "client/widgets/vxvotermimedata.h"
#include "client/widgets/vxvotingcategory.h"
#include "client/widgets/vxvotinginterface.h"
#include "testsupport/itemmark.h"
#include "testsupport/screenshot.h"

#include <QDropEvent>
#include <QMimeData>

namespace {

// A match that writes down the voters moved in it.
class VoterRecordingGame : public VXGame
{
public:
    // Only records the call and reports success; no vote changes, so a test sees just what the
    // drop handed over.
    bool voterDrag(int32_t playerID, int32_t category, int32_t entityID) override
    {
        mMoves.push_back({playerID, category, entityID});
        return true;
    }
    // One entry for each call, in call order: player, category, entity.
    std::vector<std::array<int, 3>> mMoves;
};

// The ink columns of the row band of a result window: those that differ
// from the pixel at the band's left edge.
int inkColumns(const QImage& image, const QRect& band)
{
    int columns = 0;
    for (int x = band.left(); x <= band.right(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            // The sum of the three channels decides: (60, 50, 41) gives 151 and counts, (50, 50,
            // 50) gives 150 and does not.
            if (pixel.red() + pixel.green() + pixel.blue() > 150) {
                ++columns;
                // One bright pixel is enough for a column, so the result is a width and cannot
                // exceed the band's.
                break;
            }
        }
    }
    return columns;
}

} // namespace

// The voting page of the board, 800 by 435, over the players 1 and 2.
class VotingViewTest : public FleetBoardTest
{
protected:
    VXGame* makeGame() override { return new VoterRecordingGame; }

    void SetUp() override
    {
        FleetBoardTest::SetUp();
        mInterface = std::make_unique<VXVotingInterface>(nullptr, "votingInterface");
        // The size is set before the page is built and laid out; the positions the tests expect
        // depend on 800 by 435.
        mInterface->resize(800, 435);
        mInterface->setDataSource(mSource.get());
        mInterface->buildInterface();
        mInterface->show();
        // Borrowed from the interface, so it must not be used once the interface is reset.
        mVoting = mInterface->getVotingDataSource();
        mVoting->performLayout();
    }
    void TearDown() override
    {
        // The interface was given a plain pointer to the board's source, so it has to go before
        // the base class tears the board down.
        mInterface.reset();
        FleetBoardTest::TearDown();
    }

    // A drag of the data entering the list and dropped on it.
    static void dropOn(VXVoterListView* list, const QMimeData* data)
    {
        QWidget* target = list->viewport();
        const QPoint point(10, 10);
        // Qt passes the move and the drop on to the widget that accepted the enter event, so the
        // enter has to be sent first. sendEvent returns after the handlers have run, and a caller
        // can check the outcome at once.
        QDragEnterEvent enter(point, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(point, Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(point), Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }

    std::unique_ptr<VXVotingInterface> mInterface;
    VXVotingDataSource* mVoting = nullptr;
};

TEST_F(VotingViewTest, TitlesAndResultsStandInTheirRows)
{
    ASSERT_EQ(mInterface->getCanvasContainer()->getCanvasView()->height(), 435);
    emit mSource->votingResultsSet(1, VXVotingDataSource::kPowerPlay, "1");
    emit mSource->votingResultsSet(2, VXVotingDataSource::kAlienSupport, "3");
    emit mSource->votingResultsSet(1, VXVotingDataSource::kPeacekeepers, "2");
    // The rows lie 110 pixels apart and the other places follow from them: row 195 puts the title
    // at (5, 195), its result at (32, 252) and the top of its tip's rectangle at 240.
    const int rows[] = {85, 195, 305};
    const int categories[] = {VXVotingDataSource::kPowerPlay, VXVotingDataSource::kAlienSupport,
                              VXVotingDataSource::kPeacekeepers};
    for (int i = 0; i < 3; ++i) {
        const HVPixmapSprite* title = mVoting->getTitleBar(categories[i]);
        const HVPixmapSprite* result = mVoting->getResultWindow(categories[i]);
        ASSERT_TRUE(title && result) << i;
        EXPECT_EQ(title->pos().toPoint(), QPoint(5, rows[i]));
        EXPECT_EQ(result->pos().toPoint(), QPoint(32, rows[i] + 57));
        EXPECT_TRUE(title->isVisible() && result->isVisible());
        // The layout index, counted from 1, is what ties a title to its tip in the two checks
        // below.
        EXPECT_EQ(title->layoutIndex(), i + 1);
        EXPECT_FALSE(mVoting->toolTipText(VXVotingDataSource::kItemIndex, i + 1).isEmpty());
        EXPECT_EQ(mVoting->toolTipRect(VXVotingDataSource::kItemIndex, i + 1), QRect(30, rows[i] + 45, 225, 100));
    }
    // A second result replaces the first window; one for no panel or no category shows nothing.
    HVPixmapSprite* first = mVoting->getResultWindow(VXVotingDataSource::kPowerPlay);
    // Copied as an image, because the sprite may be gone once the second result arrives.
    const QImage firstPicture = first->getPixmap().toImage();
    // A mark is used instead of comparing pointers, since a new sprite may be allocated at the
    // address of a deleted one.
    itemmark::mark(first);
    emit mSource->votingResultsSet(2, VXVotingDataSource::kPowerPlay, "1");
    const HVPixmapSprite* second = mVoting->getResultWindow(VXVotingDataSource::kPowerPlay);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(itemmark::isMarked(second));
    EXPECT_FALSE(itemmark::anyMarkedStandsOn(second->scene()));
    // The second player's window: another avatar and name.
    EXPECT_NE(second->getPixmap().toImage(), firstPicture);
    // Neither of these may add a window: 77 is no player of the board, and 20009 is none of the
    // three categories.
    emit mSource->votingResultsSet(77, VXVotingDataSource::kPowerPlay, "1");
    emit mSource->votingResultsSet(1, 20009, "1");
    EXPECT_TRUE(mVoting->toolTipText(VXVotingDataSource::kItemIndex, 4).isEmpty());
    // The avatar bar covers the view right of the frame's corner.
    EXPECT_EQ(mVoting->getAvatarBar()->pos().toPoint(), QPoint(285, 0));
    // The bar takes what is left of the page's width, 800 - 285 = 515 pixels.
    EXPECT_EQ(mVoting->getAvatarBar()->getWidth(), 800 - 285);
    EXPECT_EQ(mVoting->getPlayerPanels().size(), 2);
}

// Each title's tip explains its own vote; a tip asked for an element of the
// board (the summary's, index -5) is the board's own.
TEST_F(VotingViewTest, EachTitlesTipExplainsItsOwnVote)
{
    const struct {
        int layoutIndex;
        const char* tip;
    } rows[] = {
        {1, "The player who wins the POWER PLAY vote gains The Edge and a choice of various power play options. A "
            "player who wins 3 Power Play votes wins the game."},
        {2, "The player who wins the ALIEN SUPPORT vote gains Destiny Points. The number of Points gained increases "
            "as the player wins more ALIEN SUPPORT votes."},
        {3, "The player who wins the PEACEKEEPERS vote gains control of new Peacekeeper cruisers at the Vexhall. The "
            "number of cruisers gained increases as the player wins more PEACEKEEPER votes."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(mVoting->toolTipText(VXVotingDataSource::kItemIndex, row.layoutIndex), row.tip) << row.layoutIndex;
        EXPECT_EQ(mVoting->toolTipArea(VXVotingDataSource::kItemIndex, row.layoutIndex),
                  mVoting->toolTipRect(VXVotingDataSource::kItemIndex, row.layoutIndex))
            << row.layoutIndex;
    }
    // The literal text keeps the comparison below from passing on two empty strings.
    EXPECT_EQ(mVoting->toolTipText(-5, 14), "Amount of Entropy Tech you have to spend.");
    EXPECT_EQ(mVoting->toolTipText(-5, 14), mSource->toolTipText(-5, 14));
    EXPECT_EQ(mVoting->toolTipRect(-5, 14), mSource->toolTipRect(-5, 14));
}

// The result is compared as text, not as a number: "1" gives the singular, while "one" gets the
// plural. A category outside the three yields an empty line.
TEST_F(VotingViewTest, PeacekeepersAreSingularOnlyForOne)
{
    struct Row {
        int category;
        const char* result;
        const char* line;
    };
    for (const Row& row : {Row{VXVotingDataSource::kPeacekeepers, "1", "Wins 1 Peacekeeper Ship"},
                           Row{VXVotingDataSource::kPeacekeepers, "2", "Wins 2 Peacekeeper Ships"},
                           Row{VXVotingDataSource::kPeacekeepers, "one", "Wins one Peacekeeper Ships"},
                           Row{VXVotingDataSource::kPowerPlay, "The Edge", "Wins The Edge Power Play"},
                           Row{VXVotingDataSource::kAlienSupport, "4", "Wins 4 Destiny"}, Row{20001, "1", ""}})
        EXPECT_EQ(VXVotingDataSource::resultLine(row.category, row.result), row.line) << row.result;
}

TEST_F(VotingViewTest, ThePlayersNameIsDrawnAsItStands)
{
    // A rectangle made from two points includes both, so the name's band is 160 by 16 pixels and
    // the line's band below it 160 by 14.
    const QRect nameBand(QPoint(60, 11), QPoint(219, 26));
    const QRect lineBand(QPoint(60, 29), QPoint(219, 42));
    // The ink of the text drawn by the text engine as it is given, in the
    // result window's place, size, face and colour.
    const auto drawnAsGiven = [](const QString& text, int pointSize, int font, const QColor& colour,
                                 const QRect& band) {
        QPixmap picture(233, 55);
        picture.fill(Qt::transparent);
        HVTextEngine* engine = HVTextEngine::instance();
        // The text has to be drawn between beginRender and endRender, and the picture is read only
        // after the latter.
        engine->beginRender(&picture, picture.rect());
        engine->drawText(text, pointSize, font, &picture, picture.rect(), band, colour.rgba(), 65, 0, nullptr, true);
        engine->endRender(&picture, picture.rect());
        return inkColumns(picture.toImage(), band);
    };
    // A name that looks like markup is drawn with its brackets, so it is
    // wider; an ampersand is drawn as itself, not as an entity.
    std::map<QString, int> widths;
    std::map<QString, int> lines;
    for (const QString& name :
         {QStringLiteral("II"), QStringLiteral("II<b></b>"), QStringLiteral("I&I"), QStringLiteral("I&amp;I")}) {
        // The player is renamed before the result is sent, since the window made for that result
        // carries the name. The same text also serves as the result, so one window tests both
        // bands.
        post(102, mGame->getPlayer(1)->getHolderCard()->getElementID(), 1, name.toStdString(), "human");
        emit mSource->votingResultsSet(1, VXVotingDataSource::kPowerPlay, name);
        const QImage window =
            mVoting->getResultWindow(VXVotingDataSource::kPowerPlay)->getPixmap().toImage();
        widths[name] = inkColumns(window, nameBand);
        lines[name] = inkColumns(window, lineBand);
        if (name == "I&I") {
            EXPECT_TRUE(saveScreenshot(window.scaled(window.size() * 3), "vote_result_ampersand"));
        }
    }
    // Guards the comparisons below, which mean little if the window holds no text.
    EXPECT_GT(widths["II"], 0);
    // Read as markup, the tags would vanish and both names would be equally wide; drawn as they
    // stand, their seven characters add more than 10 columns.
    EXPECT_GT(widths["II<b></b>"], widths["II"] + 10);
    const QColor colour = mSource->getPlayerByPlayerID(1)->getPlayerColor();
    EXPECT_EQ(widths["I&I"], drawnAsGiven("I&I", 14, 2, colour, nameBand));
    EXPECT_LT(widths["I&I"], widths["I&amp;I"]);
    // The result text in its line, the same way.
    EXPECT_EQ(lines["I&I"], drawnAsGiven("Wins I&I Power Play", 12, 1, Qt::white, lineBand));
    EXPECT_LT(lines["I&I"], lines["I&amp;I"]);
}

TEST_F(VotingViewTest, AVoterDroppedOnAnotherListReachesTheMatch)
{
    // Both lists belong to player 1, so the drag changes the category and not the player.
    VXVoterListView* from = mInterface->findCategory(1, VXVotingDataSource::kPowerPlay)->getVoterList();
    VXVoterListView* to = mInterface->findCategory(1, VXVotingDataSource::kPeacekeepers)->getVoterList();
    ASSERT_TRUE(from && to);
    // The data carries the list it was dragged from, by which that list can refuse its own voter
    // while another accepts it.
    VXVoterMimeData data(from);
    data.setData(VXVoterDrag::kMimeType, VXVoterDrag::encode(4711));
    EXPECT_FALSE(from->acceptsDrag(&data));
    EXPECT_TRUE(to->acceptsDrag(&data));
    dropOn(to, &data);
    // The cast relies on makeGame above. The reference stays bound to the live list, so the size
    // check at the end sees later calls too.
    const auto& moves = static_cast<VoterRecordingGame*>(mGame)->mMoves;
    ASSERT_EQ(moves.size(), 1u);
    // Player and category come from the list dropped on, the entity from the payload.
    EXPECT_EQ(moves[0], (std::array<int, 3>{1, VXVotingDataSource::kPeacekeepers, 4711}));
    // A payload that is no voter is refused and reaches nothing.
    VXVoterMimeData bad(from);
    // The length of 3 takes in the literal's closing zero byte, so the payload is refused for its
    // letter and not for a missing end.
    bad.setData(VXVoterDrag::kMimeType, QByteArray("x1", 3));
    EXPECT_FALSE(to->acceptsDrag(&bad));
    dropOn(to, &bad);
    EXPECT_EQ(moves.size(), 1u);
}

TEST(VoterDragTest, PayloadsDecodeWithinTheirBytes)
{
    // A voter travels as decimal digits with a closing zero byte. The explicit length keeps that
    // byte in the expected array: four digits and the zero make 5.
    EXPECT_EQ(VXVoterDrag::encode(4711), QByteArray("\x34\x37\x31\x31\x00", 5));
    EXPECT_EQ(VXVoterDrag::encode(-12), QByteArray("-12\0", 4));
    struct Row {
        QByteArray payload;
        bool decoded;
        int voter;
    };
    // The last byte is dropped and the rest must be one whole decimal number that fits an int. A
    // lone minus, letters, a trailing space or a zero byte in the middle is refused; "1\0002\0" is
    // the four bytes 1, zero, 2, zero. Eleven nines are digits throughout but exceed the int
    // range.
    const Row table[] = {
        {QByteArray("4711\0", 5), true, 4711},
        {QByteArray("-12\0", 4), true, -12},
        {QByteArray("0\0", 2), true, 0},
        // Without its zero byte the last digit is taken for it.
        {QByteArray("4711"), true, 471},
        {QByteArray(), false, 0},
        {QByteArray("\0", 1), false, 0},
        {QByteArray("-\0", 2), false, 0},
        {QByteArray("abc\0", 4), false, 0},
        {QByteArray("12 \0", 4), false, 0},
        {QByteArray("1\0002\0", 4), false, 0},
        {QByteArray("99999999999\0", 12), false, 0},
    };
    for (const Row& row : table) {
        // A value that no row expects: finding it unchanged after a refusal shows that decoding
        // writes its output only on success.
        int voter = -777;
        EXPECT_EQ(VXVoterDrag::decodePayload(row.payload, voter), row.decoded) << row.payload.toHex().constData();
        EXPECT_EQ(voter, row.decoded ? row.voter : -777) << row.payload.toHex().constData();
    }
    // The digits alone are not enough: data offered as plain text lacks the voter format and is
    // refused, as is a null pointer.
    QMimeData other;
    other.setText("4711");
    int voter = 0;
    EXPECT_FALSE(VXVoterDrag::canDecode(&other));
    EXPECT_FALSE(VXVoterDrag::decode(&other, voter));
    EXPECT_FALSE(VXVoterDrag::decode(nullptr, voter));
}
