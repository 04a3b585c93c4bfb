#include "common/ui/hvscreen.h"

#include "common/kernel/hvstyle.h"

HVScreen::HVScreen(QWidget* parent, const char* name, Qt::WindowFlags flags) : QFrame(parent, flags)
{
    if (name)
        setObjectName(name);
    setMinimumSize(kMinimumWidth, kMinimumHeight);
}

QString HVScreen::skinName() const
{
    const HVStyle* style = HVStyle::instance();
    return style ? style->skinName() : HVStyle::kGenericSkin;
}
