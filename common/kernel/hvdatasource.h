#pragma once

#include "common/kernel/hvtabledriver.h"
#include "common/sort/filtercriteria.h"
#include "common/sort/sortable.h"
#include "common/sort/sortcriteria.h"

#include <QCursor>
#include <QMap>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>

#include <map>
#include <vector>

class HVCanvasContainer;
class HVCanvasItem;
class HVContainer;
class HVDataSourceHelper;

class HVScreen;
class HVTableContainer;
class QBitmap;
class QLabel;
class QPixmap;
class QWidget;
class ValueData;

// The model behind every table and every sprite canvas: a set of elements,
// each an integer id of the subclass's choosing (-1: no element), shown
// either as the rows of one table or as one sprite each on one canvas, never
// both at once. It keeps which row and which sprite belongs to which
// element, which column shows which property key, the sort criteria and the
// deferred update and layout requests (any number of requests in one pass of
// the event loop yield one run), lays the sprites out by the canvas
// container's strategy and runs the filter panel's pipeline. It owns its
// sprites and its sort criteria.
class HVDataSource : public QObject
{
    Q_OBJECT

public:
    // Layout strategies of the canvas container.
    enum LayoutStrategy {
        kFlowLayout = 1,
        kColumnLayout = 2,
        kStripLayout = 3,
        kFanLayout = 4,
        kCustomLayout = 5,
        kOtherCustomLayout = 6,
        kPileLayout = 8,
        kBinderLayout = 9,
    };
    // Nested layouts beyond this many return at once.
    static constexpr int kMaxLayoutDepth = 5;

    explicit HVDataSource(QObject* parent);
    ~HVDataSource() override;

    // What the data source shows, set from outside.
    QVariant getData() const { return mData; }
    virtual void setData(const QVariant& data);
    // A subclass attaches itself to the model the data names.
    virtual void dataChanged() = 0;

    HVCanvasContainer* getCanvasContainer() const;
    HVTableContainer* getTableContainer() const;
    // The canvas container when there is one, else the table container.
    HVContainer* getContainer() const;
    // The helper is owned: the data source deletes it, and a helper deleted
    // first tells it with forgetHelper.
    void setHelper(HVDataSourceHelper* helper);
    HVDataSourceHelper* getHelper() const { return mHelper; }
    void forgetHelper(QObject* helper);
    // The driver of the table's columns, not owned.
    void setTableDriver(HVTableDriver* driver);
    HVTableDriver* getTableDriver() const { return mTableDriver; }

    // The container's scale, 1 without a canvas container.
    float getScale() const;

    // Binding to containers, called by the containers with themselves.
    virtual void setupTable(HVTableContainer* tableContainer);
    virtual void setupCanvas(HVCanvasContainer* canvasContainer);
    virtual void populateTable(HVTableContainer* tableContainer);
    virtual void populateCanvas(HVCanvasContainer* canvasContainer);
    // Stores the table container and nothing else.
    virtual void setTable(HVTableContainer* tableContainer);
    virtual void releaseView(const QObject* container);
    virtual void releaseTable();
    // Deletes every sprite, gives the canvas no size and forgets it.
    virtual void releaseCanvas();

    // Elements, from the subclass: every element, the elements in display
    // order, the elements that need a sprite.
    virtual void getAllElementIDs(std::vector<int>& ids) = 0;
    virtual void getLayoutElementIDs(std::vector<int>& ids) = 0;
    virtual void getSpriteElementIDs(std::vector<int>& ids) = 0;
    virtual QString getElementText(int elementId, int key) = 0;
    virtual HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) = 0;
    virtual void updateCanvasElement(int elementId, int key) = 0;
    virtual void fillTableCell(int row, int elementId, int key, bool rebuilding) = 0;
    virtual int cellAlignment(int key) = 0;
    // A value typed into the element's cell of the key; ignored here.
    virtual void setElementValue(int elementId, int key, int value) {}
    virtual void setElementValue(int elementId, int key, const QString& text) {}
    // Fills a combo box editor of the cell at the row and column, from the
    // cell's value when asked; nothing here.
    virtual void setupCellEditor(QWidget* editor, int row, int column, bool initFromCell) {}

    virtual HVCanvasItem* spriteForElement(int elementId) const;
    virtual int elementForSprite(const HVCanvasItem* sprite) const;
    virtual int rowForElement(int elementId) const;
    virtual int elementForRow(int row) const;
    // The sprite id counter's value, which then advances.
    virtual int nextSpriteID(int dataId);
    // Every sprite follows the container's scale.
    void rescaleSprites();
    bool isCreatingSprite() const { return mCreatingSprite; }

    // Columns: the key shown in a column, moved as the header moves it.
    void addColumn(HVTableContainer* container, int key, int column, const QString& label);
    // The same, with an icon beside the header's label.
    void addColumn(HVTableContainer* container, int key, int column, const QPixmap& icon, const QString& label);
    virtual int keyForColumn(int column) const;
    virtual int sortKeyForColumn(int column) const { return keyForColumn(column); }
    virtual int columnForKey(int key) const;
    // Width fitting of columns, coalesced per pass of the event loop.
    void requestColumnAdjustment(int column);
    void clearColumnAdjustments() { mColumnsToFit.clear(); }
    virtual void adjustColumns();
    virtual QString valueToString(const ValueData& value) const;

    // Sorting: the first criterion is the primary key.
    void addSortCriterion(SortCriteria* criterion);
    void clearSortCriteria();
    const SortCriteriaList& sortCriteria() const { return mSortCriteria; }
    virtual void sortCriteriaChanged() {}
    virtual bool keyNeedsCollection(int key) const { return false; }

    // The screen that made the data source answers its drag questions.
    void setOwnerScreen(HVScreen* screen);
    HVScreen* ownerScreen() const;
    // Drag and drop: the owner screen's answers, else the defaults.
    virtual bool canDrag(int elementId, QObject* source, int extra) const;
    // Whether the element dragged out of the source container may drop on
    // the target container at the point; the answer may set the drop index.
    virtual bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index);
    virtual bool canDropOnEmpty(int elementId, QObject* source, int extra) const { return elementId == -1; }
    virtual QCursor dragAcceptCursor(int elementId) const;
    virtual QCursor dragRefuseCursor(int elementId) const;
    // Whether a picture of the element follows the pointer while it is
    // dragged, and that picture on the label: the helper's answers first.
    virtual bool showsDragLabel() const;
    // The same question for one element, which the container asks when a
    // drag starts: the answer for every element unless a source tells its
    // elements apart.
    virtual bool showsDragLabelFor(int elementId) const { return showsDragLabel(); }
    virtual void setupDrag(int elementId, QLabel* dragLabel);
    virtual bool dragMask(QBitmap& mask, const QPixmap& pixmap, int elementId);
    // Where the dragged picture sits against the pointer: the helper's
    // offset, else the canvas container's, else the table container's.
    virtual QPoint dragOffset(int elementId, const QPoint& point) const;

    // Tool tips and links of the elements; none in the base.
    virtual QString toolTipText(int elementId, int layoutIndex) { return QString(); }
    virtual QRect toolTipRect(int elementId, int layoutIndex) { return QRect(); }
    virtual QRect toolTipArea(int elementId, int layoutIndex) { return QRect(); }
    // The helper's answers when there is one.
    virtual QString linkText(int elementId, const QString& link);
    virtual void linkClicked(int elementId, const QString& link, const QRect& area);
    virtual void linkPressed(int elementId, const QString& link, const QRect& area);
    virtual void linkReleased(int elementId, const QString& link, const QRect& area);
    virtual bool drawsGameCards() const { return false; }

    // Table updates.
    virtual void updateTableElement(int elementId, int key);
    virtual void updateTableRow(int elementId);
    virtual void fillTableRow(int row, int elementId, bool rebuilding);
    virtual void rebuildTable();
    virtual void rebuildCanvas();

