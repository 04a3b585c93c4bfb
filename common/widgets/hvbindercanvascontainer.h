#pragma once

#include "common/widgets/hvcanvascontainer.h"

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class HVPixmapSprite;
class QGraphicsItem;
class QPainter;

// The canvas of a ring binder: a two-page spread with a centre binding or a
// single page bound on the left, drawn behind the cards. It works out the
// card area inside the page and the card scale at which the binder source's
// rows and columns of cards fit it. Set buttons and page arrows are hooks
// for a subclass; the binder source pushes the set shown and whether a page
// lies before and after the one shown.
class HVBinderCanvasContainer : public HVCanvasContainer
{
    Q_OBJECT

public:
    HVBinderCanvasContainer(QWidget* parent, const QString& name);
    ~HVBinderCanvasContainer() override;

    // Makes the page sprite, the set buttons and the arrows; once, after
    // construction.
    void initBinder();

    void buildCanvas() override;

    void setPageInsets(const QRect& insets) { mPageInsets = insets; }
    QRect cardArea() const { return mCardArea; }
    int isTwoPage() const { return mTwoPage; }
    void setTwoPage(int twoPage) { mTwoPage = twoPage; }
    int pageGap() const { return mPageGap; }
    void setPageGap(int gap) { mPageGap = gap; }
    double cardScale() const { return mCardScale; }
    void setBinderName(const QString& name) { mBinderName = name; }
    int numSetButtons() const { return mSetButtonCount; }
    void setNumSetButtons(int count) { mSetButtonCount = count; }
    HVPixmapSprite* pageSprite() const { return mPageSprite; }

    void setPrevArrowShown(bool shown);
    void setNextArrowShown(bool shown);
    bool isPrevArrowShown() const { return mPrevArrowShown; }
    bool isNextArrowShown() const { return mNextArrowShown; }
    int currentSet() const { return mCurrentSet; }
    // A change refreshes the set buttons after this pass of the event loop.
    void setCurrentSet(int set);

    // The unscaled size of one binder cell.
    virtual QSize getCardSize();
    virtual void setBinderBackground();
    virtual void createPageSprite();
    // Draws the binder into the page sprite and places the card area.
    virtual void drawBinder();
    virtual void createSetButtons() {}
    virtual QSize minimumCanvasSize();

public slots:
    virtual void updateBinderSetButtons() {}
    virtual void setupBinderArrowButtons() {}
    // Picks the card scale for the widget's size, once per distinct size.
    void handleResize() override;
    void updateScale() override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Subclasses make the arrows in setupBinderArrowButtons.
    void setArrowItems(QGraphicsItem* previous, QGraphicsItem* next);

private:
    // The pictures of one binding, in drawing order.
    struct BinderPictures {
        QPixmap fill, lower, upper, bindBottom, bindTop, ring, spacer;
    };
    BinderPictures loadPictures() const;
    // A picture's left edge: centred on the centre, or 0 for a negative one.
    static int pictureLeft(const QPixmap& picture, int centre);
    // The rings and spacers of the binding from its top to its bottom picture.
    static void drawBindingColumn(QPainter& painter, const BinderPictures& pictures, int centre, int height);

    HVPixmapSprite* mPageSprite = nullptr;
    QGraphicsItem* mPrevArrow = nullptr;
    QGraphicsItem* mNextArrow = nullptr;
    QString mBinderName;
    QRect mPageInsets;
    QRect mCardArea;
    QSize mLastSize{-1, -1};
    bool mPrevArrowShown = false;
    bool mNextArrowShown = false;
    int mTwoPage = 0;
    int mPageGap = 0;
    double mCardScale = 1.0;
    int mCurrentSet = 0;
    int mSetButtonCount = 6;
};
