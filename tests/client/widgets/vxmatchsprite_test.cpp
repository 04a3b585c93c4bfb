/*
 * Checks the tile that stands for a match in the lobby: its table, seats, icons, texts, buttons
 * and host avatar. The fixture generates flat-coloured pictures, registers match 40 with the lobby
 * service and sets up a canvas at scale 1, so tile coordinates are plain pixels. A test changes
 * the match through its members and numbered properties, draws a sprite for ID 40 and compares
 * pixels with the colours expected. Most of them draw a new sprite per case through
 * renderedTile(), while the repaint test keeps one sprite to show that it picks up changes.
 */
#include "client/widgets/vxmatchsprite.h"
#include "common/kernel/hvstyle.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvascontainer.h"
#include "testsupport/bundledfonts.h"
#include "testsupport/values.h"

#include <QPainter>

#include <functional>
#include <memory>
#include <string>

namespace {

const QColor kOpenBase(200, 190, 150);
const QColor kClosedBase(90, 90, 90);
const QColor kGoodSeat(0, 200, 0);
const QColor kOpenSeat(200, 0, 200);
const QColor kPassword(200, 0, 0);
const QColor kTimed(0, 0, 200);
const QColor kBuddy(0, 200, 200);
const QColor kGuild(200, 200, 0);
const QColor kAvatar(250, 120, 0);
const QColor kNoSeat(10, 10, 10);

// Records the avatars the tile asks for and paints a square for each.
class AvatarStyle : public HVStyle
{
public:
    void drawAvatarImage(int accountId, QWidget*, QPainter& painter, int x, int y, double scale) override
    {
        mAccounts.push_back(accountId);
        // Keeps just the last scale, while the accounts pile up until a test clears them.
        mScale = scale;
        painter.fillRect(x, y, 4, 4, kAvatar);
    }
    std::vector<int> mAccounts;
    double mScale = 0;
};

// Match 40 on a canvas whose pictures are generated: four seats and two
// players. The seats all sit at (13, 0) and shrink by 8 pixels a number,
// so each seat shows in its own strip of the top row.
class VXMatchSpriteTest : public BundledFontsTest
{
protected:
    void SetUp() override
    {
        BundledFontsTest::SetUp();
        std::map<std::string, SolidPicture> pictures = {
            {"matchbase_open", {{225, 87}, kOpenBase}},    {"matchbase_closed", {{225, 87}, kClosedBase}},
            {"icon_password", {{10, 8}, kPassword}},       {"icon_timed", {{12, 8}, kTimed}},
            {"icon_buddy", {{14, 8}, kBuddy}},             {"icon_guild", {{16, 8}, kGuild}},
        };
        // Widths run from 48 pixels for seat 1 down to 24 for seat 4. Drawn in ascending order
        // from x 13, each seat covers the left part of the one before and leaves that one's last 8
        // columns showing: seat 1 keeps 53 to 60, seat 2 keeps 45 to 52.
        for (int seat = 1; seat <= 4; ++seat) {
            pictures["seat" + std::to_string(seat) + "_good"] = {{(7 - seat) * 8, 6}, kGoodSeat};
            pictures["seat" + std::to_string(seat) + "_open"] = {{(7 - seat) * 8, 6}, kOpenSeat};
        }
        // A fifth seat would show at the left of the fourth.
        pictures["seat5_good"] = {{16, 6}, kNoSeat};
        pictures["seat5_open"] = {{16, 6}, kNoSeat};
        addPictures(pictures);
        std::map<std::string, SolidPicture> skin;
        for (const char* button : {"button_observe", "button_join", "button_info"}) {
            // Each button needs a picture for its normal, hovered and pressed state. Their width
            // of 20 is what the button test reads back.
            for (const char* state : {"", "_over", "_down"})
                skin[std::string(button) + state] = {{20, 12}, Qt::gray};
        }
        writePictureStore(mPictures->path() + "/odbs/_VXDefault", skin);
        ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("_VXDefault", HVPixmapFactory::kSkinImage));

        mMatch = std::make_unique<Match>();
        mMatch->setGroupID(40);
        // Property 4008 holds the number of seats. The seat line test removes it and then reads 0.
        mMatch->setFirstSetProperty(4008, integerValue(4));
        for (int player : {5, 6})
            mMatch->addMember(player, kPlayerRole);
        LobbyService::instance()->addLobby(mMatch.get());
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        // At scale 1 a pixel position in a test equals the position on the unscaled tile.
        mContainer->setScale(1.0f);
    }
    void TearDown() override
    {
        // The canvas goes before the match, so nothing on it outlives the match it shows.
        mContainer.reset();
        mMatch.reset();
        BundledFontsTest::TearDown();
    }

