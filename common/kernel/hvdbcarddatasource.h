#pragma once

#include "common/kernel/hvcarddatasource.h"

class Archetype;
class CollectionData;
class CollectionItem;

// The card database shown against one collection: every listable archetype
// gets one representation whose count is the copies the collection holds.
// The data value names the collection: its id in the collection store, or a
// file to import it from. The source holds one reference on the loaded
// collection, lists the database in collector order for the filter
// pipeline, keeps a summary of the collection's name and card total, and
// unless the player's preference says otherwise filters to owned cards.
class HVDBCardDataSource : public HVCardDataSource
{
    Q_OBJECT

public:
    explicit HVDBCardDataSource(QObject* parent);
    ~HVDBCardDataSource() override;

    virtual bool showsProducts() const { return mShowProducts; }
    virtual void setShowProducts(bool show) { mShowProducts = show; }
    // Gives the held collection back to the store.
    virtual void releaseCollection();

    // The held collection, else a fresh lookup by the data value (which then
    // holds a reference the caller gives back); null for no data value.
    CollectionData* getCollection() const;
    // Gives back a collection that getCollection looked up afresh; the held
    // one stays held.
    void giveBackCollection(CollectionData* collection) const;
    // The collection the source holds, or null; no lookup.
    CollectionData* heldCollection() const { return mCollection; }
    // Lists the database again against the collection the data value names.
    void reloadCollection();
    // Shows exactly the cards the collection holds, in its item order.
    void showCollectionCards();
    CollectionItem* getCollectionItem(int elementId);
    qint64 getTotalCount() const { return mTotalCount; }
    void setLoadFromFile(bool on) { mLoadFromFile = on; }
    void setApplyOwnershipFilter(bool on) { mApplyOwnershipFilter = on; }

    void dataChanged() override { reloadCollection(); }
    HVCardRep* makeCardRep(int elementId, int dataId) override;
    int getArchetypeIDForDataID(int dataId) override { return dataId; }
    QString getElementText(int elementId, int key) override;
    bool showsDragLabel() const override { return true; }
    QCursor dragAcceptCursor(int elementId) const override { return QCursor(Qt::ArrowCursor); }
    QCursor dragRefuseCursor(int elementId) const override { return QCursor(Qt::ForbiddenCursor); }
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override;
    // The collection keys (owned, wanted and their differences) need it.
    bool keyNeedsCollection(int key) const override;

public slots:
    void updateSummary() override;
    // The base sort, by this collection for the collection keys.
    void sort(int key, bool ascending, bool replace) override;

protected:
    void collectSortables(SortableList& records) override;
    bool prepareFilter(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                       FilterCriteriaList& search, SortableList& result) override;

private:
    // Whether the archetype is listed at all.
    bool isListed(int archetypeId, Archetype*& archetype) const;
    // Points the sort criteria that order by a collection at this one. The
    // criteria hold no reference of their own: a criterion that kept the
    // collection it was made with would go on sorting by it after the
    // source moved to another (and by a freed one once the store let it
    // go), so every load binds them to the new one.
    void bindSortCriteria(CollectionData* collection);

    CollectionData* mCollection = nullptr;
    // 64 bits: the quantities of a collection file may each reach the
    // largest count, and two of them would overflow an int.
    qint64 mTotalCount = 0;
    bool mLoadFromFile = false;
    bool mShowProducts = false;
    bool mApplyOwnershipFilter = true;
};
