#pragma once

#include "common/widgets/hvlabel.h"

#include <QPointer>
#include <QString>

// The floating label of a tool tip: engine text in sections split at
// "<hr>", with skinned dividers between them, on the skinned "tt" frame of
// the widget it serves.
class HVTipLabel : public HVLabel
{
    Q_OBJECT

public:
    static constexpr int kMaximumWidth = 260;

    HVTipLabel(QWidget* parent, const QString& text);

    // Takes the served widget's skin and its "tt_fill" background.
    void setupForWidget(QWidget* widget);
    const QString& skinName() const { return mSkinName; }
    // Resizes the label to what its text needs at the width.
    void setWidth(int width);

    QSize layoutText(int width) const override;

public slots:
    // "<br>\n" breaks the line once.
    void setText(const QString& text) override;

protected:
    void drawBackground(QPainter& painter) override;
    void drawEngineText(QPaintDevice* device) override;

private:
    QStringList sections() const;

    QString mSkinName;
    QPointer<QWidget> mServed;
};
