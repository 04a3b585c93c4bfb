#pragma once

#include "common/widgets/hvlabel.h"

// A label of the build editor: the picture behind it, continued from the
// nearest ancestor that has one, darkened by the tiled half-transparent
// mask "mask_50".
class VXBuildEditorLabel : public HVLabel
{
    Q_OBJECT

public:
    VXBuildEditorLabel(QWidget* parent, const char* name);

protected:
    void drawBackground(QPainter& painter) override;
};
