#pragma once

#include "common/ui/hvmainwindow.h"

// The game's top-level window.
class VXMainWindow : public HVMainWindow
{
    Q_OBJECT

public:
    VXMainWindow(QWidget* parent, const char* name, bool fullScreen) : HVMainWindow(parent, name, fullScreen) {}

    // The game's screens are not made here yet: every request keeps the
    // current screen.
    void showScreen(HVChangeScreenEvent* event) override;
};
