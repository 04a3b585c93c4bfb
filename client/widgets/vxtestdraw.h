#pragma once

#include "common/widgets/hvtestdraw.h"

// The game's test draw: cards at the game's sizes on a black table, an
// opening hand of six and single draws.
class VXTestDraw : public HVTestDraw
{
    Q_OBJECT

public:
    static constexpr int kOpeningHand = 6;

    VXTestDraw(QWidget* parent, const char* name);

public slots:
    // A fresh shuffle of the whole deck and an opening hand.
    void doShuffleInitialDraw() override;
    void doDrawCard();

protected:
    void cardSizeParameters(int setting, float& scale, int& width, int& height) override;
    void createHandView(float scale) override;
    QWidget* createButtonBar() override;
};
