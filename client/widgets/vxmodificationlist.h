#pragma once

#include "common/all/valuedata.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

class QVBoxLayout;
class VXGameDataSource;
class VXModificationLabel;
class VXPlaymatBase;

// The strip at the bottom of a side panel that lists what modifies the
// shown element: its attached modification and marker cards and, for a
// unit, its status effects. A click selects an entry, a double click
// executes it as a double click on the board does; a click below the
// entries deselects them all.
class VXModificationList : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int kContentsWidth = 235;
    static constexpr int kMinimumHeight = 41;
    static constexpr int kIconSize = 16;

    VXModificationList(QWidget* parent, const char* name);

    void setDataSource(VXGameDataSource* dataSource) { mDataSource = dataSource; }
    // The element whose modifications are listed (0: the galaxy).
    void setElementID(int elementID);
    // The fleet panel's selected unit.
    void setEntity(int entityID);
    int getElementID() const { return mElementID; }
    const QList<VXModificationLabel*>& getLabels() const { return mLabels; }
    void addModification(int id);

public slots:
    void populate();
    void handleDoubleClicked(int id);
    void handleClicked(int id);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void collectIDs(IntegerList& ids) const;
    VXModificationLabel* createLabel(int id, const QString& name, const QString& iconName);
    bool addStatus(int id);
    void addCard(int id);
    void watch(VXPlaymatBase* element);

    QPointer<VXGameDataSource> mDataSource;
    QList<VXModificationLabel*> mLabels;
    QWidget* mContentsWidget = nullptr;
    QVBoxLayout* mContentsLayout = nullptr;
    int mElementID = -1;
};
