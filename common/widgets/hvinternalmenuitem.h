#pragma once

#include <QString>

// One item of a drop-down button, as the button keeps it.
struct HVInternalMenuItem {
    QString mText;
    int mValue = 0;
    // The item's id in the popup menu.
    int mMenuId = 0;
    bool mEnabled = true;
    bool mCheckable = false;
    bool mChecked = false;
    // The check state the items are reset to.
    bool mDefaultChecked = false;
    // A separator line: no text, value or id.
    bool mSeparator = false;
};
