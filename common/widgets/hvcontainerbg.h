#pragma once

#include <QFrame>
#include <QString>

class QTabBar;

// The titled background panel of the skinned widgets. Its help button opens a
// page of the online manual, whose address is built from a process-wide prefix
// and suffix set once at start-up.
class HVContainerBG : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;

    // What the style's title bar is built for: no title row, a view toggle,
    // a tab bar.
    bool isSlim() const { return mSlim; }
    void setSlim(bool slim) { mSlim = slim; }
    bool hasViewToggle() const { return mViewToggle; }
    void setViewToggle(bool toggle) { mViewToggle = toggle; }
    bool hasTabs() const { return mTabsEnabled; }
    void setTabsEnabled(bool enabled) { mTabsEnabled = enabled; }

    // The tab bar under the title, made on the first call; null before.
    QTabBar* tabBar() const { return mTabBar; }
    QTabBar* createTabBar();
    const QString& titleText() const { return mTitleText; }

    static void setHelpURLPrefix(const char* prefix);
    static void setHelpURLSuffix(const char* suffix);
    static const QString& helpURLPrefix();
    static const QString& helpURLSuffix();

public slots:
    void setTitleText(const QString& text);

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTabBar* mTabBar = nullptr;
    QString mTitleText;
    bool mViewToggle = false;
    bool mSlim = false;
    bool mTabsEnabled = true;
};
