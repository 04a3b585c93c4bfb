#pragma once

#include "common/kernel/hvchangescreenevent.h"
#include "common/ui/hvmainwindow.h"

#include <vector>

// A main window whose navigator shows no screen: it records the requests.
class TestMainWindow : public HVMainWindow
{
public:
    using HVMainWindow::HVMainWindow;

    void showScreen(HVChangeScreenEvent* event) override { requests.push_back({event->screenId, event->argument()}); }

    struct Request
    {
        int screen;
        int argument;
        bool operator==(const Request& other) const { return screen == other.screen && argument == other.argument; }
    };
    std::vector<Request> requests;
};
