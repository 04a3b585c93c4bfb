#pragma once

#include "client/kernel/vxgamedatasource.h"
#include "common/widgets/hvlabel.h"

#include <QPointer>

class QVBoxLayout;
class VXModificationList;

// The side panel of one element of the board, beside the galaxy map: the
// game screen shows one at a time for the element it displays. The base
// lays the panel out as a column whose contents a subclass builds, lists
// the element's modifications at the bottom and paints the panel's
// background picture over black.
class VXElementDisplay : public HVLabel
{
    Q_OBJECT

public:
    static constexpr int kModificationListHeight = 41;

    VXElementDisplay(QWidget* parent, const char* name, Qt::WindowFlags flags);

    void setDataSource(VXGameDataSource* dataSource) { mDataSource = dataSource; }
    VXGameDataSource* getDataSource() const { return mDataSource; }
    // Binds the element and builds the panel; a panel gets one element.
    virtual void setElement(int elementID);
    virtual int getElement() const { return mElementID; }
    VXModificationList* getModificationList() const { return mModificationList; }
    void refreshModifications();

protected:
    // Adds the subclass's widgets to the column.
    virtual void buildContents() {}
    virtual void updateBackground();
    virtual bool getBackgroundPixmap(QPixmap& pixmap) { return false; }
    void drawBackground(QPainter& painter) override;
    QVBoxLayout* getLayout() const { return mLayout; }
    // Names another element without building the panel again.
    void replaceElementID(int elementID) { mElementID = elementID; }

private:
    QPointer<VXGameDataSource> mDataSource;
    QVBoxLayout* mLayout = nullptr;
    VXModificationList* mModificationList = nullptr;
    int mElementID = 0;
};
