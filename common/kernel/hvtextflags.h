#pragma once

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
