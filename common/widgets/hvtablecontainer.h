#pragma once

#include "common/kernel/hvdatasource.h"

#include "common/widgets/hvcontainer.h"

#include <QPointer>

class HVTable;

// The widget in which a data source shows its elements as table rows. The
// table's row signals become element signals (the element is the data
// source's element of the row); a value typed into a cell goes to the data
// source as the value of the row's element for the column's key, once the
// editor is done with the cell. Rows are dragged as elements.
class HVTableContainer : public HVContainer
{
    Q_OBJECT

public:
    explicit HVTableContainer(QWidget* parent, const QString& name = QString());
    ~HVTableContainer() override;

    HVTable* table() const { return mTable; }
    // Releases the former data source's rows, sets the new one up and hides
    // the columns the account hid.
    void setDataSource(HVDataSource* dataSource) override;
    // The data source fills the table again, or lets it go.
    void rebuild() override;
    void clearContents() override;

    // The element of the row at the point, -1 for none.
    int dropElementAt(const QPoint& point) const override;
    // A row may be dragged wherever there is one.
    bool canDrag(int element, const QPoint& pressPoint) const override;

    void adjustColumn(int column);
    void adjustAllColumns();
    void setColumnWidth(int column, int width);
    void setColumnFixedWidth(int column, int width);

public slots:
    void currentChanged(int row, int column);
    void receivedClick(int row, int column);
    void receivedDoubleClick(int row, int column);
    // The point is the global position of the request.
    void receivedContextMenuRequest(int row, int column, const QPoint& point);
    void handleValueChanged(int row, int column, int value);
    void handleValueChanged(int row, int column, const QString& text);

signals:
    void elementRequestedContextMenuWithColumn(int element, const QPoint& point, int column);
    void elementValueChanged(int element, int key);
    void columnHeaderContextMenuRequested(int column);
    // Section, old visual index, new visual index.
    void columnMoved(int section, int fromIndex, int toIndex);
    void elementExecutedWithCol(int element, int column);

protected:
    // The table's viewport passes its presses, moves and releases on to the
    // drag and drop; only the left button selects and executes.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int elementForRow(int row) const;
    // The table's row under the container-local point, -1 for none.
    int rowAt(const QPoint& point) const;

    HVTable* mTable;
};
