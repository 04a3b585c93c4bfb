#pragma once

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QTimer>

class QPaintDevice;
class QPainter;

// The button of the whole client: a face of skin pictures by state (the base
// name with no suffix, "_over", "_down", "_disabled"; a missing one shows no
// face), a label drawn by the text engine or by Qt, the left and the right
// mouse button, the click sound, and clicks reported with the button's id
// and the mouse-button state. Space and Return do not click it.
class HVPushButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kFirstRepeatMilliseconds = 300;
    static constexpr int kRepeatMilliseconds = 100;

    HVPushButton(QWidget* parent, const char* name);

    // Loads the faces of the base name from the widget's skin.
    virtual void setPixmapName(const char* name);
    // An unskinned picture drawn over the face while shown.
    virtual void setIconName(const char* name);

    QString text() const { return mText; }
    // A changed label repaints.
    virtual void setText(const QString& text);

    const QPixmap& facePixmap() const { return mPixmap; }
    void setDownPixmap(const QPixmap& pixmap) { mDownPixmap = pixmap; }
    void setOverPixmap(const QPixmap& pixmap) { mOverPixmap = pixmap; }
    void setPadding(const QSize& padding) { mPadding = padding; }
    void setPixmapOffset(const QPoint& offset) { mPixmapOffset = offset; }
    QPoint pixmapOffset() const { return mPixmapOffset; }
    void setTextOffset(const QPoint& offset) { mTextOffset = offset; }
    // The label's alignment in our flag numbers.
    int textAlignment() const { return mTextAlignment; }
    void setTextAlignment(int flags) { mTextAlignment = flags; }
    int fontSize() const { return mFontSize; }
    void setFontSize(int pointSize) { mFontSize = pointSize; }
    // The engine's label is written over the face, smaller than the font
    // size where it would be wider than the face or the button: at the font
    // size it would be cut off at the face's edge. Its rectangle and the
    // point size it is written at.
    virtual QRect labelRect() const;
    int labelPointSize() const;
    int fontFace() const { return mFontFace; }
    void setFontFace(int fontId) { mFontFace = fontId; }
    QColor textColor() const { return mTextColor; }
    void setTextColor(const QColor& colour) { mTextColor = colour; }
    QColor disabledTextColor() const { return mDisabledTextColor; }
    void setDisabledTextColor(const QColor& colour) { mDisabledTextColor = colour; }
    int id() const { return mId; }
    void setId(int id) { mId = id; }
    bool useTextEngine() const { return mUseTextEngine; }
    void setUseTextEngine(bool use) { mUseTextEngine = use; }
    bool mouseEnabled() const { return mMouseEnabled; }
    void setMouseEnabled(bool enabled) { mMouseEnabled = enabled; }
    bool clickSound() const { return mClickSound; }
    void setClickSound(bool sound) { mClickSound = sound; }
    bool noBackgroundFill() const { return mNoBackgroundFill; }
    void setNoBackgroundFill(bool noFill) { mNoBackgroundFill = noFill; }
    bool iconShown() const { return mIconShown; }
    void showIcon();
    void hideIcon();

    // The face's size and the padding; (0, 0) without a face.
    QSize sizeHint() const override;

    // The background behind the face: the button's own picture, else its
    // parent's continued, else the parent's colour unless it is black.
    void drawBackground(QPainter& painter);

public slots:
    void toggleOn() { setOn(true); }
    void toggleOff() { setOn(false); }
    void autoRepeatTimeout();

signals:
    void clickedWithButtonID(int id);
    void clickedWithButtonState(int state);
    void clickedWithButtonIDAndState(int state, int id);
    void mouseEntered();
    void mouseLeft();
    void mouseEnteredWithButtonID(int id);
    void mouseLeftWithButtonID(int id);
    // A toggle button's new state (Qt::Unchecked or Qt::Checked), after
    // toggled, whenever it changes.
    void stateChanged(int state);

protected:
    // Background, face, icon and the Qt-drawn label.
    virtual void drawButton(QPainter& painter);
    virtual void drawLabelText(QPainter& painter);
    virtual void drawEngineText(QPaintDevice* device);
    // The face for the state, or null.
    const QPixmap& currentFace() const;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The button repeats with its own timer, never with Qt's.
    void timerEvent(QTimerEvent* event) override {}

private:
    void playClickSound();
    static bool isClickKey(int key);
    // Flips a toggle button unless it is an exclusive one that is on.
    void toggleStep();
    // Switches a toggle button, emitting toggled and stateChanged when its
    // state changes.
    void setOn(bool on);

    QString mPixmapName;
    QPixmap mPixmap;
    QPixmap mDownPixmap;
    QPixmap mOverPixmap;
    QPixmap mDisabledPixmap;
    QPixmap mIconPixmap;
    QString mText;
    QSize mPadding{0, 0};
    QPoint mPixmapOffset{0, 0};
    QPoint mTextOffset{0, 0};
    int mTextAlignment = 0x44;
    int mFontSize = 12;
    int mFontFace = 2;
    QColor mTextColor = Qt::black;
    QColor mDisabledTextColor = Qt::darkGray;
    int mId = 0;
    bool mIconShown = false;
    bool mMouseEnabled = true;
    bool mUseTextEngine = true;
    bool mClickSound = true;
    bool mNoBackgroundFill = false;
    bool mLeftPressed = false;
    bool mRightPressed = false;
    QTimer mAutoRepeatTimer;
};
