/*
 * Checks the fixed seat geometry of the draft table and which player's tip answers at each seat;
 * setupTable comes before any position is read.
 */
#include "client/widgets/vxdraftorder.h"
#include "common/widgets/hvtooltip.h"
#include "deckdialogs.h"

namespace {

using GameDraftOrderTest = DeckDialogTest;

TEST_F(GameDraftOrderTest, EightFixedSeatsAroundAPaddedTable)
{
    VXDraftOrder order(nullptr, "draftOrder");
    order.setupTable();
    // The table picture is 230 by 190.
    EXPECT_EQ(order.size(), QSize(250, 200));
    // Clockwise from the top centre. Seat 2 at (200, 91) gives the icon corner checked below: 200
    // - 23 = 177 and 91 - 17 = 74.
    const QPoint seats[] = {{113, 18}, {175, 36}, {200, 91}, {175, 146}, {113, 166}, {51, 146}, {27, 91}, {51, 36}};
    for (int seat = 0; seat < 8; ++seat)
        EXPECT_EQ(order.seatPosition(seat), seats[seat]) << seat;
    for (int seat : {-1, 8, 12})
        EXPECT_EQ(order.seatPosition(seat), QPoint(0, 0)) << seat;
    // Icons of 92 by 71 at half size, centred on the seat.
    EXPECT_EQ(order.avatarRect(2), QRect(177, 74, 46, 35));
}

TEST_F(GameDraftOrderTest, OnlyTheFirstEightPlayersGetTheirSeats)
{
    VXDraftOrder order(nullptr, "draftOrder");
    order.setupTable();
    // The ids come in descending order, yet seat 0 must show 501 and seat 7 must show 508; 509,
    // passed first, gets none of the eight seats.
    order.setPassingOrder({509, 508, 507, 506, 505, 504, 503, 502, 501});
    QCoreApplication::processEvents();
    // The picture stands centred: 10 pixels in, 5 down.
    const QPoint origin(10, 5);
    for (int seat = 0; seat < 8; ++seat)
        EXPECT_EQ(HVToolTip::textFor(&order, order.avatarRect(seat).center() + origin),
                  QString::number(501 + seat))
            << seat;
    EXPECT_TRUE(HVToolTip::textFor(&order, QPoint(3, 3)).isNull());
}

} // namespace
