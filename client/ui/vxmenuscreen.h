#pragma once

#include "common/ui/hvscreen.h"

// The first screen of the client. Built for the first time at start-up, it
// also preloads the card data.
class VXMenuScreen : public HVScreen
{
    Q_OBJECT

public:
    VXMenuScreen(QWidget* parent, const char* name);

    // With true, building the screen schedules the data preload; the buttons
    // wait for it, disabled.
    void setPreloadOnBuild(bool preload);
    bool isPreloadOnBuild() const { return mPreloadOnBuild; }
    bool isDataReady() const { return mDataReady; }

    void buildScreen() override;
    QString skinName() const override;

private:
    bool mPreloadOnBuild = false;
    bool mDataReady = true;
};
