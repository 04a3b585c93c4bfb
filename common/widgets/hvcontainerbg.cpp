/*
 * Paints one background picture for the whole panel and hands it to the panel and to each child
 * registered with share(), so that their backgrounds join without seams. build() creates the
 * children according to options that must be set before it; a child that was not made stays a null
 * pointer, which the show, hide and text methods test before use. Page changes by id run through
 * raisePage(), which rebuilds a container page before the stack shows it. The help prefix and
 * suffix are shared by all panels, while the topic belongs to one.
 */
#include "common/widgets/hvcontainerbg.h"

#include "common/kernel/hvlaunchservice.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextflags.h"
#include "common/widgets/hvcontainer.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvtabbar.h"
#include "common/widgets/hvtooltip.h"
#include "common/widgets/hvwidgetutils.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStackedWidget>

namespace {

// A static inside the function is constructed on the first call, so the prefix can be set at any
// point of start-up, and the returned reference lets the setter assign to it.
QString& storedPrefix()
{
    static QString prefix;
    return prefix;
}

QString& storedSuffix()
{
    static QString suffix;
    return suffix;
}

// Looks the text up under the class's own translation context, so these strings sit beside those
// of the class.
QString panelTr(const char* text)
{
    return QCoreApplication::translate("HVContainerBG", text);
}

constexpr int kLeftCentred = kTextAlignLeft | kTextAlignVCenter;

} // namespace

HVContainerBG::HVContainerBG(QWidget* parent, const QString& name, bool viewToggle)
    : QFrame(parent), mViewToggle(viewToggle)
{
    // The name is set before the style polishes the panel, so the style already sees it.
    setObjectName(name);
    // Qt erases the panel with its background picture before each paint.
    setAutoFillBackground(true);
    if (HVStyle* style = HVStyle::instance())
        style->polishContainerBG(this);
}

void HVContainerBG::setHelpURLPrefix(const char* prefix)
{
    storedPrefix() = QString::fromUtf8(prefix);
}

void HVContainerBG::setHelpURLSuffix(const char* suffix)
{
    storedSuffix() = QString::fromUtf8(suffix);
}

const QString& HVContainerBG::helpURLPrefix()
{
    return storedPrefix();
}

const QString& HVContainerBG::helpURLSuffix()
{
    return storedSuffix();
}

// mTabsEnabled starts true and the other two flags start false, so a panel that never calls this
// still gets a tab bar from build() while tabsRequested() answers false.
void HVContainerBG::setTabsEnabled(bool enabled)
{
    mTabsEnabled = enabled;
    mTabsRequested = enabled;
    HVStyle* style = HVStyle::instance();
    // A style that does not allow container tabs leaves mTabsShown at its former value, whatever
    // was asked for.
    if (style && style->allowContainerTabs())
        mTabsShown = enabled;
}

// The panel is the label's parent and so owns it; sharing it here gives it the background at once
// if a picture already exists.
HVLabel* HVContainerBG::makeLabel(const char* name, int pointSize, int alignment)
{
    auto* label = new HVLabel(this, name);
    label->setUseTextEngine(true);
    label->setFontSize(pointSize);
    label->setTextAlignment(alignment);
    label->setTextColor(Qt::white);
    share(label);
    return label;
}

HVPushButton* HVContainerBG::makeButton(const char* name, const char* pixmapName, int height)
{
    auto* button = new HVPushButton(this, name);
    button->setPixmapName(pixmapName);
    button->setFixedHeight(height);
    share(button);
    return button;
}

