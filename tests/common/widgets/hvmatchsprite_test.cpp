/*
 * Draws a match's tile off screen and compares single pixels, or whole text areas, with the
 * colours of the test skin. The fixture registers a match with numbered properties and members and
 * makes a canvas at scale 1; each test changes the match, has a sprite rescale and render, and
 * looks at the picture. The buttons are separate items on the canvas, so they are checked by
 * position and number and not by pixels.
 */
#include "common/kernel/hvtextengine.h"
#include "common/kernel/hvtextflags.h"
#include "common/lobby/match.h"
#include "common/networking/lobbyservice.h"
#include "common/widgets/hvbuttonsprite.h"
#include "common/widgets/hvcanvas.h"
#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvmatchsprite.h"
#include "widgetfixture.h"

#include <functional>

namespace {

ValueData tileInteger(int value)
{
    ValueData data;
    data.setInteger(value);
    return data;
}

ValueData tileList(const IntegerList& values)
{
    ValueData data;
    // The type comes first, because the list is then filled in place through the accessor for that
    // type.
    data.setType(kIntegerListTypeID);
    data.getValueAsIntegerList() = values;
    return data;
}

// Match 40 on a canvas: four seats, two players and an observer.
class MatchSpriteTest : public WidgetTest
{
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        mMatch = std::make_unique<Match>();
        mMatch->setGroupID(40);
        // Property 4008 holds the number of seats; without it the tile draws none.
        mMatch->setFirstSetProperty(4008, tileInteger(4));
        for (int player : {5, 6})
            mMatch->addMember(player, kPlayerRole);
        mMatch->addMember(7, kObserverRole);
        LobbyService::instance()->addLobby(mMatch.get());
        mContainer = std::make_unique<HVCanvasContainer>(nullptr);
        mContainer->buildCanvas();
        // The pixel positions in the tests hold for this scale only.
        mContainer->setScale(1.0f);
    }

    void TearDown() override
    {
        // The canvas goes before the match whose tiles were made on it.
        mContainer.reset();
        mMatch.reset();
        WidgetTest::TearDown();
    }

    // Makes a new sprite for each call, so the picture shows the match as it is at that moment.
    // The sprite is rescaled before it is rendered, and the image returned does not depend on the
    // sprite, which ends here.
    QImage renderedTile()
    {
        HVMatchSprite sprite(mContainer.get(), nullptr, 40);
        sprite.rescale();
        sprite.render();
        EXPECT_TRUE(sprite.isRendered());
        return sprite.getPixmap().toImage();
    }

    std::unique_ptr<Match> mMatch;
    std::unique_ptr<HVCanvasContainer> mContainer;
};

TEST_F(MatchSpriteTest, TheTileDrawsTakenAndOpenSeatsAroundTheTable)
{
    const QImage tile = renderedTile();
    ASSERT_EQ(tile.size(), QSize(169, 174));
    // Seats at 30-degree steps from the left of the centre (72, 88).
    EXPECT_EQ(pixel(tile, 18 + 5, 88 + 5), skin::kSeatTaken);
    // The seats lie on a circle of radius 54. At 30 degrees, 54 x 0.866 is 46 without its
    // fraction, which gives 72 - 46 = 26 across and 88 + 27 = 115 down. Each sample is taken 5
    // pixels inside the picture's corner.
    EXPECT_EQ(pixel(tile, 26 + 5, 115 + 5), skin::kSeatTaken);
    EXPECT_EQ(pixel(tile, 45 + 5, 134 + 5), skin::kSeatOpen);
    EXPECT_EQ(pixel(tile, 72 + 5, 142 + 5), skin::kSeatOpen);
    EXPECT_EQ(pixel(tile, 25 + 5, 40 + 5), skin::kTable);
    EXPECT_EQ(pixel(tile, 2, 2), skin::kBoxFill);

    // More players than seats fill the seats only; no seat count, no seats.
    for (int player : {8, 9, 10})
        mMatch->addMember(player, kPlayerRole);
    // Five players now share four seats, so the fourth seat is taken and the fifth player must not
    // add another.
    EXPECT_EQ(pixel(renderedTile(), 72 + 5, 142 + 5), skin::kSeatTaken);
    mMatch->removeFirstSetProperty(4008);
    // The players are still members, but without a seat count even the first seat's place shows
    // the plain ground.
    EXPECT_EQ(pixel(renderedTile(), 18 + 5, 88 + 5), skin::kBoxFill);
}

