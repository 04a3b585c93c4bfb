#pragma once

#include "common/kernel/hvdbcarddatasource.h"

#include <QPoint>
#include <QString>

#include <map>
#include <vector>

class HVBinderCanvasContainer;

// The collection manager's source: the card database against one collection
// in quantity mode, shown as a table of owned, wanted, trade and need counts
// or as a binder. The binder sorts the listed cards into six tabs (products
// and cards without a set first, then one per set) and shows one page of a
// tab at a time, a grid sized to the binder's page, or two pages side by
// side as a spread. The counts are edited from table cells and binder info
// boxes; the collection is saved to the store, to a file, or for the
// account's online collection by sending the wanted counts to the service.
class HVCMCardDataSource : public HVDBCardDataSource
{
    Q_OBJECT

public:
    static constexpr int kTabCount = 6;

    explicit HVCMCardDataSource(QObject* parent);

    // The owned count of the element's collection item, 0 without one.
    virtual int ownedQuantity(int elementId);

    void setOwnedCountsLocked(bool locked) { mOwnedCountsLocked = locked; }
    bool ownedCountsLocked() const { return mOwnedCountsLocked; }
    void setCountsEditable(bool editable) { mCountsEditable = editable; }
    bool countsEditable() const { return mCountsEditable; }
    void setShowInfoBoxes(bool show) { mShowInfoBoxes = show; }
    // A page never gets fewer rows or columns than these; a change
    // recomputes the pages.
    void setMinimumGrid(int rows, int columns);
    int minimumRows() const { return mMinRows; }
    int minimumColumns() const { return mMinColumns; }
    int getRows() const { return mRows; }
    int getColumns() const { return mColumns; }
    int pageCapacity() const { return mPageCapacity; }
    int currentTab() const { return mCurrentTab; }
    int currentPage() const { return mCurrentPage; }
    // The element ids of the tab's top-level entries, in order.
    const std::vector<int>& tabEntries(int tab) const;

    // Paging, by the binder's arrows and tabs.
    void previousPage();
    void nextPage();
    void setCurrentTab(int tab, bool atLastPage);
    void updateArrows();
    void pageElementIDs(std::vector<int>& ids) const;
    // (column, row) of the page's index: x is the column, y the row.
    QPoint pageIndexToCell(int index) const;
    // Where the index goes within the binder's card area.
    QPoint pagePosition(int index) const;
    // Rows, columns and capacity after the binder's page and card size.
    void rebuildPages();

    // Owned (4039), wanted (4086), owned minus wanted (4087) and wanted
    // minus owned (4088) of the element's collection item; 0 otherwise.
    int getCollectionCount(int elementId, int key);

    bool saveCollection();
    bool saveOnlineCollection();
    // Writes the collection to the file under the file's plain name, which
    // the held collection takes too.
    bool saveCollectionAs(const QString& path);

    void dataChanged() override;
    void populateTable(HVTableContainer* tableContainer) override;
    void populateCanvas(HVCanvasContainer* canvasContainer) override;
    void getSpriteElementIDs(std::vector<int>& ids) override;
    QString getElementText(int elementId, int key) override;
    using HVDataSource::setElementValue;
    void setElementValue(int elementId, int key, int value) override;
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override;

public slots:
    void updateElement(int elementId, int key) override;

protected:
    void performBinderLayout() override;
    void applyFilterResult(const SortableList& records) override;
    void rebuildTabs();

private:
    HVBinderCanvasContainer* binder() const;
    bool isTwoPageSpread() const;
    int tabSize(int tab) const;
    int lastPage(int tab) const;
    // The nearest tab below (step -1) or above (step 1) holding cards, or -1.
    int nextFilledTab(int step) const;

    bool mOwnedCountsLocked = false;
    bool mCountsEditable = true;
    int mCurrentTab = 0;
    int mCurrentPage = 0;
    int mMinColumns = -1;
    int mMinRows = -1;
    int mColumns = -1;
    int mRows = -1;
    int mPageCapacity = 18;
    std::map<int, std::vector<int>> mTabs;
    bool mShowInfoBoxes = true;
};
