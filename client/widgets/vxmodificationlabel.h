#pragma once

#include "common/widgets/hvlabel.h"

#include <QColor>

// One entry of a panel's modification list: a 16 by 16 icon, the name in
// the controlling player's colour (magenta for a card out of play) and, for
// a card with turns left, a clock with their number. Its id is the element
// or status id it stands for.
class VXModificationLabel : public HVLabel
{
    Q_OBJECT

public:
    static constexpr int kTextLeft = 20;
    static constexpr int kClockLeft = 190;

    VXModificationLabel(QWidget* parent, const char* name);

    void setMarked(bool marked) { mMarked = marked; }
    bool isMarked() const { return mMarked; }
    void setDuration(int duration) { mDuration = duration; }
    int getDuration() const { return mDuration; }
    // Selected: a light blue ground and the name darkened.
    void setSelected(bool selected);
    bool isSelected() const { return mSelected; }
    int getId() const { return id(); }
    void setBaseColor(const QColor& colour);

protected:
    void drawBackground(QPainter& painter) override;
    void drawEngineText(QPaintDevice* device) override;
    void drawContents(QPainter& painter) override;

private:
    bool mMarked = false;
    bool mSelected = false;
    int mDuration = 0;
    QColor mBaseColor = Qt::white;
};
