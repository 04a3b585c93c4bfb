#pragma once

#include <QRect>
#include <QString>

// A link target and the rectangle it covers in drawn text, on one line.
struct HVLinkArea {
    QString target;
    QRect rect;
    int line = 0;

    bool operator==(const HVLinkArea&) const = default;
};
