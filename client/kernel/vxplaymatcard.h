#pragma once

#include "client/kernel/vxplaymatbase.h"
#include "common/include/hvipolkeyarray.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QSize>

class HVPixmapSprite;

// One card of the match shown big over a board for a moment: it grows from
// a start scale to full size beside its anchor, staying inside the view,
// stands for its display time and then goes; a click on it removes it at
// once. While it is shown the delivery of display actions is held; its
// going releases the hold. It owns its sprite.
class VXPlaymatCard : public VXPlaymatBase
{
    Q_OBJECT

public:
    static constexpr QSize kSmallSize{120, 179};
    static constexpr QSize kBigSize{240, 385};
    static constexpr int kBlocked = 1;
    static constexpr int kNegated = 2;
    // The card size modes of the small and the big card.
    static constexpr int kSmallMode = 1;
    static constexpr int kBigMode = 2;
    static constexpr int kAnchorGap = 40;
    static constexpr int kZ = 1500;

    VXPlaymatCard(QObject* parent, const char* name);
    ~VXPlaymatCard() override;

    void setStatus(int status) { mStatus = status; }
    void setDisplayTime(int milliseconds) { mDisplayTime = milliseconds; }
    int getDisplayTime() const { return mDisplayTime; }
    void setSmall(bool small) { mSmall = small; }
    bool isAnimating() const { return mAnimating; }
    void startDisplay(float seconds, float startScale, float endScale, const QPoint& anchor);
    HVPixmapSprite* getCardSprite() const { return mCardSprite; }
    const QImage& getCardImage() const { return mCardImage; }
    // Where a card of the size stands beside the anchor in the view.
    static QRect placeBeside(const QPoint& anchor, const QSize& cardSize, const QSize& size, const QRect& visible);

    virtual void handleDone(bool now);
    virtual void handleLeftMouseButtonClicked(const QPoint& globalPoint);
    virtual bool createCardSprite();
    virtual void startAnimationTimer();

public slots:
    void advance() override;
    void handleDone() { handleDone(false); }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // The card's face at its full size, as the card factory draws it.
    QImage drawFace() const;
    void drawStatus(QImage& image) const;
    QRect visibleArea() const;

    bool mAnimating = false;
    int mDisplayTime = 0;
    int mTimerID = 0;
    QSize mCardSize{0, 0};
    bool mSmall = false;
    int mStatus = 0;
    HVPixmapSprite* mCardSprite = nullptr;
    HVIPolKeyArray<float> mScaleKeys;
    float mEndScale = 1.0f;
    QImage mCardImage;
    QPoint mAnchor;
    QElapsedTimer mClock;
};