TEST_F(MatchSpriteTest, OptionIconsFollowTheMatchOptions)
{
    const struct
    {
        // In these cases 1 shows the buddy icon, 2 the password icon and 4 the guild icon, which
        // takes the same corner as the buddy icon; 0 shows none.
        IntegerList options;
        ValueData timed;
        QColor buddyCorner; // (152, 20)
        QColor passwordCorner; // (165, 20)
        QColor timedCorner; // (160, 32)
    } cases[] = {
        {{0}, tileInteger(0), skin::kBoxFill, skin::kBoxFill, skin::kBoxFill},
        {{1, 2}, tileInteger(1), skin::kBuddy, skin::kPassword, skin::kTimed},
        {{4}, tileInteger(0), skin::kGuild, skin::kBoxFill, skin::kBoxFill},
    };
    for (const auto& each : cases) {
        // The first option names the case, so a list in this table must not be empty.
        SCOPED_TRACE(each.options.front());
        mMatch->setFirstSetProperty(4005, tileList(each.options));
        mMatch->setFirstSetProperty(4017, each.timed);
        const QImage tile = renderedTile();
        EXPECT_EQ(pixel(tile, 152, 20), each.buddyCorner);
        EXPECT_EQ(pixel(tile, 165, 20), each.passwordCorner);
        EXPECT_EQ(pixel(tile, 160, 32), each.timedCorner);
    }
    // A boolean timed flag shows no clock.
    ValueData flag;
    flag.setBoolean(true);
    mMatch->setFirstSetProperty(4017, flag);
    EXPECT_EQ(pixel(renderedTile(), 160, 32), skin::kBoxFill);
}

TEST_F(MatchSpriteTest, ButtonsFollowTheTileAndTheObserveButtonNeedsObservers)
{
    for (bool observers : {false, true}) {
        SCOPED_TRACE(observers);
        // Option 3 is what brings the observe button; with option 1 alone the sprite keeps a null
        // pointer for it.
        mMatch->setFirstSetProperty(4005, tileList(observers ? IntegerList{3} : IntegerList{1}));
        HVMatchSprite sprite(mContainer.get(), nullptr, 40);
        // The buttons exist once the sprite has been rescaled; no rendering is needed for them.
        sprite.rescale();
        EXPECT_EQ(sprite.observeButton() != nullptr, observers);
        ASSERT_NE(sprite.joinButton(), nullptr);
        ASSERT_NE(sprite.infoButton(), nullptr);
        EXPECT_EQ(sprite.joinButton()->buttonID(), HVMatchSprite::kJoinButton);
        EXPECT_EQ(sprite.infoButton()->buttonID(), HVMatchSprite::kInfoButton);
        // The buttons are placed in canvas coordinates and not relative to the tile. With the tile
        // at (100, 50), the join button comes to (234, 200) and the info button to (105, 200).
        // Their depth is 6, one above the 5 given for the tile, so that the tile does not cover
        // them.
        sprite.placeAt(0, 100, 50, 5);
        EXPECT_EQ(sprite.joinButton()->pos(), QPointF(100 + 169 - 30 - 5, 50 + 174 - 14 - 10));
        EXPECT_EQ(sprite.infoButton()->pos(), QPointF(105, 50 + 174 - 14 - 10));
        EXPECT_EQ(sprite.infoButton()->zValue(), 6);
        if (observers) {
            EXPECT_EQ(sprite.observeButton()->buttonID(), HVMatchSprite::kObserveButton);
            EXPECT_EQ(sprite.observeButton()->pos(), QPointF(100 + 169 - 32, 65));
        }
        // A second rescale leaves one set of buttons on the canvas.
        sprite.rescale();
        // The count goes through the canvas and not the sprite, because the sprite's pointer would
        // not reveal an old button left behind. Items of other kinds fail the cast and count as 0.
        int joins = 0;
        for (QGraphicsItem* item : mContainer->getCanvas()->items()) {
            const auto* button = dynamic_cast<const HVButtonSprite*>(item);
            joins += button && button->buttonID() == HVMatchSprite::kJoinButton ? 1 : 0;
        }
        EXPECT_EQ(joins, 1);
        // Removal has to drop the buttons too, as they are canvas items of their own.
        sprite.aboutToBeRemoved();
        EXPECT_EQ(sprite.joinButton(), nullptr);
    }
}

