#pragma once

#include "client/kernel/vxplaymatbase.h"
#include "common/include/hvipolkeyarray.h"

#include <QList>
#include <QPoint>
#include <QString>

#include <map>
#include <string>

class HVNumberSprite;
class HVPixmapSprite;
class VXPlaymatEdge;
class VXPlaymatFleet;

// A star system of the galaxy map: its picture at its map position, a title
// strip with its name under it and its build points on it. It keeps the
// system's name, picture, type, blockade and artifacts, knows the jump lanes
// that end at it, files the fleets that stand at it by their players' slots
// and answers the system's tool tip.
class VXPlaymatNode : public VXPlaymatBase
{
    Q_OBJECT

public:
    static constexpr int kBuildPointsKey = 20646;
    static constexpr int kProductionKey = 20647;
    static constexpr int kCultureKey = 20645;
    static constexpr int kChildrenKey = 672;
    static constexpr int kHomeworldKeyword = 20068;
    static constexpr int kVexhallType = 20005;
    static constexpr int kHomeworldType = 20013;
    static constexpr int kTitleHeight = 14;
    // The fleet slots around a system.
    static constexpr int kFleetSlotTopLeft = 20001;
    static constexpr int kFleetSlotTop = 20002;
    static constexpr int kFleetSlotTopRight = 20003;
    static constexpr int kFleetSlotBottomLeft = 20004;
    static constexpr int kFleetSlotBottomRight = 20005;

    VXPlaymatNode(QObject* parent, const char* name);
    ~VXPlaymatNode() override;

    QString getDisplayName() const override;
    void attachToCanvas(VXGameDataSource* dataSource) override;
    void layoutSprites() override;
    void setSelected(bool selected, int extra) override;
    QPoint getPosition() const override;
    QString getInfoText(int layoutIndex) const override;
    void collectRelatedElementIDs(IntegerList& ids) const override;
    void addPropertyValue(int key, const ValueData& value) override;
    void removePropertyValue(int key, const ValueData& value) override;
    bool setMapPropertyEntry(int key, int entry, const ValueData* value) override;
    void updateOwnership() override;
    bool showDragHint(bool inList) override;
    void hideDragHint(bool inList) override;
    int getZOrder() const override;
    bool isSelectable() const override { return true; }
    virtual bool setPropertyAndUpdate(int key, const ValueData& value);

    int getSystemType() const { return mSystemType; }
    void setSystemType(int type) { mSystemType = type; }
    bool isSystemType(int type) const { return mSystemType == type; }
    void setName(const QString& name) { mName = name; }
    void setMapPosition(const QPoint& position) { mMapPosition = position; }
    QPoint getMapPosition() const { return mMapPosition; }
    // A new picture name makes the next layout draw the picture anew.
    void setImageName(const QString& name);
    QString getImageName() const { return mImageName; }
    void addEdge(VXPlaymatEdge* edge) { mEdges.append(edge); }
    void removeEdge(VXPlaymatEdge* edge) { mEdges.removeOne(edge); }
    void clearEdges() { mEdges.clear(); }
    const QList<VXPlaymatEdge*>& getEdges() const { return mEdges; }
    bool getBuildPointsHighlight() const { return mBuildPointsHighlight; }
    const IntegerList& getArtifactTechs() const { return mArtifactTechs; }
    bool isBlockaded() const { return mBlockaded; }
    // How much of its production and culture the system yields a turn, as
    // the match counts them: half (rounded down) while blockaded, none while
    // nobody holds it (no seat's panel, or the neutral seat's). Its tip and
    // panel tell it on their lines, where the whole numbers alone let a
    // player count on what the system did not give.
    enum class Yield { kWhole, kHalf, kNone };
    Yield getYield() const;
    // The part of the number a turn that the system yields: half for kHalf,
    // the number itself else (kNone's lines tell what a holder gets).
    static int yieldedPerTurn(int perTurn, Yield yield) { return yield == Yield::kHalf ? perTurn / 2 : perTurn; }
    // Of a line's three texts the one that tells the yield.
    static QString byYield(Yield yield, const QString& whole, const QString& halved, const QString& unheld)
    {
        return yield == Yield::kHalf ? halved : yield == Yield::kNone ? unheld : whole;
    }
    int getBuildQueueCount(int key) const;
    int getBuildQueueArchetypeID(int key) const;
    QString getSystemTypeName() const;
    int getBoundsTop() const;
    int getBoundsLeft() const;
    int getBoundsBottom() const;
    int getBoundsRight() const;
    void updateTitle(bool dimmed);
    void centreBuildPointsSprite();
    bool getModifierLabel(int key, QString& label, int& first, int& second, bool& flag) const;
    void appendEntityIDs(IntegerList& ids) const {}
    HVPixmapSprite* getTitleSprite() const { return mTitleSprite; }
    HVNumberSprite* getBuildPointsSprite() const { return mBuildPointsSprite; }