void HVContainerBG::build()
{
    // A slim panel makes none of these children, so the title, help and close methods have nothing
    // to show on it.
    if (!mSlim) {
        mTitleLabel = makeLabel("titleLabel", 11, kLeftCentred | kTextWordBreak);
        mTitleLabel->setAlignment(hvQtAlignment(kLeftCentred));
        mTitleLabel->setWordWrap(true);
        mTitleLabel->setMouseEnabled(false);
        mTitleLabel->hide();
        mHelpButton = makeButton("helpbutton", "helpbutton", 14);
        mHelpButton->hide();
        connect(mHelpButton, &QPushButton::clicked, this, &HVContainerBG::handleHelpClicked);
        // The tip is chosen once, here, so the help prefix has to be set before build() for the
        // tip to match what the button opens.
        HVToolTip::add(mHelpButton, helpURLPrefix().isEmpty()
                                        ? panelTr("This will open the help page that came with the game in "
                                                  "your web browser.")
                                        : panelTr("This will open a link to our online help system in your web "
                                                  "browser."));
        mCloseButton = makeButton("closebutton", "closebutton", 14);
        mCloseButton->hide();
        connect(mCloseButton, &QPushButton::clicked, this, &HVContainerBG::emitCloseClicked);
    }
    if (mViewToggle) {
        mToggleButton = makeButton("toggleButton", "toggleviewbutton_up", 15);
        QPixmap down;
        if (HVPaintUtils::getPixmap("toggleviewbutton_down", 1, down, this))
            mToggleButton->setDownPixmap(down);
        // The overload without an argument is named explicitly, so the button's checked flag is
        // dropped and cannot be taken for a page id.
        connect(mToggleButton, &QPushButton::clicked, this, qOverload<>(&HVContainerBG::toggleWidgetPressed));
        mToggleLabel = makeLabel("toggleTextLabel", 11, kLeftCentred);
        mToggleLabel->setFixedHeight(15);
        mToggleLabel->setText(panelTr("Graphical View"));
        connect(mToggleLabel, &HVLabel::clicked, this, qOverload<>(&HVContainerBG::toggleWidgetPressed));
    }
    mSubTitleLabel = makeLabel("subTitleLabel", 9, kLeftCentred | kTextWordBreak);
    mSubTitleLabel->setMouseEnabled(false);
    mSubTitleLabel->hide();
    if (mTabsEnabled)
        createTabBar();
    mFrameContent = new QWidget(this);
    mFrameContent->setObjectName("containerBGFrameContent");
    share(mFrameContent);
    mWidgetStack = new QStackedWidget(mFrameContent);
    mWidgetStack->setObjectName("containerBGWidgetStack");
    share(mWidgetStack);
    // This comes after the children are made because the style lays out what exists by then.
    // Without a style mMainLayout stays null, and setTopWidget() then leaves the widget out of any
    // layout.
    if (HVStyle* style = HVStyle::instance())
        mMainLayout = style->buildTitleBar(this, mWantsExtraLayout ? &mExtraLayout : nullptr);
    QPixmap upperLeft;
    QPixmap lowerRight;
    HVPaintUtils::getPixmap("trim_ul", 1, upperLeft, this);
    HVPaintUtils::getPixmap("trim_lr", 1, lowerRight, this);
    // A picture that is still null measures 0 by 0 and so trims nothing. The right and bottom
    // values are negative because updateFrameRects() adds them to the edges.
    mTrims[0] = upperLeft.width();
    mTrims[1] = upperLeft.height();
    mTrims[2] = -lowerRight.width();
    mTrims[3] = -lowerRight.height();
    updateFrameRects();
}

QTabBar* HVContainerBG::tabBar() const
{
    return mTabBar;
}

QTabBar* HVContainerBG::createTabBar()
{
    // A second call returns the existing bar, so callers need not know whether build() already
    // made it.
    if (mTabBar)
        return mTabBar;
    mTabBar = new HVTabBar(this, "containerBGTabBar");
    mTabBar->setNarrowTabs(mNarrowTabs);
    mTabBar->setFixedHeight(23);
    share(mTabBar);
    // A title set earlier becomes the first tab. It is added before the signal is connected, so
    // tabSelected() is not emitted for it.
    if (!mPanelTitle.isEmpty())
        mTabBar->addTab(mPanelTitle);
    connect(mTabBar, &QTabBar::currentChanged, this, &HVContainerBG::tabSelected);
    return mTabBar;
}

// The list holds weak pointers, so a shared child may be deleted at any time. A child registered
// before the first rendering gets its picture from renderBackground().
void HVContainerBG::share(QWidget* child)
{
    mSharers.append(child);
    if (!mBackground.isNull())
        HVWidgetUtils::setBackgroundPixmap(child, mBackground);
}

