#pragma once

#include <QFont>

// The tool-tip machinery of the skinned widgets. Tips are shown in labels of
// the class "HVTipLabel", whose font is process-wide.
class HVToolTip
{
public:
    HVToolTip() = delete;

    static QFont font();
    static void setFont(const QFont& font);
};
