#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QList>
#include <QStringList>

#include <vector>

class HVCanvasContainer;
class HVDBCardDataSource;

// The products delivered after a trade, purchase, tournament or league: one
// tab per delivery, each with its own cards, title and description.
class HVDeliveryWindow : public HVGenericDialog
{
    Q_OBJECT

public:
    HVDeliveryWindow(QWidget* parent, const char* name);

    // The tabbed frame; the tabs come with the deliveries.
    void buildFrame() override;
    // One tab of the delivered items ("create", "trade", "tournament" and
    // "league" deliveries name their order or session).
    void addDelivery(const std::vector<int>& itemIds, int transaction, const QString& kind, int relatedId,
                     int purchaseOrder);
    const QStringList& pageTitles() const { return mPageTitles; }
    const QStringList& pageDescriptions() const { return mPageDescriptions; }
    const QList<HVCanvasContainer*>& canvases() const { return mCanvases; }

    // Hooks of the game's window for each tab's source and canvas.
    virtual void configureDataSource(HVDBCardDataSource* source) {}
    virtual void configureCanvas(HVCanvasContainer* canvas);

public slots:
    // The hovered element of the current tab as its card, -1 for none.
    void updateMOZFromDelivery(int elementId);
    void handleTabChanged(int tab);

signals:
    void updateMOZ(int archetypeId);

private:
    static QString description(const QString& kind, int relatedId, int purchaseOrder, int items);

    QStringList mPageTitles;
    QStringList mPageDescriptions;
    QList<HVCanvasContainer*> mCanvases;
    QList<HVDBCardDataSource*> mDataSources;
};
