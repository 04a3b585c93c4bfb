#pragma once

#include "client/kernel/vxboardtypes.h"
#include "client/kernel/vxplaymatcard.h"
#include "common/kernel/hvdatasource.h"

#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <map>

class HVPixmapSprite;
class VXGameDataSource;
class VXPlaymatCombatRoundBar;
class VXPlaymatPlayer;
class VXPlaymatSprite;
class VXPlaymatSummary;

// The model of the battle canvas that stands in for the galaxy map while a
// battle is fought at one star system: the system's picture behind it, the
// battle frame, the round bar, an avatar panel per player taking part, every
// unit of the battle in its player's columns, and the shots, damage, healing
// and explosions the battle reports, each a short frame animation. It also
// gives the leadership bonus of each player's battle leader.
class VXBattleDataSource : public HVDataSource
{
    Q_OBJECT

public:
    static constexpr int kFirstRow = 120;
    static constexpr int kLeadershipKey = 20642;
    static constexpr int kLeadershipBonusKey = 24037;
    static constexpr int kDefaultSystemType = 20003;

    VXBattleDataSource(QObject* parent, const char* name);
    ~VXBattleDataSource() override;

    void connectToGame(VXGameDataSource* gameDataSource);
    void setBattleSystemID(int systemID) { mBattleSystemID = systemID; }
    int getBattleSystemID() const { return mBattleSystemID; }
    void buildBattleView();
    void refreshFleetBonuses();
    int getLeadershipBonus(int playerID) const;

    // Where a position's columns start and which way they grow.
    int getColumnStart(int position) const;
    int getColumnDirection(int position) const;
    int getPosition(int playerID) const;
    // The horizontal distance between a player's columns for the count of
    // units the player has in the battle.
    static int columnStep(int unitCount);
    // The shot's rotation in degrees from one unit toward another.
    int shotAngle(int fromID, int toID) const;

    int getSystemPlayerID() const { return mSystemPlayerID; }
    bool isBackgroundCentred() const { return mCentreBackground; }
    HVPixmapSprite* getBackground() const { return mBackground; }
    VXPlaymatCombatRoundBar* getRoundBar() const { return mRoundBar; }
    VXPlaymatSummary* getSummary() const { return mSummary; }
    const QList<VXPlaymatPlayer*>& getPlayerPanels() const { return mPlayerPanels; }
    const QList<QPointer<VXPlaymatCard>>& getCards() const { return mCards; }
    const QList<QPixmap>& getFrames(int effect) const;
    // The battle's units in layout order: per player, the leader and then
    // the ships.
    void collectElementIDs(std::vector<int>& ids) const;

    void dataChanged() override {}
    void getAllElementIDs(std::vector<int>& ids) override { collectElementIDs(ids); }
    void getLayoutElementIDs(std::vector<int>& ids) override { collectElementIDs(ids); }
    void getSpriteElementIDs(std::vector<int>& ids) override { collectElementIDs(ids); }
    QString getElementText(int elementId, int key) override { return QString(); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override;
    void updateCanvasElement(int elementId, int key) override;
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}
    int cellAlignment(int key) override { return 65; }

    enum Effect { kDamageFrames, kMissileFrames, kTorpedoFrames, kExplosionFrames, kHealFrames };

public slots:
    void performLayout() override;
    void updateSummary() override {}
    void createGetElementInfoDialog(int elementID) {}
    void handleBattleRoundStarted(int round) {}
    void handleBattleRoundEnded(int round) {}
    void handleTorpedoFired(int fromID, int toID);
    void handleMissileFired(int fromID, int toID);
    void handleBeamFired(int fromID, int toID);
    void handleCannonFired(int fromID, int toID);
    void handleDamageReceived(int targetID, int amount);
    void handleHealingReceived(int targetID, int amount);
    void handleEntityUpdated(int elementID);
    void handleEntityExploded(int elementID);
    void handleEntityLeftBattle(int elementID);
    void handleAddPlayerToBattle(int playerID);
    void handleAddShipToBattle(int playerID, int shipID);
    void handleAddLeaderToBattle(int playerID, int leaderID);
    void handleDisplayCardAndWait(int cardID, int second, int targetID, eCardDeploymentStatus status, float seconds,
                                  int displayTime, bool flag);
    void removePlaymatCard(QObject* card);

private:
    void loadFrames(QList<QPixmap>& frames, const char* format, int count);
    void addPlayer(int playerID);
    void playerElements(int playerID, std::vector<int>& ids) const;
    void setShipBonuses(int playerID, int bonus);
    void placeBackground();
    QPoint spriteCentre(int elementID, bool* found) const;
    // A play-once effect sprite of the target, deleted when it is done.
    VXPlaymatSprite* effectSprite(int targetID);
    void addFrames(VXPlaymatSprite* sprite, const QList<QPixmap>& frames);
    void animateBetween(VXPlaymatSprite* sprite, float seconds, int fromID, int toID);
    void shoot(int fromID, int toID, const QList<QPixmap>* frames, const QString& pixmapName, float seconds,
               bool rotated);
    // Damage and healing: frames rising from the target; the damage figure.
    bool rise(int targetID, const QList<QPixmap>& frames);

    QPointer<VXGameDataSource> mGameDataSource;
    int mBattleSystemID = 0;
    int mSystemPlayerID = 0;
    HVPixmapSprite* mBackground = nullptr;
    QList<VXPlaymatPlayer*> mPlayerPanels;
    VXPlaymatSummary* mSummary = nullptr;
    VXPlaymatCombatRoundBar* mRoundBar = nullptr;
    bool mCentreBackground = false;
    IntegerList mLeftBattle;
    std::map<int, IntegerList> mShips;
    std::map<int, int> mLeaders;
    QList<QPointer<VXPlaymatCard>> mCards;
    std::map<int, int> mPositions;
    int mNextPosition = 1;
    QList<QPixmap> mDamageFrames;
    QList<QPixmap> mMissileFrames;
    QList<QPixmap> mTorpedoFrames;
    QList<QPixmap> mExplosionFrames;
    QList<QPixmap> mHealFrames;
};