void HVContainerBG::setPanelTitle(const QString& title)
{
    mPanelTitle = title;
    if (mTabBar)
        mTabBar->addTab(title);
    // The style paints the title into the picture, so the picture itself must be rendered again; a
    // repaint alone would show the old title.
    mBackgroundDirty = true;
    update();
}

void HVContainerBG::setTitleText(const QString& text)
{
    // The text is kept for titleText() even when there is no label; the label takes only text
    // passed after build() has made it.
    mTitleText = text;
    if (!mTitleLabel)
        return;
    mTitleLabel->setText(text);
    mTitleLabel->show();
}

void HVContainerBG::setSubTitleText(const QString& text)
{
    if (!mSubTitleLabel)
        return;
    mSubTitleLabel->setText(text);
    mSubTitleLabel->show();
}

void HVContainerBG::showCloseButton()
{
    if (mCloseButton)
        mCloseButton->show();
}

void HVContainerBG::hideCloseButton()
{
    if (mCloseButton)
        mCloseButton->hide();
}

void HVContainerBG::showHelpButton()
{
    if (mHelpButton)
        mHelpButton->show();
}

void HVContainerBG::hideHelpButton()
{
    if (mHelpButton)
        mHelpButton->hide();
}

// Without an online manual (no prefix set) every topic goes to the help page
// bundled with the data: an address made of the topic alone opens nothing.
QString HVContainerBG::helpAddress() const
{
    if (mHelpTopic.isEmpty())
        return QString();
    if (helpURLPrefix().isEmpty())
        return HVLaunchService::helpPageAddress();
    // The parts are joined without separators: "manual/", "creategame." and "html" give
    // "manual/creategame.html".
    return helpURLPrefix() + mHelpTopic + helpURLSuffix();
}

void HVContainerBG::handleHelpClicked()
{
    if (!mHelpTopic.isEmpty())
        HVLaunchService::instance()->openURL(helpAddress(), this);
}

int HVContainerBG::addTab(const QString& label)
{
    return mTabBar ? mTabBar->addTab(label) : -1;
}

void HVContainerBG::setTabText(int index, const QString& text)
{
    if (mTabBar)
        mTabBar->setTabText(index, text);
}

int HVContainerBG::currentTab() const
{
    return mTabBar ? mTabBar->currentIndex() : -1;
}

// With a tab bar the signal comes from the bar, when its current index changes. Without one it is
// emitted directly at every call, so owners can switch pages the same way in both cases.
void HVContainerBG::setCurrentTab(int index)
{
    if (mTabBar)
        mTabBar->setCurrentIndex(index);
    else
        emit tabSelected(index);
}

void HVContainerBG::addWidgetToStack(QWidget* page, int id)
{
    if (!mWidgetStack)
        return;
    // Reusing an id makes it lead to the newer page; the earlier one remains in the stack.
    mPages[id] = page;
    mWidgetStack->addWidget(page);
}

void HVContainerBG::raisePage(QWidget* page)
{
    if (!page || !mWidgetStack)
        return;
    // The rebuild comes before the raise, so the user does not see the page's former contents.
    aboutToShow(page);
    mWidgetStack->setCurrentWidget(page);
}

void HVContainerBG::setActiveWidgetInStack(int id)
{
    // An unknown id gives a null page, which raisePage() ignores, so the page shown stays.
    raisePage(mPages.value(id));
}

QWidget* HVContainerBG::visibleWidgetInStack() const
{
    return mWidgetStack ? mWidgetStack->currentWidget() : nullptr;
}

void HVContainerBG::insertWidget(QWidget* widget, bool first)
{
    // The content frame needs a box layout by now; without one the widget is left untouched with
    // its former parent.
    auto* box = mFrameContent ? qobject_cast<QBoxLayout*>(mFrameContent->layout()) : nullptr;
    if (!box)
        return;
    // Reparenting hides the widget without marking it hidden, so it shows
    // with the panel, or at once when the panel is already on screen.
    widget->setParent(mFrameContent);
    widget->move(0, 0);
    if (first)
        box->insertWidget(0, widget, 0, Qt::AlignTop);
    else
        box->addWidget(widget, 0, Qt::AlignBottom);
}

