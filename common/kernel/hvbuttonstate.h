#pragma once

class QMouseEvent;

// The button state of a mouse event in the numbers our interfaces keep:
// left 0x1, right 0x2, middle 0x4, Shift 0x100, Control 0x200, Alt 0x400;
// the buttons held just before the event, so a release includes its button.
int hvButtonState(const QMouseEvent& event);
