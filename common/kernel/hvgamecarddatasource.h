#pragma once

#include "common/kernel/hvcarddatasource.h"
#include "common/ui/hvbasegamescreen.h"

#include <QPointer>


// Shows the cards of one or more game containers together (a reveal
// window). It owns no representations: it borrows those of the containers'
// data sources and rebuilds its lists from them once per burst of changes,
// from the event loop; a lookup while a rebuild is pending runs it first.
class HVGameCardDataSource : public HVCardDataSource
{
    Q_OBJECT

public:
    explicit HVGameCardDataSource(QObject* parent);
    ~HVGameCardDataSource() override;

    virtual void getContainerIDs(std::vector<int>& ids) const { ids = mContainerIDs; }
    virtual void getContainerIDs(std::vector<int>& ids, const QPoint& point) const { getContainerIDs(ids); }
    virtual void collectContainerElements(std::vector<int>& allIds, std::vector<int>& topLevelIds);
    // The first shown container that has the element, or -1.
    virtual int getContainerForElement(int elementId);

    void setScreen(HVBaseGameScreen* screen);
    void addContainer(int containerId);
    void removeContainer(int containerId);
    void clearContainers();
    // Called by a container source that goes away.
    void forgetContainerSource(QObject* source);
    void requestRebuild();
    bool isRebuildPending() const { return mRebuildPending; }
    void setPileElementID(int elementId) { mPileElementID = elementId; }
    int getPileElementID() const { return mPileElementID; }
    void setMarkLast(bool on);
    bool getMarkLast() const { return mMarkLast; }

    void dataChanged() override {}
    void setupTable(HVTableContainer* tableContainer) override {}
    void setupCanvas(HVCanvasContainer* canvasContainer) override;
    int nextSpriteID(int dataId) override { return dataId; }
    HVCardRep* findTopLevelRep(int dataId) override;
    HVCardRep* getRepForElement(int elementId) override;
    HVCardRep* getRepForDataID(int dataId) override;
    HVCardRep* makeCardRep(int elementId, int dataId) override;
    void deleteRep(HVCardRep* rep) override {}
    bool drawsGameCards() const override { return true; }

public slots:
    void rebuildContainerData();
    void handlePileSelected();
    void handleElementSelected(int elementId);
    void handleElementExecuted(int elementId);
    void handleElementRequestedContextMenu(int elementId, const QPoint& point);
    void handleDefaultRequestedContextMenu(const QPoint& point);

signals:
    void cardClicked(int containerId, int elementId);
    void cardDoubleClicked(int containerId, int elementId);
    void cardRequestedContextMenu(int containerId, int elementId, const QPoint& point);

private:
    HVCardDataSource* sourceOf(int containerId) const;

    QPointer<HVBaseGameScreen> mScreen;
    std::vector<int> mContainerIDs;
    bool mRebuildPending = false;
    int mPileElementID = 0;
    bool mMarkLast = false;
};
