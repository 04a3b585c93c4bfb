#pragma once

#include <QObject>
#include <QString>

#include <map>

class HVDataSource;
class HVTableContainer;
class QPixmap;

// Owns the columns of a card table: adds each with its property key, header
// label and preferred width, and fits or fixes the widths when the data
// source asks. A width of 0 or less fits the column to its content.
class HVTableDriver : public QObject
{
    Q_OBJECT

public:
    HVTableDriver(QObject* parent, const char* name);

    // Stores the data source and registers the driver with it.
    void setDataSource(HVDataSource* dataSource);
    HVDataSource* getDataSource() const { return mDataSource; }
    // Numbering of columns starts again at 0.
    virtual void setTable(HVTableContainer* tableContainer);
    // The index of the new column.
    int addColumn(int key, const QString& label, int width);
    int addColumn(int key, const QPixmap& icon, const QString& label, int width);
    // Nothing without a table.
    virtual void adjustColumn(int column);
    virtual void adjustAllColumns();
    int columnCount() const { return mColumnCount; }

private:
    // Gives the next column its width; its index.
    int takeColumn(int width);

    HVDataSource* mDataSource = nullptr;
    HVTableContainer* mTableContainer = nullptr;
    int mColumnCount = 0;
    std::map<int, int> mColumnWidths;
};
