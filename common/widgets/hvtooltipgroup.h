#pragma once

#include <QObject>
#include <QString>

// Tips that share a status line: the group shows a longer text for the tip
// under the pointer (showTip) and takes it away 100 ms after the tip hid
// (removeTip). A delaying group shows its text only together with the tip.
class HVToolTipGroup : public QObject
{
    Q_OBJECT

public:
    HVToolTipGroup(QObject* parent, const char* name);

    bool delay() const { return mDelay; }
    bool enabled() const { return mEnabled; }

public slots:
    void setDelay(bool delay) { mDelay = delay; }
    void setEnabled(bool enabled) { mEnabled = enabled; }

signals:
    void showTip(const QString& text);
    void removeTip();

private:
    bool mDelay = true;
    bool mEnabled = true;
};
