#pragma once

#include <QBitmap>
#include <QFrame>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>

class HVLabel;
class HVPushButton;
class HVTabBar;
class QBoxLayout;
class QStackedWidget;
class QTabBar;

// The titled background panel of dialogs and screens: a title row (title,
// help and close buttons), an optional graphical/table view toggle with a
// sub-title, an optional tab bar and a content frame whose widget stack
// holds the pages. The style lays the named children out and draws the
// plate; the panel renders its background once per size into a picture
// its children share. The help button opens a page of the online manual,
// whose address is built from a process-wide prefix and suffix set once at
// start-up, or the help page bundled with the data when no prefix is set.
class HVContainerBG : public QFrame
{
    Q_OBJECT

public:
    // Page ids of the view toggle.
    static constexpr int kGraphicalPage = 0;
    static constexpr int kTablePage = 1;

    explicit HVContainerBG(QWidget* parent = nullptr, const QString& name = QString(), bool viewToggle = false);

    // Makes the children the options ask for and has the style lay them out;
    // once, after the options are set.
    virtual void build();

    // What the style's title bar is built for: no title row, a view toggle,
    // a tab bar.
    bool isSlim() const { return mSlim; }
    void setSlim(bool slim) { mSlim = slim; }
    bool isSlimHeader() const { return mSlimHeader; }
    void setSlimHeader(bool slim) { mSlimHeader = slim; }
    bool hasViewToggle() const { return mViewToggle; }
    void setViewToggle(bool toggle) { mViewToggle = toggle; }
    bool hasTabs() const { return mTabsEnabled; }
    void setTabsEnabled(bool enabled);
    bool tabsRequested() const { return mTabsRequested; }
    bool tabsShown() const { return mTabsShown; }
    void setNarrowTabs(bool narrow) { mNarrowTabs = narrow; }
    bool narrowTabs() const { return mNarrowTabs; }
    void setSmallTitle(bool small) { mSmallTitle = small; }
    bool isSmallTitle() const { return mSmallTitle; }
    void setPanelTitleSize(int pointSize) { mPanelTitleSize = pointSize; }
    int panelTitleSize() const { return mPanelTitleSize; }
    // The style hands back a second layout in the title row, for the
    // owner's own widgets there (a row of buttons).
    void setWantsExtraLayout(bool wants) { mWantsExtraLayout = wants; }
    bool wantsExtraLayout() const { return mWantsExtraLayout; }
    // That layout once built; null without one or when the style has none.
    QBoxLayout* extraLayout() const { return mExtraLayout; }

    // The tab bar under the title, made on the first call; null before.
    QTabBar* tabBar() const;
    QTabBar* createTabBar();
    const QString& titleText() const { return mTitleText; }

    // The big title the style draws; a tabbed panel also gets a tab of that
    // text at each call.
    void setPanelTitle(const QString& title);
    const QString& panelTitle() const { return mPanelTitle; }
    void setSubTitleText(const QString& text);

    void showCloseButton();
    void hideCloseButton();
    void showHelpButton();
    void hideHelpButton();
    void setHelpTopic(const QString& topic) { mHelpTopic = topic; }
    const QString& helpTopic() const { return mHelpTopic; }
    // The manual's address of the topic, or the bundled help page's when no
    // online manual is set; empty without a topic.
    QString helpAddress() const;

    int addTab(const QString& label);
    void setTabText(int index, const QString& text);
    int currentTab() const;

    void addWidgetToStack(QWidget* page, int id);
    QWidget* visibleWidgetInStack() const;
    // Puts the widget into the content frame first (top) or last (bottom).
    void insertWidget(QWidget* widget, bool first);
    // A widget above everything else; the header band starts below it.
    void setTopWidget(QWidget* widget);
    QWidget* topWidget() const { return mTopWidget; }

    // The inner rectangle: the panel less the trims.
    QRect innerRect() const { return mInnerRect; }
    void updateFrameRects();
    const QPixmap& background() const { return mBackground; }
    // The window mask of a frameless dialog for the skin's mask picture
    // ("mask_trim"): the style's mask of the panel, which with the
    // platform's style covers all of it; null without a style.
    QBitmap trimMask(const QString& maskName) const;

    static void setHelpURLPrefix(const char* prefix);
    static void setHelpURLSuffix(const char* suffix);
    static const QString& helpURLPrefix();
    static const QString& helpURLSuffix();

public slots:
    void setTitleText(const QString& text);
    void setCurrentTab(int index);
    void setActiveWidgetInStack(int id);
    void toggleWidgetPressed();
    void toggleWidgetPressed(int id);
    // Called before a page is raised: a container page is rebuilt.
    void aboutToShow(QWidget* page);
    void handleHelpClicked();
    void handleResize();
    void emitCloseClicked() { emit closeClicked(); }

signals:
    void tabSelected(int index);
    void closeClicked();
    void helpClicked();
    void resized();
    void toggled(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void renderBackground();
    // The child takes its background from the panel's picture.
    void share(QWidget* child);
    HVLabel* makeLabel(const char* name, int pointSize, int alignment);
    HVPushButton* makeButton(const char* name, const char* pixmapName, int height);
    void raisePage(QWidget* page);

    bool mViewToggle;
    bool mSlimHeader = false;
    bool mSlim = false;
    bool mTabsEnabled = true;
    bool mNarrowTabs = false;
    bool mBackgroundDirty = true;
    bool mSmallTitle = false;
    bool mWantsExtraLayout = false;
    bool mTabsRequested = false;
    bool mTabsShown = false;
    HVTabBar* mTabBar = nullptr;
    HVLabel* mTitleLabel = nullptr;
    HVPushButton* mCloseButton = nullptr;
    HVPushButton* mHelpButton = nullptr;
    HVPushButton* mToggleButton = nullptr;
    HVLabel* mToggleLabel = nullptr;
    QWidget* mFrameContent = nullptr;
    QStackedWidget* mWidgetStack = nullptr;
    QMap<int, QWidget*> mPages;
    // Left, top, right, bottom.
    int mTrims[4] = {0, 0, -1, -1};
    QRect mInnerRect;
    QPixmap mBackground;
    QString mHelpTopic;
    QList<QPointer<QWidget>> mSharers;
    HVLabel* mSubTitleLabel = nullptr;
    QPointer<QWidget> mTopWidget;
    QBoxLayout* mMainLayout = nullptr;
    QBoxLayout* mExtraLayout = nullptr;
    QString mPanelTitle;
    int mPanelTitleSize = 16;
    QString mTitleText;
};
