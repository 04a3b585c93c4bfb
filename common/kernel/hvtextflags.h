#pragma once

#include <QtCore/qnamespace.h>

#include <utility>

// Qt's alignment and text flags as the text engine, labels and card layouts
// pass them.
inline constexpr int kTextAlignLeft = 0x1;
inline constexpr int kTextAlignRight = 0x2;
inline constexpr int kTextAlignHCenter = 0x4;
inline constexpr int kTextAlignTop = 0x10;
inline constexpr int kTextAlignBottom = 0x20;
inline constexpr int kTextAlignVCenter = 0x40;
inline constexpr int kTextDoNotClip = 0x100;
inline constexpr int kTextWordBreak = 0x800;

// Qt's alignment for these flags.
inline Qt::Alignment hvQtAlignment(int flags)
{
    Qt::Alignment result;
    const std::pair<int, Qt::AlignmentFlag> pairs[] = {
        {kTextAlignLeft, Qt::AlignLeft},       {kTextAlignRight, Qt::AlignRight},
        {kTextAlignHCenter, Qt::AlignHCenter}, {kTextAlignTop, Qt::AlignTop},
        {kTextAlignBottom, Qt::AlignBottom},   {kTextAlignVCenter, Qt::AlignVCenter},
    };
    for (const auto& [ours, qt] : pairs)
        if (flags & ours)
            result |= qt;
    return result;
}

// The flags of QPainter::drawText for these flags: the alignment, and word
// wrapping for the word break.
inline int hvQtTextFlags(int flags)
{
    return int(hvQtAlignment(flags)) | (flags & kTextWordBreak ? int(Qt::TextWordWrap) : 0);
}
