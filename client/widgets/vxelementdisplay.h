#pragma once

#include "client/kernel/vxgamedatasource.h"

#include <QFrame>
#include <QPointer>

class QLabel;

// The side panel of one element of the board, beside the galaxy map: the
// game screen shows one at a time for the element it displays. This base
// names the element; each kind of element has its panel class.
class VXElementDisplay : public QFrame
{
    Q_OBJECT

public:
    VXElementDisplay(QWidget* parent, const char* name, Qt::WindowFlags flags);

    void setDataSource(VXGameDataSource* dataSource) { mDataSource = dataSource; }
    VXGameDataSource* getDataSource() const { return mDataSource; }
    // Binds the element and builds the panel's contents.
    virtual void setElement(int elementID);
    int getElement() const { return mElementID; }
    // The element's name as the panel shows it.
    QString elementName() const;

private:
    QPointer<VXGameDataSource> mDataSource;
    QLabel* mNameLabel = nullptr;
    int mElementID = -1;
};
