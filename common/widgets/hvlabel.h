#pragma once

#include "common/kernel/hvlinkarea.h"

#include <QColor>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

#include <memory>

class HVLabelToolTip;
class QPaintDevice;
class QPainter;
class QTextDocument;

// The skinned label of the client. It keeps its own copy of its text (Qt's
// label text is never set) and draws it with Qt's plain or rich text (a line
// feed breaks the line) or with the text engine, shows a pixmap tiled over
// it, at its top-left corner or centred, and reports presses, releases,
// clicks, double clicks (a second click within 250 ms) and clicks on the
// link areas of engine text. Mouse events that reach it are marked ignored,
// so its parent sees them too. It renders its whole look into a pixmap and
// continues its parent's background picture behind itself.
class HVLabel : public QLabel
{
    Q_OBJECT

public:
    static constexpr int kDoubleClickMilliseconds = 250;

    HVLabel(QWidget* parent, const char* name, Qt::WindowFlags flags = {});
    ~HVLabel() override;

    // The markup as given.
    QString text() const { return mText; }

    // The engine's alignment in our flag numbers, point size, font id and
    // colour; each setter repaints.
    void setTextAlignment(int flags);
    int textAlignment() const { return mTextAlignment; }
    void setFontSize(int pointSize);
    int fontSize() const { return mFontSize; }
    void setFontFace(int fontId);
    int fontFace() const { return mFontFace; }
    void setTextColor(const QColor& colour);
    QColor textColor() const { return mTextColor; }

    // The pixmap covers the whole label.
    void setScaledPixmap(bool scaled) { mScaledPixmap = scaled; }
    // Only this part of the pixmap is drawn.
    void setPixmapSourceRect(const QRect& rect);
    void setId(int id) { mId = id; }
    int id() const { return mId; }
    void setUseTextEngine(bool use) { mUseTextEngine = use; }
    bool useTextEngine() const { return mUseTextEngine; }
    void setMouseEnabled(bool enabled) { mMouseEnabled = enabled; }
    bool mouseEnabled() const { return mMouseEnabled; }
    bool isDown() const { return mDown; }
    void setDown(bool down) { mDown = down; }
    // Links of engine text are tracked, with the pointing hand over them and
    // a tool tip on the label.
    void setLinksEnabled(bool enabled);
    bool linksEnabled() const { return mLinksEnabled; }
    HVLabelToolTip* linkToolTip() const { return mToolTip.get(); }
    const QList<HVLinkArea>& linkAreas() const { return mLinkAreas; }

    // The id for a point: the label's inside the label, else -1.
    virtual int idAt(const QPoint& point) const;
    // The size the label needs at the width.
    virtual QSize layoutText(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

public slots:
    // A changed text is laid out again and repainted; the same text does
    // nothing.
    virtual void setText(const QString& text);
    // Repaints now and once more after this pass of the event loop.
    virtual void handleResize();

signals:
    void pressed();
    void released();
    void clicked();
    void clickedWithButtonID(int id);
    void clickedWithButtonState(int state);
    void clickedWithButtonIDAndState(int id, int state);
    void doubleClickedWithButtonID(int id);
    void doubleClickedWithButtonState(int state);
    void doubleClickedWithButtonIDAndState(int id, int state);
    void resized();
    void linkPressed(HVLabel* label, const QString& link, const QRect& area);
    void linkReleased(HVLabel* label, const QString& link, const QRect& area);
    void linkClicked(HVLabel* label, const QString& link, const QRect& area);
    void linkPressed(const QString& link, const QRect& area);
    void linkReleased(const QString& link, const QRect& area);
    void linkClicked(const QString& link, const QRect& area);
    void linkClicked(const QString& link);

protected:
    // Own background picture, else the parent's continued, else the
    // background colour.
    virtual void drawBackground(QPainter& painter);
    // The pixmap, then the text in the colour.
    virtual void drawContents(QPainter& painter);
    virtual void drawText(QPainter& painter, const QColor& colour);
    // The engine text over the rendered pixmap.
    virtual void drawEngineText(QPaintDevice* device);
    // The whole look: background, frame, contents, then the engine text.
    QPixmap renderLook();

    bool hasRichText() const { return mRichText != nullptr; }
    // Link areas of a picture drawn by someone else.
    void setLinkAreas(const QList<HVLinkArea>& areas) { mLinkAreas = areas; }
    // The engine text drawn into the device over the rectangles.
    void drawTextWithEngine(QPaintDevice* device, const QRect& target, const QColor& colour);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    // The first link area that holds the point, or null.
    const HVLinkArea* linkAt(const QPoint& point) const;
    void setOverLink(bool over);
    void buildRichText();
    QRect plainTextBounds(int width, int hextra) const;

    bool mScaledPixmap = false;
    QString mText;
    std::unique_ptr<QTextDocument> mRichText;
    int mId = 0;
    int mTextAlignment = 0x41;
    int mFontSize = 12;
    int mFontFace = 1;
    QColor mTextColor = Qt::black;
    bool mLeftPressed = false;
    bool mRightPressed = false;
    bool mDown = false;
    int mDoubleClickTimer = 0;
    bool mUsePixmapSourceRect = false;
    QRect mPixmapSourceRect;
    bool mUseTextEngine = false;
    bool mMouseEnabled = true;
    bool mLinksEnabled = false;
    bool mOverLink = false;
    QList<HVLinkArea> mLinkAreas;
    std::unique_ptr<HVLabelToolTip> mToolTip;
};
