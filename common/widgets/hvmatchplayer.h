#pragma once

#include "common/all/valuedata.h"

#include <QPixmap>
#include <QWidget>

class HVDropDownButton;
class HVLabel;
class HVPushButton;
class QHBoxLayout;

// One seat of a match before it launches: the player's name and a row that
// follows the match states (ready, bidding, choosing a start seat, launch).
// The local player's seat carries the controls; the others show what their
// players did. The seat is drawn active while it waits for its player.
class HVMatchPlayer : public QWidget
{
    Q_OBJECT

public:
    HVMatchPlayer(QWidget* parent, const char* name, int accountId);

    int accountID() const { return mAccountID; }
    int bid() const { return mBid; }
    bool isReady() const { return mReady; }
    int seat() const { return mSeat; }
    int matchState() const { return mMatchState; }
    bool isActive() const { return mActive; }
    bool isLocal() const;
    const QPixmap& seatPixmap() const { return mPixmap; }

    virtual void applySize();
    virtual void renderPixmap();
    virtual void drawBackground(QPainter* painter);
    virtual void drawOverlay(QPainter* painter);
    virtual void drawAvatar(QPainter* painter);
    virtual void startBidding();
    virtual void startSeatSelection();

    void buildSeat();
    void showReadyRow();
    void setActive(bool active);
    void showBidPlaced(int accountId);
    void setMatchState(int state);

public slots:
    void showBid();
    void setBid(int accountId, int bid);
    void setReady(int accountId, bool ready);
    void setSeatSelection(int accountId, int seat) {}
    void setSeatSelections(int accountId, IntegerList seats);
    void toggleActiveStatusPartTwo();
    void buttonToggled(bool on);
    void valueSelected(int value);

signals:
    void buttonToggledSignal(int accountId, bool ready);
    void bidSet(int accountId, int bid);
    void seatSelected(int accountId, int seat);
    void setMaxTime(int seconds);
    void setCurTime(int seconds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clearPlayerWidget();
    // The ready label and, for the local seat, its button, from position first
    // of the button row on.
    void addReadyRow(int first);
    void addClock(int position);
    HVLabel* rowLabel(const char* name, const QString& text);

    int mAccountID;
    int mBid = 0;
    bool mReady = false;
    int mSeat = 0;
    int mMatchState = 0;
    QHBoxLayout* mButtonLayout = nullptr;
    QWidget* mPlayerWidget = nullptr;
    QPixmap mPixmap;
    bool mActive = true;
    QHBoxLayout* mNameLayout = nullptr;
    HVDropDownButton* mSeatDropDown = nullptr;
    HVLabel* mReadyLabel = nullptr;
    HVPushButton* mReadyButton = nullptr;
};