public slots:
    virtual void updateSummary() {}
    virtual void updateElement(int elementId, int key);
    virtual void updateAllElements();
    virtual void requestUpdateAllElements();
    virtual void requestPerformLayout();
    // Lays the sprites out by the canvas container's strategy.
    virtual void performLayout();
    virtual void setSummaryText(const QString& text);
    // Pre-search, filter, search and sort through the sort service.
    virtual void filterPerformed(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                                 FilterCriteriaList& search);
    virtual void sort(int key, bool ascending, bool replace);
    virtual void sortByColumn(int column, bool ascending, bool replace);
    virtual void handleColumnMoved(int section, int fromIndex, int toIndex);
    void populateTablePartTwo();
    void populateCanvasPartTwo();
    void processColumnAdjustments();

private slots:
    // The canvas went and took the sprites with it.
    void forgetSprites();

signals:
    void summaryTextChanged(const QString& text);
    void elementSelected(int elementId);
    void elementExecuted(int elementId);
    void elementRequestedContextMenu(int elementId, const QPoint& point);
    void defaultRequestedContextMenu(const QPoint& point);

protected:
    // A subclass's own layout pass takes the pending request.
    void clearLayoutRequest() { mLayoutPending = false; }
    // The single-pile layout of strategies 5 and 6.
    virtual void performCustomLayout();
    // The page layout of strategy 9, which only binder sources know.
    virtual void performBinderLayout();
    // Makes, scales and files the element's sprite unless it has one; false
    // when none could be made.
    bool createMissingSprite(int elementId);
    // Takes the element's sprite out of the map and deletes it.
    void discardSprite(int elementId);
    // Pipeline hooks: a false preparation skips to the result.
    virtual bool prepareFilter(FilterCriteriaList& preSearch, FilterCriteriaList& filter, SortCriteriaList& sort,
                               FilterCriteriaList& search, SortableList& result)
    {
        return true;
    }
    virtual void collectSortables(SortableList& records) {}
    virtual void applyFilterResult(const SortableList& records) {}

    void connectElementSignals(QObject* view);

private:
    void layoutFlow();
    void layoutColumn();
    void layoutStrip();
    void layoutFan();
    void layoutPile();
    // The elements of the layout list that have sprites, in order.
    std::vector<HVCanvasItem*> layoutSprites();
    // The container is given the canvas size and one deferred update.
    void finishLayout(int width, int height);
    // Deletes the sprite, or leaves that to the sprite when it renders.
    static void removeSprite(HVCanvasItem* sprite);

    QVariant mData;
    QPointer<HVTableContainer> mTableContainer;
    QPointer<HVCanvasContainer> mCanvasContainer;
    std::map<int, int> mInitialColumnMap;
    std::map<int, int> mCurrentColumnMap;
    QMap<int, int> mRowMap;
    std::map<int, HVCanvasItem*> mSpriteMap;
    QPointer<HVScreen> mOwnerScreen;
    HVDataSourceHelper* mHelper = nullptr;
    QPointer<HVTableDriver> mTableDriver;
    int mSpriteIDCounter = 1;
    SortCriteriaList mSortCriteria;
    bool mUpdateAllPending = false;
    bool mCreatingSprite = false;
    int mLayoutDepth = 0;
    std::vector<int> mColumnsToFit;
    bool mLayoutPending = false;
};
