#pragma once

#include <QRadioButton>

class QPaintDevice;

// The skinned radio button: the unskinned pictures "radiobutton_on" and
// "radiobutton_off" over its parent's background picture, and a label drawn
// by the text engine (or by Qt when the engine is off).
class HVRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    HVRadioButton(QWidget* parent, const char* name);

    void setUseTextEngine(bool use) { mUseTextEngine = use; }
    bool useTextEngine() const { return mUseTextEngine; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect contentsRect() const;
    void drawEngineLabel(QPaintDevice* device);

    bool mUseTextEngine = true;
};
