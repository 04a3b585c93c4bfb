#pragma once

#include <QEvent>
#include <QPointer>
#include <QWidget>

// Watches a widget while one of its event handlers emits signals. Qt passes
// an event its handler leaves ignored on to the widget's parent, which it
// reads from the widget itself; when a receiver of a signal deleted the
// widget, the guard accepts the event as it goes out of scope, so that Qt
// stops there. It reads as false once the widget is gone.
class HVEventGuard
{
public:
    HVEventGuard(QWidget* widget, QEvent* event) : mWidget(widget), mEvent(event) {}
    ~HVEventGuard()
    {
        if (!mWidget)
            mEvent->accept();
    }
    HVEventGuard(const HVEventGuard&) = delete;
    HVEventGuard& operator=(const HVEventGuard&) = delete;

    explicit operator bool() const { return !mWidget.isNull(); }

private:
    QPointer<QWidget> mWidget;
    QEvent* mEvent;
};
