/*
 * Folds a mouse event's buttons and modifier keys into one bit mask of fixed numbers.
 */
#include "common/kernel/hvbuttonstate.h"

#include <QMouseEvent>

int hvButtonState(const QMouseEvent& event)
{
    // On a move button() is empty and adds nothing; releasing left with Shift held gives 0x101.
    const Qt::MouseButtons buttons = event.buttons() | event.button();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    int state = 0;
    state |= buttons & Qt::LeftButton ? 0x1 : 0;
    state |= buttons & Qt::RightButton ? 0x2 : 0;
    state |= buttons & Qt::MiddleButton ? 0x4 : 0;
    state |= modifiers & Qt::ShiftModifier ? 0x100 : 0;
    state |= modifiers & Qt::ControlModifier ? 0x200 : 0;
    state |= modifiers & Qt::AltModifier ? 0x400 : 0;
    return state;
}
