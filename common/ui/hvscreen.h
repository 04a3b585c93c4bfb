#pragma once

#include <QCursor>
#include <QFrame>
#include <QString>

// The base of every full-window screen. The main window shows one screen at
// a time; the screen navigator builds a screen with buildScreen and tells the
// screen it replaces with leaveScreen.
class HVScreen : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 1024;
    static constexpr int kMinimumHeight = 768;

    HVScreen(QWidget* parent, const char* name, Qt::WindowFlags flags = {});

    // Creates the screen's widgets.
    virtual void buildScreen() {}
    virtual void leaveScreen() {}
    // The skin of the screen and of the dialogs made while it is current.
    virtual QString skinName() const;

    // Moves the widget to the point relative to the screen, each coordinate
    // at least 0.
    void placeWidget(QWidget* widget, int x, int y);
    // Places the widget in the middle of the screen; with jitter up to 70
    // pixels away, so that windows opened in a row do not cover each other.
    void centerWidget(QWidget* widget, bool jitter);
    // The drag answers of the data sources the screen owns.
    virtual bool canDrag(int elementId, QObject* source, int extra) const { return elementId != 0; }
    virtual QCursor dragAcceptCursor(int elementId) const { return QCursor(Qt::ArrowCursor); }
    virtual QCursor dragRefuseCursor(int elementId) const { return QCursor(Qt::ForbiddenCursor); }
    // Whether the element may drop on the target; it may set the drop index.
    virtual bool acceptDrop(int elementId, QObject* target, int extra, const QPoint& point, int* index) const
    {
        return false;
    }
};
