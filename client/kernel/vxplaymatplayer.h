#pragma once

#include "client/kernel/vxplaymatbase.h"

#include <QColor>

class HVPixmapSprite;
#include <QString>

// The board's object of one player, under the element id of the player's
// card and carrying the player id: the player's name and race word, whether
// the player is out of the game, and the player's colour for every other
// board object.
class VXPlaymatPlayer : public VXPlaymatBase
{
    Q_OBJECT

public:
    using VXPlaymatBase::VXPlaymatBase;
    ~VXPlaymatPlayer() override;

    QString getDisplayName() const override { return mPlayerName; }
    int getZOrder() const override { return 4 * mPlayerID + 110; }

    int getPlayerID() const { return mPlayerID; }
    void setPlayerID(int playerID) { mPlayerID = playerID; }
    void setPlayerName(const QString& name) { mPlayerName = name; }
    QString getAvatarKey() const { return mAvatarKey; }
    void setAvatarKey(const QString& key) { mAvatarKey = key; }
    QString getAvatarPixmapName() const { return QStringLiteral("avatar_") + mAvatarKey; }
    bool isDead() const { return mDead; }
    // Out of the game: the death overlay over the panel.
    void setDead(bool dead);
    HVPixmapSprite* getDeathOverlay() const { return mDeathOverlay; }
    // The colour of the player id: 1 green, 2 red, 3 purple, 4 teal, any
    // other white.
    QColor getPlayerColor() const;
    QString getPlayerColorName() const;

private:
    int mPlayerID = 0;
    QString mPlayerName;
    QString mAvatarKey;
    bool mDead = false;
    HVPixmapSprite* mDeathOverlay = nullptr;
};
