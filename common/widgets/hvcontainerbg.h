#pragma once

#include <QFrame>
#include <QString>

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

    static void setHelpURLPrefix(const char* prefix);
    static void setHelpURLSuffix(const char* suffix);
    static const QString& helpURLPrefix();
    static const QString& helpURLSuffix();

private:
    bool mViewToggle = false;
    bool mSlim = false;
    bool mTabsEnabled = true;
};
