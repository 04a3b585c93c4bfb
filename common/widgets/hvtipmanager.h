#pragma once

#include "common/widgets/hvtooltipgroup.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

#include <memory>
#include <unordered_map>
#include <vector>

class HVTipLabel;
class HVToolTip;
class QMouseEvent;
class QWidget;

// The one manager of the client's tool tips, a child of the application made
// on first use ("toolTipManager"). It watches every event through one
// application event filter: a pointer resting on a tipped area shows its tip
// after the wake-up delay (700 ms), or after 1 ms while a tip hid less than
// 2 s ago; moving off the area, input and focus changes hide it (input not
// while the tip is sticky). It consumes no event.
class HVTipManager : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWakeUpDelay = 700;
    static constexpr int kFallAsleepDelay = 2000;
    static constexpr int kRemoveDelay = 100;

    // One registered tip: an area of a widget and its texts.
    struct Tip {
        QWidget* widget = nullptr;
        QRect rect;
        QString text;
        QString groupText;
        QPointer<HVToolTipGroup> group;
        // Answers for the area instead of a text.
        HVToolTip* tip = nullptr;
        // Forgotten once hidden.
        bool autoDelete = false;
        QRect geometry{-1, -1, -1, -1};
        QRect alternativeGeometry{-1, -1, -1, -1};
    };

    static HVTipManager* instance();
    // The manager when one was made, else null.
    static HVTipManager* existing();
    ~HVTipManager() override;

    void add(const Tip& tip);
    // Removes the widget's tip of the rectangle; the shown one only with
    // hideNow, else it goes once hidden.
    void remove(QWidget* widget, const QRect& rect, bool hideNow = false);
    // Forgets the tips an object answers for.
    void removeTipObject(const HVToolTip* tip);
    void removeAll(QWidget* widget);
    QString textFor(QWidget* widget, const QPoint& point) const;
    // The tips of the widget, first first.
    std::vector<const Tip*> tipsOf(QWidget* widget) const;

    void setSticky(bool sticky) { mSticky = sticky; }
    void setWakeUpDelay(int milliseconds) { mWakeUpDelay = milliseconds; }
    int wakeUpDelay() const { return mWakeUpDelay; }
    // The widget under the pointer becomes this one.
    void setWidget(QWidget* widget) { mWidget = widget; }
    void hideTipAndSleep();
    // The label when one was made.
    HVTipLabel* label() const { return mLabel; }
    bool isLabelShown() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    void showTip();
    void hideTip();
    void labelDestroyed();
    void clientWidgetDestroyed(QObject* widget);
    // Nothing to do: tips are not animated.
    void allowAnimation() {}

private:
    HVTipManager();

    using TipList = std::vector<std::unique_ptr<Tip>>;
    // The widget with tips that the event is for: the receiver or its nearest
    // ancestor within its window.
    QWidget* tippedWidget(QObject* receiver) const;
    void handleMouseMove(QWidget* widget, const QMouseEvent* event);
    // The widget's tips, or null.
    const TipList* listOf(QWidget* widget) const;
    void erase(const Tip* tip);
    void forgetIfEmpty(QWidget* widget);
    // Places the label for the tip by the pointer or at its geometry.
    void placeLabel(const Tip& tip);
    bool containsPointer(const Tip& tip, const QPoint& globalPosition) const;

    QTimer mWakeUp;
    int mWakeUpDelay = kWakeUpDelay;
    QTimer mFallAsleep;
    std::unordered_map<QWidget*, TipList> mTips;
    HVTipLabel* mLabel = nullptr;
    QPoint mPos;
    QPointer<QWidget> mWidget;
    const Tip* mCurrentTip = nullptr;
    const Tip* mPreviousTip = nullptr;
    bool mIsApplicationFilter = false;
    bool mSticky = false;
    QTimer* mRemoveTimer;

    static HVTipManager* sInstance;
};