void HVContainerBG::setTopWidget(QWidget* widget)
{
    mTopWidget = widget;
    if (mMainLayout)
        mMainLayout->insertWidget(0, widget);
    widget->show();
    // The header band moves with the top widget, so the next paint has to render the picture
    // again.
    mBackgroundDirty = true;
}

void HVContainerBG::toggleWidgetPressed()
{
    QWidget* visible = visibleWidgetInStack();
    // Any page other than the graphical one, or none at all, leads to the graphical page. The null
    // test keeps a missing page from comparing equal to an empty stack.
    toggleWidgetPressed(visible && visible == mPages.value(kGraphicalPage) ? kTablePage : kGraphicalPage);
}

void HVContainerBG::toggleWidgetPressed(int id)
{
    // Remembered before the switch, because afterwards the stack only knows the new page.
    QWidget* previous = visibleWidgetInStack();
    setActiveWidgetInStack(id);
    if (mToggleLabel) {
        mToggleLabel->setText(id != kGraphicalPage ? panelTr("Table View") : panelTr("Graphical View"));
        // Repainted at once, so the new caption appears before the old page is cleared.
        mToggleLabel->repaint();
    }
    // The page left is cleared, never the page shown: toggling to the page
    // already shown (or to an id without a page) would otherwise empty the
    // view the user sees.
    if (auto* container = qobject_cast<HVContainer*>(previous); container && previous != visibleWidgetInStack())
        container->clearContents();
    emit toggled(id);
}

void HVContainerBG::aboutToShow(QWidget* page)
{
    if (auto* container = qobject_cast<HVContainer*>(page))
        container->rebuild();
}

// With trims of 10, 8, -6 and -4, a panel of 200 by 100 has an inner rectangle at (10, 8) that
// measures 184 by 88.
void HVContainerBG::updateFrameRects()
{
    mInnerRect = rect().adjusted(mTrims[0], mTrims[1], mTrims[2], mTrims[3]);
}

QBitmap HVContainerBG::trimMask(const QString&) const
{
    HVStyle* style = HVStyle::instance();
    return style ? style->containerMask(this) : QBitmap();
}

void HVContainerBG::renderBackground()
{
    // Nothing can be painted on an empty pixmap. The dirty flag stays as it was, so a pending
    // rendering is not lost.
    if (width() <= 0 || height() <= 0)
        return;
    mBackground = QPixmap(size());
    // A new pixmap has undefined contents, so it is filled before anything is drawn on it.
    mBackground.fill(palette().color(backgroundRole()));
    {
        // The block ends the painter before the picture is handed out, since a pixmap must not be
        // shared while it is being painted on. The parent's background goes first, then the
        // header, then the style's hook on top.
        QPainter painter(&mBackground);
        HVWidgetUtils::tileParentBackground(painter, this, rect());
        if (HVStyle* style = HVStyle::instance()) {
            style->drawContainerHeader(painter, this);
            style->containerHook(painter, this);
        }
    }
    HVWidgetUtils::setBackgroundPixmap(this, mBackground);
    for (const QPointer<QWidget>& sharer : mSharers)
        if (sharer)
            HVWidgetUtils::setBackgroundPixmap(sharer, mBackground);
    mBackgroundDirty = false;
}

void HVContainerBG::handleResize()
{
    renderBackground();
    update();
}

void HVContainerBG::paintEvent(QPaintEvent* event)
{
    // A fresh picture was not there for the erase.
    const bool fresh = mBackgroundDirty;
    if (fresh)
        renderBackground();
    // Inside the inner rectangle the erase has already done the work. With an inner rectangle at
    // (10, 8) of 184 by 88, exposing (20, 20) to (60, 60) draws nothing, while exposing the corner
    // at (0, 0) draws the picture.
    if (fresh || !mInnerRect.contains(event->rect()))
        QPainter(this).drawPixmap(0, 0, mBackground);
}

void HVContainerBG::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    // The inner rectangle is updated before rendering, so the style can rely on it, and resized()
    // goes out last, when both the rectangle and the picture fit the new size.
    updateFrameRects();
    renderBackground();
    emit resized();
}

#include "moc_hvcontainerbg.cpp"
