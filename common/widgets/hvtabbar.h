#pragma once

#include <QList>
#include <QRect>
#include <QTabBar>

// The tab bar of the titled panels: every tab one fixed width (120 pixels,
// or 60 when narrow) and the style's tab height, packed against the bar's
// right edge, with labels drawn by the text engine. The bar lays its tabs
// out, paints and hit-tests them itself.
class HVTabBar : public QTabBar
{
    Q_OBJECT

public:
    HVTabBar(QWidget* parent, const char* name);

    void setNarrowTabs(bool narrow);
    void setFontSize(int pointSize) { mFontSize = pointSize; }
    void setFontFace(int fontId) { mFontFace = fontId; }
    int fontSize() const { return mFontSize; }
    int fontFace() const { return mFontFace; }
    bool useTextEngine() const { return mUseTextEngine; }

    // Places the tabs from the last to the first against the right edge.
    virtual void layoutTabs();
    // The rectangle of the tab as laid out.
    QRect tabRectangle(int index) const;
    // The tab's label as the engine writes it: its text and the rectangle
    // it is centred in.
    QString labelText(int index) const;
    QRect labelRect(int index) const;

protected:
    QSize tabSizeHint(int index) const override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The label of the tab, only when Qt draws the labels.
    virtual void paintLabel(QPainter& painter, int index, const QRect& rect);

private:
    int tabWidth() const;
    int tabHeight() const;
    void paintTab(QPainter& painter, int index, bool selected);
    void paintTornEdge(QPainter& painter);

    bool mNarrowTabs = false;
    bool mUseTextEngine = true;
    int mFontSize = 12;
    int mFontFace = 2;
    QList<QRect> mTabRects;
};
