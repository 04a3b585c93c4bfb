#pragma once

#include "client/widgets/vxbuildeditorlabel.h"

#include "client/kernel/vxgamedatasource.h"

#include <QPointer>

class Archetype;
class HVPushButton;
class QBoxLayout;
class QGridLayout;
class VXPlaymatNode;

// The production order of one unit class at one star system: the portrait
// of the unit the system's player builds with the number queued this turn,
// a minus and a plus button, and the unit's cost and combat values. A
// click asks the game for one unit more or less; the number changes only
// when the game reports the new queue, so a refused order changes nothing.
class VXBuildEditor : public VXBuildEditorLabel
{
    Q_OBJECT

public:
    static constexpr int kBomberQueueKey = 20740;
    static constexpr int kCitizenQueueKey = 20741;
    static constexpr int kCruiserQueueKey = 20742;
    static constexpr int kScoutQueueKey = 20743;
    static constexpr int kEditorHeight = 85;
    static constexpr int kPortraitSize = 48;

    VXBuildEditor(QWidget* parent, const char* name);

    void setBuildKey(int key) { mBuildKey = key; }
    int getBuildKey() const { return mBuildKey; }
    void setElementID(int elementID) { mElementID = elementID; }
    int getElementID() const { return mElementID; }
    void setDataSource(VXGameDataSource* dataSource) { mDataSource = dataSource; }
    // Builds the contents from the star system; it stays empty when the
    // system's player has no unit of the class.
    void buildEditor();

    int getArchetypeID() const { return mArchetypeID; }
    int getCount() const { return mCount; }
    HVPushButton* getMinusButton() const { return mMinusButton; }
    HVPushButton* getPlusButton() const { return mPlusButton; }
    HVLabel* getCountLabel() const { return mCountLabel; }

public slots:
    void handleMinusButtonClicked();
    void handleAddButtonClicked();
    void handleBuildPointsSet(int points, bool highlight);
    void handleEntityProductionSet(int elementID, int key, int count);
    void handleUpdateUIInteraction(bool disabled);

signals:
    // (star system, build-queue key, requested count)
    void buildChanged(int elementID, int key, int count);

private:
    // The data source's star system; both must exist.
    VXPlaymatNode* starSystem() const;
    // The unit the system's player builds for the class, 0 for none.
    int unitArchetype(const VXPlaymatNode* node) const;
    int buildCost() const;
    void buildPortraitColumn(const QString& portraitName, QBoxLayout* row);
    void buildStatGrid(Archetype* unit, QBoxLayout* row);
    // A name and value pair at the cell.
    void addStat(QGridLayout* grid, int row, int column, int key, int value);
    void updateCountLabel();
    void updateButtons();

    int mBuildKey = 0;
    int mElementID = 0;
    QPointer<VXGameDataSource> mDataSource;
    int mArchetypeID = 0;
    int mCount = 0;
    HVPushButton* mMinusButton = nullptr;
    HVPushButton* mPlusButton = nullptr;
    HVLabel* mCountLabel = nullptr;
};
