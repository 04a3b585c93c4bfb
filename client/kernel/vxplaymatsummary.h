#pragma once

#include "client/kernel/vxplaymatbase.h"

#include <QList>
#include <QString>

#include <array>

class HVButtonSprite;
class HVPixmapSprite;
class HVTextSprite;

// The frame around a game canvas and what it carries: the phase and turn
// with the war-or-peace icon at the top left, the viewer's five tech amounts
// at the bottom left, the zoom buttons at the right, and the icons of the
// galaxy's modifications and of the cards with activated abilities. Mode 0
// is the galaxy map, 1 the voting view and 2 the battle view, which show
// less. Its element id is -5.
class VXPlaymatSummary : public VXPlaymatBase
{
    Q_OBJECT

public:
    static constexpr int kSummaryElementID = -5;
    static constexpr int kGalaxyMode = 0;
    static constexpr int kVotingMode = 1;
    static constexpr int kBattleMode = 2;
    static constexpr int kTechCount = 5;
    static constexpr int kWarPeaceTip = 2;
    static constexpr int kZoomInButton = 10001;
    static constexpr int kZoomOutButton = 10002;
    static constexpr int kZoomResetButton = 10003;

    VXPlaymatSummary(QObject* parent, const char* name);
    ~VXPlaymatSummary() override;

    void attachToCanvas(VXGameDataSource* dataSource) override;
    void layoutSprites() override;
    QPoint getPosition() const override;
    QString getInfoText(int layoutIndex) const override;
    QRect getRightLabelRect(int layoutIndex) const override;
    QRect getLeftLabelRect(int layoutIndex) const override;

    void setMode(int mode) { mMode = mode; }
    int getMode() const { return mMode; }
    QPoint getWarPeaceIconCentre() const;
    const QString& getPhaseTurnText() const { return mPhaseTurnText; }
    int getTechValue(int index) const { return mTechValues[index]; }
    HVPixmapSprite* getWarPeaceLabel() const { return mWarPeaceLabel; }
    HVPixmapSprite* getWarPeaceIcon() const { return mWarPeaceIcon; }
    HVTextSprite* getTechCount(int index) const { return mTechCounts[index]; }
    HVPixmapSprite* getUpperLeftPiece() const { return mUpperLeftPiece; }
    HVPixmapSprite* getLowerLeftPiece() const { return mLowerLeftPiece; }
    HVPixmapSprite* getZoomFrame() const { return mZoomFrame; }
    HVButtonSprite* getZoomButton(int buttonID) const;
    const QList<HVPixmapSprite*>& getModificationIcons() const { return mModificationIcons; }
    const QList<HVPixmapSprite*>& getAbilityIcons() const { return mAbilityIcons; }

public slots:
    void handlePhaseTurnChange(ePhaseID phase, int turn);
    void handleModifyPlayerAttribute(int playerID, ePropertyKey key, const ValueData* value);
    void handleAtWarSet(bool atWar);
    void handleCanvasButtonClicked(int elementIndex, int buttonID);
    void handleZoomInButtonClicked();
    void handleZoomOutButtonClicked();
    void handleResetButtonClicked();
    void handleResize();
    void handleModificationsUpdated(int elementID) override;
    void handleActivatedAbilitiesUpdated(const IntegerList& ids);

private:
    // The local player's amounts as the board's panel of the player keeps
    // them.
    void takeLocalTechValues();
    void setTechValue(int index, int value);
    void createItems();
    HVPixmapSprite* pixmapItem(const QString& name, int z, int tipIndex = -1);
    void placeItems();
    // The size of the black hole's picture in the view's lower right
    // corner; 0 by 0 while the board shows none.
    QSize blackHoleSize() const;
    // A frame edge stretched to the size.
    static void stretchEdge(HVPixmapSprite* edge, int x, int y, int width, int height);
    void drawPhaseLabel();
    void drawWarPeaceIcon(bool render);
    // The icon of a card's small picture, carrying the card's element id.
    HVPixmapSprite* cardIcon(Card* card);
    static void deleteIcons(QList<HVPixmapSprite*>& icons);
    QPoint itemPosition(const HVCanvasItem* item) const;
    // The rectangle of one of the summary's own tip indexes; null for others.
    QRect ownLabelRect(int layoutIndex) const;

    HVPixmapSprite* mWarPeaceLabel = nullptr;
    HVPixmapSprite* mWarPeaceIcon = nullptr;
    HVPixmapSprite* mUpperLeftPiece = nullptr;
    HVPixmapSprite* mLeftEdge = nullptr;
    HVPixmapSprite* mLowerLeftPiece = nullptr;
    HVPixmapSprite* mBottomEdge = nullptr;
    HVPixmapSprite* mLowerRightPiece = nullptr;
    HVPixmapSprite* mRightEdge = nullptr;
    HVPixmapSprite* mUpperRightPiece = nullptr;
    HVPixmapSprite* mTopEdge = nullptr;
    std::array<HVTextSprite*, kTechCount> mTechCounts{};
    std::array<HVPixmapSprite*, kTechCount> mTechIcons{};
    HVPixmapSprite* mZoomFrame = nullptr;
    HVButtonSprite* mZoomInButton = nullptr;
    HVButtonSprite* mZoomOutButton = nullptr;
    HVButtonSprite* mZoomResetButton = nullptr;
    QList<HVPixmapSprite*> mModificationIcons;
    QList<HVPixmapSprite*> mAbilityIcons;
    QString mPhaseTurnText;
    int mMode = kGalaxyMode;
    bool mAtWar = false;
    std::array<int, kTechCount> mTechValues{};
};
