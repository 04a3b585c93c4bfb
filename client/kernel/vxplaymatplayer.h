#pragma once

#include "client/kernel/vxplaymatbase.h"
#include "client/widgets/vxplayerinfopanel.h"

#include <QColor>
#include <QPointer>
#include <QString>

class HVButtonSprite;
class HVPixmapSprite;
class HVTextSprite;
class QTimer;

// The avatar panel of one player on the board, under the element id of the
// player's card and carrying the player id: a cavity button with the
// portrait and name, the power plays won, the destiny, the Edge or
// tiebreaker marker, the orders-done check mark, the overlay of a player out
// of the game and the time bar with the player's clock. It keeps the
// attributes the match reports for the player and answers the player's
// colour for every other board object.
class VXPlaymatPlayer : public VXPlaymatBase
{
    Q_OBJECT

public:
    static constexpr int kDestinyKey = 20621;
    static constexpr int kPowerKey = 20623;
    static constexpr int kEdgeIndex = 10;
    static constexpr int kDestinyIndex = 11;
    static constexpr int kPowerIndex = 12;
    static constexpr int kTimeBarIndex = 13;
    static constexpr int kPanelWidth = 130;
    static constexpr int kNoInitiative = 4;

    VXPlaymatPlayer(QObject* parent, const char* name);
    ~VXPlaymatPlayer() override;

    QString getDisplayName() const override { return mPlayerName; }
    void attachToCanvas(VXGameDataSource* dataSource) override;
    void layoutSprites() override { layoutAt(getPosition()); }
    void getInfoPanelPosition(QPoint& start, QPoint& end, const QSize& size) const override;
    QPoint getPosition() const override;
    QString getInfoText(int layoutIndex) const override;
    QRect getRightLabelRect(int layoutIndex) const override;
    QRect getLeftLabelRect(int layoutIndex) const override;
    int getZOrder() const override { return 4 * mPlayerID + 110; }
    virtual bool setPropertyAndUpdate(int key, const ValueData& value);

    int getPlayerID() const { return mPlayerID; }
    void setPlayerID(int playerID) { mPlayerID = playerID; }
    void setAvatarStyle(int style) { mAvatarStyle = style; }
    void setCavityPixmapName(const QString& name) { mCavityPixmapName = name; }
    // A panel already drawn shows the new name.
    void setPlayerName(const QString& name);
    QString getAvatarKey() const { return mAvatarKey; }
    void setAvatarKey(const QString& key) { mAvatarKey = key; }
    QString getAvatarPixmapName() const { return QStringLiteral("avatar_") + mAvatarKey; }
    // The colour of the player id: 1 green, 2 red, 3 purple, 4 teal, any
    // other white.
    QColor getPlayerColor() const;
    QString getPlayerColorName() const;
    int getAccountID() const;
    bool isDead() const { return mDead; }
    // Out of the game: the death overlay over the panel.
    void setDead(bool dead);
    void copyStateFrom(const VXPlaymatPlayer& other);
    void layoutAt(const QPoint& point);
    void updateAttributeText(int key);
    void updateEdgeMarker();
    // "mm:ss", with the hours in front from an hour on.
    static QString formatTime(int seconds);

    int getTimeLeft() const { return mTimeLeft; }
    int getReserveTimeLeft() const { return mReserveTimeLeft; }
    int getInitiative() const { return mInitiative; }
    bool areCommandsDone() const { return mCommandsDone; }
    QString getTimeBarText() const { return mTimeBarText; }
    HVButtonSprite* getAvatarButton() const { return mAvatarButton; }
    HVTextSprite* getNameText() const { return mNameText; }
    HVTextSprite* getPowerText() const { return mPowerText; }
    HVTextSprite* getDestinyText() const { return mDestinyText; }
    HVPixmapSprite* getPortrait() const { return mPortrait; }
    HVPixmapSprite* getPowerIcon() const { return mPowerIcon; }
    HVPixmapSprite* getDestinyIcon() const { return mDestinyIcon; }
    HVPixmapSprite* getTimeBar() const { return mTimeBar; }
    HVPixmapSprite* getEdgeMarker() const { return mEdgeMarker; }
    HVPixmapSprite* getCheckmark() const { return mCheckmark; }
    HVPixmapSprite* getDeathOverlay() const { return mDeathOverlay; }
    QTimer* getClock() const { return mClock; }
    VXPlayerInfoPanel* getInfoPanel() const { return mInfoPanel; }

public slots:
    void placeInfoPanel();
    void hideInfoPanel();
    void handlePlayerRemoved(int playerID) {}
    void handleModifyPlayerAttribute(int playerID, ePropertyKey key, const ValueData* value);
    void handleModifyInitiative(const IntIntMap& initiative);
    void handlePlayerTimeBar();
    void handlePlayerTimeBarText(int playerID, const QString& text);
    void handleSetPlayerCommandsDone(int playerID, bool done);
    void handleCanvasButtonToggled(int elementID, int buttonID, bool on);
    void setTimerText(const QString& text, int textSize, const QColor& colour);

private:
    HVPixmapSprite* makePixmapSprite(const QString& name, int z, int layoutIndex);
    HVTextSprite* makeTextSprite(const QSize& size, int pointSize, const QColor& colour, int z, int layoutIndex);
    void createSprites();
    QPixmap portraitPixmap() const;
    // A label rectangle anchored at the item.
    QRect anchoredLabelRect(const HVCanvasItem* item, const QPoint& offset) const;
    bool isViewer() const;
    // The tip of the destiny mark: the number the panel shows is where the
    // player stands against the leader, not the player's destiny.
    QString destinyStandingText(const QString& name, bool you) const;

    HVButtonSprite* mAvatarButton = nullptr;
    HVPixmapSprite* mPortrait = nullptr;
    HVTextSprite* mNameText = nullptr;
    HVTextSprite* mPowerText = nullptr;
    HVTextSprite* mDestinyText = nullptr;
    HVPixmapSprite* mTimeBar = nullptr;
    HVPixmapSprite* mEdgeMarker = nullptr;
    HVPixmapSprite* mDestinyIcon = nullptr;
    HVPixmapSprite* mPowerIcon = nullptr;
    HVPixmapSprite* mDeathOverlay = nullptr;
    HVPixmapSprite* mCheckmark = nullptr;
    QPointer<VXPlayerInfoPanel> mInfoPanel;
    int mPlayerID = 0;
    int mAvatarStyle = 0;
    QString mCavityPixmapName;
    QString mPlayerName;
    QString mAvatarKey;
    int mTimeLeft = 0;
    int mInitiative = 0;
    bool mCommandsDone = false;
    QString mTimeBarText;
    int mReserveTimeLeft = 0;
    bool mDead = false;
    QTimer* mClock = nullptr;
};
