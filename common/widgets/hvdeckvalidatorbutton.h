#pragma once

#include "common/widgets/hvpushbutton.h"

#include <QString>

// A cell of the deck validator's grids: a box picture that looks the same
// whatever the mouse does and, when clicked, reports the text that explains
// it. Its label is black in size 10.
class HVDeckValidatorButton : public HVPushButton
{
    Q_OBJECT

public:
    HVDeckValidatorButton(QWidget* parent, const char* name);

    // The face is also the pressed and the hover face.
    void setPixmapName(const char* name) override;
    void setDisplayText(const QString& text) { mDisplayText = text; }
    const QString& displayText() const { return mDisplayText; }

public slots:
    void handleClick();

signals:
    void changeDisplayText(const QString& text);

private:
    QString mDisplayText;
};
