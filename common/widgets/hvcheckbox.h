#pragma once

#include <QCheckBox>
#include <QString>

// The skinned check box of the dialogs: its indicator is drawn by the style
// from skin pieces, over its parent's background picture; every toggle is
// also reported with the box's text.
class HVCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    HVCheckBox(QWidget* parent, const char* name);

signals:
    void toggled(const QString& text, bool on);

private slots:
    void emitToggleWithString(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
};
