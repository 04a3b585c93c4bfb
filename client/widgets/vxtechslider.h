#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class HVPushButton;

// A two-ended range over the tech values 0 to 9 of one tech, with an on/off
// switch: on, a card's cost in the tech must lie in the range; off, the card
// must need none of it. Painted from skin pieces into a cached picture;
// every change is reported by valueChanged().
class VXTechSlider : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 9;

    VXTechSlider(QWidget* parent, const char* name, Qt::WindowFlags flags = {});

    void setTech(const QString& name, int tech);
    int getTech() const { return mTech; }
    int getMinimum() const { return mMinimum; }
    int getMaximum() const { return mMaximum; }
    bool isOn() const { return mOn; }

    // Clamped into the range's invariant; no signal.
    void setMinimum(int value);
    void setMaximum(int value);
    void stepMinimumDown() { setMinimum(mMinimum - 1); }
    void stepMinimumUp() { setMinimum(mMinimum + 1); }
    void stepMaximumDown() { setMaximum(mMaximum - 1); }
    void stepMaximumUp() { setMaximum(mMaximum + 1); }
    void reset();

    // Switches the slider on or off; the widget stays enabled.
    void setEnabled(bool on);

    QSize sizeHint() const override;

public slots:
    void handleToggleStateChanged(int state);

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void render();
    void drawBackground(QPainter& painter);
    void invalidate();
    int lowCentre() const;
    int rangeWidth() const;
    // Whether the track has been laid out with whole-pixel steps. Before the
    // first render, or on a slider too narrow for them, the step is 0 and a
    // drag would divide by it: presses and drags are then ignored.
    bool hasTrack() const { return mStep >= 1; }
    void dragTo(int x);
    void clickAt(int x);

    HVPushButton* mSwitch = nullptr;
    QPixmap mCache;
    QString mTechName;
    int mTech = 0;
    int mMinimum = kLowest;
    int mMaximum = kHighest;
    bool mOn = true;
    bool mDirty = true;
    int mTrackStart = 0;
    int mTrackEnd = 0;
    int mCavityWidth = 0;
    int mStep = 0;
    int mDragMode = 0;
    // A left press was accepted in the track: a release without one (a
    // press ignored without a track, or outside it) changes nothing.
    bool mPressed = false;
};