// The tile writes the match's number, its title cut and shown as typed, and
// the seat line "format - players/seats (observers)" in their places, each
// as the text engine writes the expected text there itself.
TEST_F(MatchSpriteTest, TheTileWritesItsNumberTitleAndSeatLine)
{
    // The text alone, written by the engine in the place on a clear picture.
    const auto alone = [](const QSize& size, const QString& text, int pointSize, int font, const QRect& place,
                          QColor colour, int flags) {
        QPixmap picture(size);
        // On a clear ground the alpha of each pixel is exactly how much the text covers it, which
        // the comparison below uses as the blending weight.
        picture.fill(Qt::transparent);
        HVTextEngine* engine = HVTextEngine::instance();
        engine->beginRender(&picture, picture.rect());
        engine->drawText(text, pointSize, font, &picture, picture.rect(), place, colour.rgb(), flags, 0, nullptr,
                         true);
        engine->endRender(&picture, picture.rect());
        return picture.toImage();
    };
    // The pixels of the place where the tile differs from the text alone:
    // on the table (whole) the tile's pixels of exactly the text's colour
    // against those the text alone covers whole; on the parchment every
    // pixel is the parchment blended with the colour by the text alone's
    // cover, within 3 a channel. Covered counts the text's pixels.
    const auto differing = [&](const QImage& tile, const QString& text, int size, int font, const QRect& place,
                               QColor colour, int flags, int& covered, bool whole = false) {
        const QImage written = alone(tile.size(), text, size, font, place, colour, flags);
        const QColor ground = skin::kBoxFill;
        int apart = 0;
        covered = 0;
        // The right and bottom of a QRect belong to it, hence the inclusive limits: the place from
        // (10, 6) to (59, 20) is 50 by 15 pixels.
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x) {
                const double cover = written.pixelColor(x, y).alphaF();
                const QColor shown = tile.pixelColor(x, y);
                // With a ground of 200, an ink of 0 and a cover of 0.25, the expected value is
                // 150, and 147 to 153 pass. The margin absorbs rounding in the blending.
                const auto near = [cover](int drawn, int under, int ink) {
                    return std::abs(drawn - (under * (1 - cover) + ink * cover)) <= 3;
                };
                covered += (whole ? cover == 1.0 : cover > 0.5) ? 1 : 0;
                // On the table the two conditions must agree both ways: a fully covered pixel has
                // the text's colour, and a pixel covered partly or not at all must not have it.
                const bool same = whole ? (cover == 1.0) == (shown == colour)
                                        : near(shown.red(), ground.red(), colour.red()) &&
                                              near(shown.green(), ground.green(), colour.green()) &&
                                              near(shown.blue(), ground.blue(), colour.blue());
                apart += same ? 0 : 1;
            }
        return apart;
    };
    // The title is cut by its typed characters and escaped afterwards: "<i>Cy</i> &" has 11, so it
    // stays whole though its escaped form is longer than 12. "A long title here" has 17 and keeps
    // its first 12.
    const struct {
        const char* name;
        bool format;
        bool seats;
        bool observer;
        const char* title;
        const char* seatLine;
        const char* shownTitle;
    } cases[] = {
        // The line is wider than its place: its start shows.
        {"format, seats and observer", true, true, true, "<i>Cy</i> &", "Invalid - 2/4 (1)",
         "&lt;i&gt;Cy&lt;/i&gt; &"},
        {"seats and observer", false, true, true, "", " - 2/4 (1)", ""},
        {"no format and no observer", false, true, false, "A long title here", " - 2/4", "A long title..."},
        {"no seat count", false, false, false, "", " - 2/", ""},
    };
    // The cases share one match, so each one sets or removes every property and the observer, and
    // nothing is left over from the case before.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.format)
            mMatch->setFirstSetProperty(4009, tileInteger(0));
        else
            mMatch->removeFirstSetProperty(4009);
        if (each.seats)
            mMatch->setFirstSetProperty(4008, tileInteger(4));
        else
            mMatch->removeFirstSetProperty(4008);
        if (each.observer)
            mMatch->addMember(7, kObserverRole);
        else
            mMatch->removeMember(7);
        ValueData title;
        title.setString(each.title);
        mMatch->setFirstSetProperty(4006, title);
        const QImage tile = renderedTile();
        int covered = 0;
        EXPECT_EQ(differing(tile, "#40", 9, 1, QRect(QPoint(10, 6), QPoint(59, 20)), Qt::black,
                            kTextAlignLeft | kTextAlignTop, covered),
                  0);
        // Guards against an empty comparison: if the engine wrote nothing, no pixel would differ
        // and the check above would pass for nothing.
        EXPECT_GT(covered, 5);
        EXPECT_EQ(differing(tile, each.seatLine, 16, 12, QRect(QPoint(45, 60), QPoint(124, 139)), Qt::white,
                            kTextAlignHCenter | kTextAlignVCenter, covered, true),
                  0);
        EXPECT_GT(covered, 10);
        // The cover is not checked here, because two of the cases have an empty title and so no
        // text to count.
        EXPECT_EQ(differing(tile, each.shownTitle, 9, 1, QRect(QPoint(65, 6), QPoint(149, 20)), Qt::black,
                            kTextAlignRight | kTextAlignTop, covered),
                  0);
    }
}

