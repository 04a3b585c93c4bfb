#pragma once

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
};
