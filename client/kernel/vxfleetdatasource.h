#pragma once

#include "client/kernel/vxgamedatasource.h"
#include "client/widgets/vxfleetdisplay.h"
#include "common/kernel/hvdatasource.h"

#include <QPointer>

class VXEntitySprite;

// The model of one fleet row's unit canvas in the fleet panel: the units of
// one fleet in the order they joined, one unit sprite each, their tool tips
// and table texts; the drag questions of the canvas go to the fleet panel.
class VXFleetDataSource : public HVDataSource
{
    Q_OBJECT

public:
    static constexpr int kTitleColumn = 1;
    static constexpr int kKeywordsColumn = 2;
    static constexpr int kCardTypeColumn = 28;
    static constexpr int kRarityColumn = 76;
    static constexpr int kRaceColumn = 102;
    static constexpr int kClassColumn = 105;
    static constexpr int kSpecialtyColumn = 20617;
    static constexpr int kArtCreditColumn = 24021;
    static constexpr int kArtCreditKey = 20733;
    static constexpr int kNoSpecialty = 20005;

    VXFleetDataSource(QObject* parent, const char* name);

    void setGameDataSource(VXGameDataSource* dataSource) { mGameDataSource = dataSource; }
    void setFleetDisplay(VXFleetDisplay* display) { mFleetDisplay = display; }
    void setSubjectID(int elementID) { mSubjectID = elementID; }
    int getSubjectID() const { return mSubjectID; }
    void setDisplayValue(int value) { mDisplayValue = value; }

    // The base has no query of the data-source helper to answer false to.
    void dataChanged() override { updateAllElements(); }
    void getAllElementIDs(std::vector<int>& ids) override { getLayoutElementIDs(ids); }
    void getLayoutElementIDs(std::vector<int>& ids) override;
    void getSpriteElementIDs(std::vector<int>& ids) override { getLayoutElementIDs(ids); }
    QString getElementText(int elementId, int key) override;
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override;
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}
    int cellAlignment(int key) override { return 65; }
    bool canDrag(int elementId, QObject* source, int extra) const override;
    bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index) override;
    // A unit shows no floating picture while it is dragged (its cursor shows
    // it); the fleet itself shows the square of its colour.
    bool showsDragLabel() const override { return false; }
    bool showsDragLabelFor(int elementId) const override { return elementId == mSubjectID; }
    void setupDrag(int elementId, QLabel* dragLabel) override;
    QCursor dragAcceptCursor(int elementId) const override;
    QCursor dragRefuseCursor(int elementId) const override { return dragAcceptCursor(elementId); }
    QString toolTipText(int elementId, int layoutIndex) override;
    QRect toolTipRect(int elementId, int layoutIndex) override;
    QRect toolTipArea(int elementId, int layoutIndex) override;

public slots:
    void updateSummary() override {}
    void createGetElementInfoDialog(int elementID) {}

private:
    VXEntitySprite* unitSprite(int elementId) const;

    QPointer<VXGameDataSource> mGameDataSource;
    QPointer<VXFleetDisplay> mFleetDisplay;
    int mSubjectID = 0;
    int mDisplayValue = 0;
};