// The limit is inclusive: "Twelve chars" has exactly 12 characters and stays whole, while
// "Thirteen char" has 13 and keeps 12 before the dots.
TEST_F(MatchSpriteTest, TitlesLongerThanTwelveCharactersAreCut)
{
    const struct
    {
        const char* title;
        const char* shown;
    } cases[] = {{"Short", "Short"}, {"Twelve chars", "Twelve chars"}, {"Thirteen char", "Thirteen cha..."}};
    for (const auto& each : cases)
        EXPECT_EQ(HVMatchSprite::shownTitle(each.title), each.shown);
}

} // namespace

// The lobby repaints a drawn tile when a player joins or leaves and when the
// match starts: the tile then shows the seats and the table of the match as
// it is now.
TEST_F(MatchSpriteTest, ARepaintDrawsTheTileAgainFromTheMatch)
{
    // One sprite serves all the cases, unlike renderedTile, which makes a new one each time. That
    // way only repaint can bring the changes into the picture.
    HVMatchSprite sprite(mContainer.get(), nullptr, 40);
    sprite.rescale();
    sprite.render();
    // With two players the third seat is open, so it is the one that a third player fills and
    // frees again.
    const QPoint thirdSeat(45 + 5, 134 + 5);
    const QPoint table(25 + 5, 40 + 5);
    ASSERT_EQ(pixel(sprite.getPixmap().toImage(), thirdSeat.x(), thirdSeat.y()), skin::kSeatOpen);
    const struct {
        const char* name;
        std::function<void()> change;
        QColor seat;
        QColor table;
    } cases[] = {
        {"a player joins", [this] { mMatch->addMember(8, kPlayerRole); }, skin::kSeatTaken, skin::kTable},
        {"the match starts", [this] { mMatch->setStarted(true); }, skin::kSeatTaken, skin::kDisabled},
        {"the player leaves", [this] { mMatch->removeMember(8); }, skin::kSeatOpen, skin::kDisabled},
    };
    // The changes add up. The seat is still taken when the match starts, and the table keeps its
    // disabled look after the player leaves, because the match remains started.
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        each.change();
        sprite.repaint();
        const QImage tile = sprite.getPixmap().toImage();
        EXPECT_EQ(pixel(tile, thirdSeat.x(), thirdSeat.y()), each.seat);
        EXPECT_EQ(pixel(tile, table.x(), table.y()), each.table);
    }
}
