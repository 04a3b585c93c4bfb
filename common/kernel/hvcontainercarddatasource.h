#pragma once

#include "common/kernel/hvcarddatasource.h"
#include "common/ui/hvbasegamescreen.h"

#include <QPointer>

class HVGameCardDataSource;

// Mirrors one container of a running game (a pile, a hand, a play area): its
// elements are the game's own, each card one representation whose element id
// and data id are the card's element id. The game card data sources that
// show the container borrow its representations; every change reaches them
// first, so none keeps a representation this source is about to delete, and
// a dying container source drops itself from them.
class HVContainerCardDataSource : public HVCardDataSource
{
    Q_OBJECT

public:
    explicit HVContainerCardDataSource(QObject* parent);
    ~HVContainerCardDataSource() override;

    void setScreen(HVBaseGameScreen* screen);
    HVBaseGameScreen* getScreen() const { return mScreen; }
    int getContainerID() const { return mContainerID; }
    void setContainerID(int containerId) { mContainerID = containerId; }
    int getOwnerPlayerID() const { return mOwnerPlayerID; }
    void setOwnerPlayerID(int playerId) { mOwnerPlayerID = playerId; }
    void addDependent(HVGameCardDataSource* dependent);
    void removeDependent(HVGameCardDataSource* dependent);

    // The element's representations hear of the change; then this source and
    // every dependent refresh the element for the key.
    void elementPropertyChanged(int elementId, int key, const ValueData* value, bool flag);
    void tokenAdded(int elementId, int tokenType, int count);
    void tokenRemoved(int elementId, int tokenType, int count);

    void dataChanged() override {}
    void setupTable(HVTableContainer* tableContainer) override {}
    void setupCanvas(HVCanvasContainer* canvasContainer) override;
    int nextSpriteID(int dataId) override { return dataId; }
    HVCardRep* makeCardRep(int elementId, int dataId) override;
    int getArchetypeIDForDataID(int dataId) override;
    void addElement(int dataId, int parentDataId, int childKind, bool update) override;
    void removeElement(int elementId, bool update) override;
    void removeDataID(int dataId, bool update) override;
    void rebuild(bool update) override;
    bool drawsGameCards() const override { return true; }

public slots:
    void updateElement(int elementId, int key) override;
    void handleElementSelected(int elementId);
    void handleElementExecuted(int elementId);
    void handleElementRequestedContextMenu(int elementId, const QPoint& point);
    void handleDefaultRequestedContextMenu(const QPoint& point);

signals:
    void cardClicked(int containerId, int elementId);
    void cardDoubleClicked(int containerId, int elementId);
    void cardRequestedContextMenu(int containerId, int elementId, const QPoint& point);

private:
    void requestDependentRebuilds();

    QPointer<HVBaseGameScreen> mScreen;
    int mContainerID = -1;
    std::vector<HVGameCardDataSource*> mDependents;
    int mOwnerPlayerID = -1;
};
