#include "common/ui/hvscreen.h"

#include "common/kernel/hvstyle.h"

#include <QRandomGenerator>

#include <algorithm>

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

void HVScreen::placeWidget(QWidget* widget, int x, int y)
{
    QPoint point(x, y);
    if (widget->isWindow())
        point = mapToGlobal(QPoint(x + this->x(), y + this->y()));
    widget->move(std::max(point.x(), 0), std::max(point.y(), 0));
}

void HVScreen::centerWidget(QWidget* widget, bool jitter)
{
    // An unlimited maximum gives way to the size hint.
    const int width =
        widget->maximumWidth() != QWIDGETSIZE_MAX ? widget->maximumWidth() : widget->sizeHint().width();
    const int height =
        widget->maximumHeight() != QWIDGETSIZE_MAX ? widget->maximumHeight() : widget->sizeHint().height();
    int x = (this->width() - width) / 2;
    int y = (this->height() - height) / 2;
    if (jitter) {
        x += QRandomGenerator::global()->bounded(140) - 70;
        y += QRandomGenerator::global()->bounded(140) - 70;
    }
    placeWidget(widget, x, y);
}
