#pragma once

#include "common/widgets/hvpushbutton.h"

// The game screen's switch of its text area between chat and game log
// together (0), chat only (1) and log only (2); each click moves on. The
// mode's overlay picture is drawn over the skinned button.
class VXTextToggleButton : public HVPushButton
{
    Q_OBJECT

public:
    VXTextToggleButton(QWidget* parent, const char* name);

    int getMode() const { return mMode; }
    // The overlay picture's name of the mode.
    static QString overlayName(int mode);

public slots:
    void handleClicked();

signals:
    void valueChanged();

protected:
    void drawButton(QPainter& painter) override;

private:
    int mMode = 0;
};
