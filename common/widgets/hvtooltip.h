#pragma once

#include "common/widgets/hvtooltipgroup.h"

#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

class QWidget;

// The tool tips of the client, all shown by the one tip manager: texts
// registered for rectangles of widgets, shown after the pointer rests on
// them. An object of a subclass carries a widget's tips itself: it is asked
// (maybeTip) when the pointer rests on the widget and then registers the tip
// of that spot, which is shown at once and forgotten once hidden.
class HVToolTip
{
public:
    // Registers the whole widget as answered by this object.
    explicit HVToolTip(QWidget* parent, HVToolTipGroup* group = nullptr);
    virtual ~HVToolTip();
    HVToolTip(const HVToolTip&) = delete;
    HVToolTip& operator=(const HVToolTip&) = delete;

    // The pointer rests at the point of the widget.
    virtual void maybeTip(const QPoint& point) = 0;

    QWidget* parentWidget() const { return mParent; }
    HVToolTipGroup* group() const { return mGroup; }

    // A tip for the rectangle of the widget, with the object's group, shown
    // at once when the pointer rests in it and forgotten once hidden. A
    // geometry places the label; the alternative is used when the geometry
    // would leave the screen on the right.
    void tip(const QRect& rect, const QString& text);
    void tip(const QRect& rect, const QString& text, const QString& groupText);
    void tip(const QRect& rect, const QString& text, const QRect& geometry);
    void tip(const QRect& rect, const QString& text, const QRect& geometry, const QRect& alternativeGeometry);
    void tip(const QRect& rect, const QString& text, const QString& groupText, const QRect& geometry);
    void tip(const QRect& rect, const QString& text, const QString& groupText, const QRect& geometry,
             const QRect& alternativeGeometry);
    // Forgets every tip of the widget.
    void clear();

    // The rectangle that stands for the whole widget.
    static QRect wholeWidget();
    static void add(QWidget* widget, const QString& text);
    static void add(QWidget* widget, const QString& text, HVToolTipGroup* group, const QString& groupText);
    static void add(QWidget* widget, const QRect& rect, const QString& text);
    static void add(QWidget* widget, const QRect& rect, const QString& text, HVToolTipGroup* group,
                    const QString& groupText);
    // A tip for the whole widget placed at the geometry.
    static void addWithGeometry(const QRect& geometry, QWidget* widget, const QString& text);
    static void remove(QWidget* widget);
    static void remove(QWidget* widget, const QRect& rect);
    // The text of the widget's first tip over the point, or a null string.
    static QString textFor(QWidget* widget, const QPoint& point);
    // A tip that stays until hide(): registered for the rectangle and shown
    // at once when the pointer rests in it.
    static void showNow(QWidget* widget, const QRect& rect, const QString& text, const QRect& geometry,
                        const QRect& alternativeGeometry);
    // Hides the tip shown; the next one waits the whole delay.
    static void hide();
    static void setGloballyEnabled(bool enabled);
    static bool isGloballyEnabled();
    static void setWakeUpDelay(int milliseconds);

    // The font and palette of the tip labels (class "HVTipLabel").
    static QFont font();
    static void setFont(const QFont& font);
    static QPalette palette();
    static void setPalette(const QPalette& palette);

private:
    void registerTip(const QRect& rect, const QString& text, const QString& groupText, const QRect& geometry,
                     const QRect& alternativeGeometry);

    QPointer<QWidget> mParent;
    QPointer<HVToolTipGroup> mGroup;
};
