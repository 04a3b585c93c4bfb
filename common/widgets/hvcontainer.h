#pragma once

#include <QFrame>
#include <QPoint>

// The base of the widgets in which a data source shows its elements (table
// and canvas containers): the element signals its data source passes on to
// the screens. The first argument is always the element id.
class HVContainer : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;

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