    // Makes a new sprite for each call, so the tile reflects the match's present state and nothing
    // drawn earlier. The image returned stays valid after the sprite is gone.
    QImage renderedTile()
    {
        VXMatchSprite sprite(mContainer.get(), nullptr, 40);
        sprite.rescale();
        sprite.render();
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // cannot stand in a function that returns an image.
        EXPECT_TRUE(sprite.isRendered());
        return sprite.getPixmap().toImage();
    }

    // The seats' colours from seat 1 on, read from their strips.
    static std::vector<QColor> seatColours(const QImage& tile)
    {
        // Samples 4 pixels in from each seat's right end, at x 57, 49, 41 and 33, inside the strip
        // that the next seat leaves uncovered.
        std::vector<QColor> colours;
        for (int seat = 1; seat <= 4; ++seat)
            colours.emplace_back(tile.pixel(13 + (7 - seat) * 8 - 4, 3));
        return colours;
    }

    void setTitle(const QString& title) { mMatch->setFirstSetProperty(4006, stringValue(title.toStdString())); }

    std::unique_ptr<Match> mMatch;
    std::unique_ptr<HVCanvasContainer> mContainer;
};

TEST_F(VXMatchSpriteTest, SeatsAndTheTableFollowTheMatch)
{
    // A started match shows its seats as taken even with two of four players, and five players on
    // four seats must not bring up a fifth seat.
    const struct {
        const char* name;
        int players;
        bool started;
        QColor base;
        std::vector<QColor> seats;
    } cases[] = {
        {"two of four, open", 2, false, kOpenBase, {kGoodSeat, kGoodSeat, kOpenSeat, kOpenSeat}},
        {"two of four, started", 2, true, kClosedBase, {kGoodSeat, kGoodSeat, kGoodSeat, kGoodSeat}},
        {"five on four seats", 5, false, kOpenBase, {kGoodSeat, kGoodSeat, kGoodSeat, kGoodSeat}},
        {"nobody yet", 0, false, kOpenBase, {kOpenSeat, kOpenSeat, kOpenSeat, kOpenSeat}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Clears the fixture's two players as well as those of the case before, so each case
        // starts from an empty match.
        for (int player : {5, 6, 7, 8, 9})
            mMatch->removeMember(player);
        for (int player = 0; player < each.players; ++player)
            mMatch->addMember(5 + player, kPlayerRole);
        // Set in both directions, since the started case is followed by open ones.
        mMatch->setStarted(each.started);
        const QImage tile = renderedTile();
        ASSERT_EQ(tile.size(), QSize(225, 87));
        EXPECT_EQ(QColor(tile.pixel(200, 40)), each.base);
        EXPECT_EQ(seatColours(tile), each.seats);
        // A fifth seat would cover columns 13 to 28, over the left part of the fourth.
        EXPECT_NE(QColor(tile.pixel(15, 3)), kNoSeat);
    }
}

// A drawn tile that the lobby repaints after a join or leave, or after the
// start, shows the seats and the table of the match as it is now.
TEST_F(VXMatchSpriteTest, ARepaintDrawsTheTileAgainFromTheMatch)
{
    VXMatchSprite sprite(mContainer.get(), nullptr, 40);
    sprite.rescale();
    sprite.render();
    ASSERT_EQ(seatColours(sprite.getPixmap().toImage()),
              (std::vector<QColor>{kGoodSeat, kGoodSeat, kOpenSeat, kOpenSeat}));
    // The cases build on each other: two players become three, then 5 and 6 leave and only 7
    // remains, then the match starts. Player 7 moves up to seat 1, so seats fill by count and not
    // by the order of joining.
    const struct {
        const char* name;
        std::function<void()> change;
        QColor base;
        std::vector<QColor> seats;
    } cases[] = {
        {"a player joins", [this] { mMatch->addMember(7, kPlayerRole); }, kOpenBase,
         {kGoodSeat, kGoodSeat, kGoodSeat, kOpenSeat}},
        {"two leave", [this] {
             mMatch->removeMember(5);
             mMatch->removeMember(6);
         }, kOpenBase,
         {kGoodSeat, kOpenSeat, kOpenSeat, kOpenSeat}},
        {"the match starts", [this] { mMatch->setStarted(true); }, kClosedBase,
         {kGoodSeat, kGoodSeat, kGoodSeat, kGoodSeat}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        sprite.repaint();
        const QImage tile = sprite.getPixmap().toImage();
        EXPECT_EQ(QColor(tile.pixel(200, 40)), each.base);
        EXPECT_EQ(seatColours(tile), each.seats);
    }
}

TEST_F(VXMatchSpriteTest, AccessIconsRunFromTheLeftAndTheGuildTakesTheBuddysPlace)
{
    // Columns 141 and 153 are 12 apart, so the lone buddy icon, 14 wide, can cover both only if it
    // stands at the left end. With the password and timed icons before it, it moves on to 167. The
    // last case lists its options in another order and still gets password, timed, guild.
    const struct {
        IntegerList options;
        int timed;
        std::vector<QColor> at; // x 141, 153, 167, 159, 183
    } cases[] = {
        {{}, 0, {kOpenBase, kOpenBase, kOpenBase, kOpenBase, kOpenBase}},
        {{2, 1}, 5, {kPassword, kTimed, kBuddy, kTimed, kOpenBase}},
        {{1}, 0, {kBuddy, kBuddy, kOpenBase, kOpenBase, kOpenBase}},
        {{1, 4}, 0, {kGuild, kGuild, kOpenBase, kOpenBase, kOpenBase}},
        {{4, 1, 2}, 1, {kPassword, kTimed, kGuild, kTimed, kOpenBase}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::PrintToString(each.options));
        mMatch->setFirstSetProperty(4005, integerListValue(each.options));
        // Zero shows no timed icon, while 1 and 5 both show it.
        mMatch->setFirstSetProperty(4017, integerValue(each.timed));
        const QImage tile = renderedTile();
        std::vector<QColor> colours;
        for (const int x : {141, 153, 167, 159, 183})
            colours.emplace_back(tile.pixel(x, 56));
        EXPECT_EQ(colours, each.at);
    }
}

TEST_F(VXMatchSpriteTest, TitlesOfTwentyShowWholeAndLongerOnesAreCut)
{
    EXPECT_EQ(VXMatchSprite::shownTitle(QString(20, 'l')), QString(20, 'l'));
    EXPECT_EQ(VXMatchSprite::shownTitle(QString(21, 'l')), QString(20, 'l') + "...");
    // On the tile: 21 characters look like the first 20 and the mark, 20
    // characters like themselves.
    const auto tileOf = [&](const QString& title) {
        setTitle(title);
        return renderedTile();
    };
    // The right-hand title has 23 characters and is itself cut to 20 letters and the mark, so both
    // tiles must match.
    EXPECT_EQ(tileOf(QString(21, 'l')), tileOf(QString(20, 'l') + "..."));
    // The second title has 22 characters and is cut too, to 19 letters and four dots, which must
    // not look like 20 letters.
    EXPECT_NE(tileOf(QString(20, 'l')), tileOf(QString(19, 'l') + "..."));
    // The title's ink is black inside its box, the number's white in its own.
    const QImage tile = tileOf("Wwww");
    // Ink is told from the background by lightness: the table's is 175 and the seats' 100, so
    // neither counts as black (under 60) or as white (over 240). The minimum counts are low
    // because smoothed edges fall between the limits.
    int black = 0;
    int white = 0;
    for (int y = 4; y <= 21; ++y)
        for (int x = 119; x <= 221; ++x)
            black += QColor(tile.pixel(x, y)).lightness() < 60;
    for (int y = 5; y <= 13; ++y)
        for (int x = 41; x <= 93; ++x)
            white += QColor(tile.pixel(x, y)).lightness() > 240;
    EXPECT_GT(black, 10);
    EXPECT_GT(white, 5);
    // A title from the service is text, never the engine's markup: a line
    // break shows as its characters.
    EXPECT_NE(tileOf("<br>"), tileOf(""));
}

TEST_F(VXMatchSpriteTest, TheSeatLineCountsPlayersObserversAndNamesTheFormat)
{
    // The bracket for observers is left out at zero. A format without a known name, such as 20005,
    // leaves the text after the dash empty, and so does a string "1" where the integer 1 gives
    // "Standard".
    const struct {
        int observers;
        ValueData format;
        const char* line;
    } cases[] = {
        {2, integerValue(20001), "2/4 (2) - Firstlight Block"},
        {0, integerValue(1), "2/4 - Standard"},
        {0, integerValue(20008), "2/4 - Starters Only"},
        {1, integerValue(20005), "2/4 (1) - "},
        {0, stringValue("1"), "2/4 - "},
    };
    VXMatchSprite sprite(mContainer.get(), nullptr, 40);
    for (const auto& each : cases) {
        SCOPED_TRACE(each.line);
        for (int observer : {30, 31})
            mMatch->removeMember(observer);
        for (int observer = 0; observer < each.observers; ++observer)
            mMatch->addMember(30 + observer, kObserverRole);
        mMatch->setFirstSetProperty(4009, each.format);
        EXPECT_EQ(sprite.seatLine(*mMatch), each.line);
    }
    // The format is still the string from the last case, so no name follows the dash here either.
    mMatch->removeFirstSetProperty(4008);
    EXPECT_EQ(sprite.seatLine(*mMatch), "2/0 - ");
}

TEST_F(VXMatchSpriteTest, ButtonsSitOnTheTileAndObservingNeedsTheOption)
{
    for (const bool observers : {false, true}) {
        SCOPED_TRACE(observers);
        // Option 3 brings the observe button. The other case sets option 1 instead of an empty
        // list, so it also shows that an unrelated option does not bring it.
        mMatch->setFirstSetProperty(4005, integerListValue(observers ? IntegerList{3} : IntegerList{1}));
        VXMatchSprite sprite(mContainer.get(), nullptr, 40);
        sprite.rescale();
        EXPECT_EQ(sprite.observeButton() != nullptr, observers);
        ASSERT_NE(sprite.joinButton(), nullptr);
        ASSERT_NE(sprite.infoButton(), nullptr);
        // Places the tile at (100, 50), level 5. The buttons keep fixed offsets from there: join
        // (97, 0), info (171, 26) and observe (135, 26), each read back as a canvas position. The
        // join button lies one level above the tile.
        sprite.placeAt(0, 100, 50, 5);
        EXPECT_EQ(sprite.joinButton()->pos(), QPointF(197, 50));
        EXPECT_EQ(sprite.infoButton()->pos(), QPointF(271, 76));
        EXPECT_EQ(sprite.joinButton()->zValue(), 6);
        EXPECT_EQ(sprite.joinButton()->buttonID(), HVMatchSprite::kJoinButton);
        EXPECT_EQ(sprite.infoButton()->buttonID(), HVMatchSprite::kInfoButton);
        EXPECT_EQ(sprite.joinButton()->getWidth(), 20);
        if (observers) {
            EXPECT_EQ(sprite.observeButton()->pos(), QPointF(235, 76));
            EXPECT_EQ(sprite.observeButton()->buttonID(), HVMatchSprite::kObserveButton);
        }
    }
}

TEST_F(VXMatchSpriteTest, TheHostsAvatarIsDrawnByTheStyle)
{
    {
        // The inner block ends the style's life before the last check. Of the two players only 5,
        // the first added, gets an avatar.
        AvatarStyle style;
        const QImage tile = renderedTile();
        EXPECT_EQ(style.mAccounts, std::vector<int>({5}));
        EXPECT_EQ(style.mScale, 1.0);
        EXPECT_EQ(QColor(tile.pixel(23, 20)), kAvatar);

        for (int player : {5, 6})
            mMatch->removeMember(player);
        style.mAccounts.clear();
        EXPECT_EQ(QColor(renderedTile().pixel(23, 20)), kOpenBase);
        EXPECT_TRUE(style.mAccounts.empty());
    }
    // Without a match there is nothing to draw.
    VXMatchSprite orphan(mContainer.get(), nullptr, 41);
    orphan.render();
    EXPECT_FALSE(orphan.isRendered());
}

} // namespace

// A client whose pictures lack the table still shows the match on a clear
// tile of the tile's size: its title in black, its number and its seats,
// where the missing picture alone would leave nothing to draw on.
TEST_F(VXMatchSpriteTest, WithoutTheTablePictureTheTileStillShowsTheMatch)
{
    // Drops the stores registered in SetUp, the table pictures and the button skin among them.
    // Just the seats are registered again below.
    HVPixmapFactory::deleteInstance();
    QPixmapCache::clear();
    std::map<std::string, SolidPicture> seats;
    for (int seat = 1; seat <= 4; ++seat) {
        seats["seat" + std::to_string(seat) + "_good"] = {{(7 - seat) * 8, 6}, kGoodSeat};
        seats["seat" + std::to_string(seat) + "_open"] = {{(7 - seat) * 8, 6}, kOpenSeat};
    }
    writePictureStore(mPictures->path() + "/odbs/seatsonly", seats);
    ASSERT_TRUE(HVPixmapFactory::instance()->registerImageODB("seatsonly", HVPixmapFactory::kGeneralImage));
    setTitle("Wwww");
    const QImage tile = renderedTile();
    ASSERT_EQ(tile.size(), QSize(225, 87));
    EXPECT_EQ(qAlpha(tile.pixel(200, 40)), 0) << "the tile is clear where the table would be";
    EXPECT_EQ(seatColours(tile), (std::vector<QColor>{kGoodSeat, kGoodSeat, kOpenSeat, kOpenSeat}));
    int black = 0;
    int number = 0;
    // The alpha test is needed here: a clear pixel reads as black once its alpha is dropped, so
    // without it the empty tile would count as ink.
    for (int y = 4; y <= 21; ++y)
        for (int x = 119; x <= 221; ++x)
            black += qAlpha(tile.pixel(x, y)) > 200 && QColor(tile.pixel(x, y)).lightness() < 60;
    // Below the seats, which cover the number's top row.
    for (int y = 6; y <= 13; ++y)
        for (int x = 41; x <= 93; ++x)
            number += qAlpha(tile.pixel(x, y)) > 100;
    EXPECT_GT(black, 10);
    EXPECT_GT(number, 5);
}
