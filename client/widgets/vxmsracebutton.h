#pragma once

#include "common/widgets/hvpushbutton.h"

#include <QString>

// A race button of the hub's races panel: the race base picture for the
// button's state with the race's emblem over it and the label on top. Every
// race button asks for the same room whatever its label.
class VXMSRaceButton : public HVPushButton
{
    Q_OBJECT

public:
    static constexpr int kWidth = 147;
    static constexpr int kHeight = 32;

    VXMSRaceButton(QWidget* parent, const char* name);

    const QString& racePixmapName() const { return mRacePixmapName; }
    void setRacePixmapName(const QString& name);

    QSize sizeHint() const override { return QSize(kWidth, kHeight); }

protected:
    void drawButton(QPainter& painter) override;

private:
    // The base picture for pressed or toggled, hovered and idle.
    QString baseName() const;

    QString mRacePixmapName;
};
