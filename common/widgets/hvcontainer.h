#pragma once

#include <QFrame>
#include <QPoint>

class HVDataSource;

// The base of the widgets in which a data source shows its elements (table
// and canvas containers): the element signals its data source passes on to
// the screens. The first argument is always the element id.
class HVContainer : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;

    virtual HVDataSource* containerDataSource() const { return nullptr; }
    // The element under the point, -1 for none.
    virtual int dropElementAt(const QPoint& point) const { return -1; }
    // Whether the element dragged out of the source may drop here: the index
    // becomes the element under the point and the data source answers;
    // without a data source, no.
    virtual bool acceptDrop(int element, HVContainer* source, const QPoint& point, int* index);

signals:
    void elementSelected(int element);
    void elementSelected(int element, const QPoint& point);
    void defaultSelected();
    void defaultSelected(const QPoint& point);
    void elementExecuted(int element);
    void elementExecuted(int element, const QPoint& point);
    void defaultExecuted();
    void defaultExecuted(const QPoint& point);
    void elementRequestedContextMenu(int element, const QPoint& point);
    void defaultRequestedContextMenu(const QPoint& point);
    // The pointer rests on the element; -1 when it left the container.
    void elementFocused(int element);
};
