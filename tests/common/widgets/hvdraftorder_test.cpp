/*
 * Checks the picture of the draft table: the order of the players, the positions of their seats,
 * the tips over the avatars and the direction arrow. Seats and avatar rectangles are in table
 * coordinates, while tips and grabbed images use widget coordinates, 25 pixels further in on both
 * axes.
 */
#include "common/widgets/hvdraftorder.h"
#include "common/widgets/hvtooltip.h"
#include "widgetfixture.h"

namespace {

using DraftOrderTest = WidgetTest;

TEST_F(DraftOrderTest, SeatsGoClockwiseFromTheLeftForThePlayersThereAre)
{
    HVDraftOrder order(nullptr, "order");
    order.setPassingOrder({9, 8, 7, 6, 5, 4, 3, 2, 1});
    // The seats lie on a circle of radius 80 around (92, 92); on the diagonals that is about 56
    // each way, giving 36 and 148.
    const QPoint seats[] = {{12, 92}, {36, 36}, {92, 12}, {148, 36}, {172, 92}, {148, 148}, {92, 172}, {36, 148}};
    for (int seat = 0; seat < 8; ++seat)
        EXPECT_EQ(order.seatPosition(seat), seats[seat]) << seat;
    // There are nine players but eight seats, so the ninth gets the null position.
    EXPECT_EQ(order.seatPosition(8), QPoint(0, 0));
    HVDraftOrder few(nullptr, "few");
    few.setPassingOrder({11, 12, 13});
    EXPECT_EQ(few.players(), QList<int>({13, 12, 11}));
    EXPECT_EQ(few.seatPosition(2), QPoint(92, 12));
    EXPECT_EQ(few.seatPosition(3), QPoint(0, 0));
    // A second list joins the first, reversed too.
    few.setPassingOrder({14, 15});
    EXPECT_EQ(few.players(), QList<int>({13, 12, 11, 15, 14}));
    // Five players now, so seat 4 exists and lies at the right.
    EXPECT_EQ(few.seatPosition(4), QPoint(172, 92));
}

TEST_F(DraftOrderTest, TheTableStandsCentredWhereTheTipsAre)
{
    HVDraftOrder order(nullptr, "order");
    order.setupTable();
    EXPECT_EQ(order.size(), QSize(240, 240));
    order.setDirection(HVDraftOrder::kClockwise);
    QCoreApplication::processEvents();
    // The 190-pixel table and its 20-pixel arrow start 25 pixels in.
    const QImage shown = order.grab().toImage();
    EXPECT_EQ(pixel(shown, 25, 25), skin::kArrow);
    EXPECT_EQ(pixel(shown, 45, 45), skin::kBoxFill);
    // The last table pixel is 25 + 190 - 1 = 214, so 215 is already outside.
    EXPECT_EQ(pixel(shown, 214, 214), skin::kBoxFill);
    for (const QPoint outside : {QPoint(24, 24), QPoint(215, 215), QPoint(10, 120)})
        EXPECT_NE(pixel(shown, outside.x(), outside.y()), skin::kBoxFill) << outside.x() << "," << outside.y();
}

TEST_F(DraftOrderTest, EachSeatsTipCoversTheAvatarAsDrawn)
{
    HVDraftOrder order(nullptr, "order");
    order.setupTable();
    // The list is reversed, so 502 takes seat 0 and 501 seat 1.
    order.setPassingOrder({501, 502});
    QCoreApplication::processEvents();
    // The avatars are 19 by 19, centred on their seats; the table stands 25
    // pixels in.
    const QRect first = order.avatarRect(1);
    // Seat 1 is at (36, 36); half of 19, rounded down, puts the corner at 27.
    EXPECT_EQ(first, QRect(27, 27, 19, 19));
    const QPoint inside = first.center() + QPoint(25, 25);
    EXPECT_EQ(HVToolTip::textFor(&order, inside), QString("501"));
    EXPECT_EQ(HVToolTip::textFor(&order, order.avatarRect(0).center() + QPoint(25, 25)), QString("502"));
    // The same point without the offset lies outside the avatar as drawn, so it has no tip.
    EXPECT_TRUE(HVToolTip::textFor(&order, first.center()).isNull());
}

TEST_F(DraftOrderTest, TheArrowFollowsTheDirection)
{
    HVDraftOrder order(nullptr, "order");
    order.setupTable();
    const std::pair<int, QColor> cases[] = {
        {HVDraftOrder::kClockwise, skin::kArrow},
        {HVDraftOrder::kCounterClockwise, skin::kRadioOn},
        {HVDraftOrder::kNoDirection, skin::kBoxFill},
    };
    for (const auto& [direction, colour] : cases) {
        order.setDirection(direction);
        QCoreApplication::processEvents();
        // Taken from the pixmap itself, so the 25-pixel margin doesn't apply. Without a direction
        // the plain fill shows there.
        EXPECT_EQ(pixel(order.pixmap().toImage(), 5, 5), colour) << direction;
        EXPECT_EQ(pixel(order.pixmap().toImage(), 100, 100), skin::kBoxFill) << direction;
    }
}

} // namespace