    // Fleets at the system, filed under the slots of their display players.
    static int getSlotForPlayer(int playerID, int neutralPlayerID);
    int getSlotForPlayer(int playerID) const { return getSlotForPlayer(playerID, neutralPlayerID()); }
    QPoint getSlotPosition(int slotID) const;
    // Where a fleet leaving along the lane crosses it: its slot offset
    // projected onto the lane, or the centre when the slot lies away from it.
    QPoint getLaneExitPoint(VXPlaymatEdge* lane, VXPlaymatFleet* fleet) const;
    void addFleet(VXPlaymatFleet* fleet);
    void placeFleet(int fleetID);
    void addArrivingFleet(VXPlaymatFleet* fleet);
    void removeFleet(VXPlaymatFleet* fleet);
    void removeFleetByID(int fleetID);
    void regroupFleets();
    // Places every idle fleet hidden at its slot and shows one per slot.
    void layoutFleets();
    void getFleetsInSlot(int slotID, IntegerList& ids) const;
    void getFleetsOfPlayer(int playerID, IntegerList& ids) const;
    void getAllFleets(IntegerList& ids) const;
    // The units of the player's fleets here and the icon of the strongest.
    void collectFleetUnits(int playerID, IntegerList& ships, IntegerList& personas, QString& iconName) const;
    const std::map<int, IntegerList>& getFleetsBySlot() const { return mFleetsBySlot; }

    // Influence boxes beside the fleet slots; -1 means every player.
    void updateInfluenceMarkers(int playerID);
    int getInfluenceValue(int playerID) const;
    void setInfluenceMarker(int playerID, int value);
    HVPixmapSprite* getInfluenceMarker(int playerID);
    // The height of the influence boxes: over the fleets at the system.
    int influenceZ() const;
    void placeInfluenceMarkers();
    // Dots circling the picture, one per modification or marker card.
    int countModifierCards(int playerID) const;
    void setModifierMarkers(int playerID, int count);
    const std::map<int, QList<HVPixmapSprite*>>& getModifierMarkers() const { return mModifierMarkers; }

public slots:
    void handleBuildPointsSet(int systemID, int value, bool highlight);
    void handleProductionPerTurnSet(int systemID, int value);
    void handleCulturePerTurnSet(int systemID, int value);
    void handleArtifactTechSet(int systemID, const IntegerList& techs);
    void handleBlockadedSet(int systemID, bool blockaded);
    void handleInfluenceUpdated(int systemID, int value);
    void handleSetStarSystemType(int systemID, int type, const std::string& imageName);
    void handleModificationsUpdated(int elementID) override;
    void handleFleetArrived(int fleetID);
    void handleFleetInfluenceUpdated(int fleetID);
    void updateModifierMarkers();
    void advance() override;

signals:
    void fleetAttached(int fleetID);
    void fleetDetached(int fleetID);
    void buildPointsSet(int value, bool highlight);
    void productionPerTurnSet(int value);
    void culturePerTurnSet(int value);
    void artifactTechSet(const IntegerList& techs);
    void modificationsUpdated(int elementID);
    void influenceUpdated(int systemID, int value);
    void blockadedSet(bool blockaded);

private:
    // The picture's scale at the board's zoom.
    double pictureScale() const;
    // The picture of the name at the scale, shrunk only below 1.
    static QPixmap scaledPicture(const QString& name, double scale);
    void placeTitle();
    // Files the fleet in its slot and tells everyone.
    void fileFleet(VXPlaymatFleet* fleet);
    bool isFiled(VXPlaymatFleet* fleet) const;
    int neutralPlayerID() const;
    // The colour of the player's panel, white without one.
    QColor panelColour(int playerID) const;
    bool storeIfChanged(int key, int value);

    HVPixmapSprite* mTitleSprite = nullptr;
    HVNumberSprite* mBuildPointsSprite = nullptr;
    QList<VXPlaymatEdge*> mEdges;
    std::map<int, IntegerList> mFleetsBySlot;
    std::map<int, HVPixmapSprite*> mInfluenceMarkers;
    std::map<int, QList<HVPixmapSprite*>> mModifierMarkers;
    QPoint mMapPosition;
    QString mName;
    QString mImageName;
    bool mBuildPointsHighlight = false;
    IntegerList mArtifactTechs;
    int mSystemType = 0;
    bool mBlockaded = false;
    double mTime = 0.0;
    HVIPolKeyArray<float> mRotationKeys;
};
