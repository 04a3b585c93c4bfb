#pragma once

#include <QMimeData>
#include <QPointer>
#include <QWidget>

// The data of a voter drag made in this client: the payload together with
// the widget the voter was dragged from, so that a drop can tell a drag of
// this window's lists from bytes that arrived from anywhere else.
class VXVoterMimeData : public QMimeData
{
    Q_OBJECT

public:
    explicit VXVoterMimeData(QWidget* dragSource) : mDragSource(dragSource) {}

    // Null once the source is gone.
    QWidget* dragSource() const { return mDragSource; }

private:
    QPointer<QWidget> mDragSource;
};
