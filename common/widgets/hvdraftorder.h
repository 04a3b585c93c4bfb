#pragma once

#include "common/widgets/hvlabel.h"

#include <QList>
#include <QPoint>
#include <QSize>

// The draft table: up to eight seats around the table picture, each with
// the avatar of the player there and a tip with the player's name, under
// the arrow of the passing direction. Changes are drawn once per pass of
// the event loop.
class HVDraftOrder : public HVLabel
{
    Q_OBJECT

public:
    static constexpr int kMaxSeats = 8;
    enum Direction { kNoDirection = 0, kClockwise = 1, kCounterClockwise = 2 };

    HVDraftOrder(QWidget* parent, const char* name);

    virtual double avatarScale() const { return 0.3968; }
    virtual QSize tablePadding() const { return QSize(50, 50); }
    // The centre of the seat's avatar; (0, 0) for a seat nobody takes.
    virtual QPoint seatPosition(int seat) const;
    virtual QSize avatarSize() const { return QSize(50, 50); }

    // The table picture, the label sized to it and its padding.
    void setupTable();
    // The players in seat order: the given list reversed, after those set
    // before.
    void setPassingOrder(const QList<int>& accountIds);
    const QList<int>& players() const { return mPlayers; }
    void setDirection(int direction);
    int direction() const { return mDirection; }
    // Where a seat's avatar is drawn (and its tip answers).
    QRect avatarRect(int seat) const;

public slots:
    void paint();

private:
    void requestPaint();

    QList<int> mPlayers;
    int mDirection = kNoDirection;
    bool mRepaintPending = false;
};
