/*
 * Builds a framed dialog with up to four buttons and shows it modeless or runs it in an event loop
 * of its own. buildFrame makes the panel and the page, a setup call fills the page with content
 * and buttons, and each click emits the dialog's signals before its result slot runs. done stores
 * the result and hides the dialog; hiding, closing or destroying it ends the loop through
 * leaveLoop, and exec then returns. The page exists from buildFrame on, so message labels can be
 * made only after it.
 */
#include "common/ui/hvgenericdialog.h"

#include "common/all/hverror.h"
#include "common/kernel/hvchangescreenevent.h"
#include "common/kernel/hveventsink.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextflags.h"
#include "common/ui/hvmainwindow.h"
#include "common/ui/hvscreen.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvpushbutton.h"
#include "common/widgets/hvwidgetutils.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kMessageWidth = 300;
constexpr int kMessageFontSize = 11;

// The current screen's skin comes first, then the style's, then the generic one. The constructor
// asks once, so a dialog made before any screen exists starts with one of the fallbacks.
QString initialSkinName()
{
    if (sMainWindow && sMainWindow->currentScreen())
        return sMainWindow->currentScreen()->skinName();
    if (HVStyle* style = HVStyle::instance())
        return style->skinName();
    return HVStyle::kGenericSkin;
}

// A dialog of its own window is a dialog to the window system: only a dialog
// tells the window manager which window it belongs to, and the manager then
// keeps it in front of that window.
Qt::WindowFlags dialogWindowFlags(Qt::WindowFlags flags)
{
    // Only the plain window type is changed: Window with FramelessWindowHint becomes Dialog with
    // FramelessWindowHint, while an embedded widget or a popup keeps its flags.
    if ((flags & Qt::WindowType_Mask) != Qt::Window)
        return flags;
    return (flags & ~Qt::WindowFlags(Qt::WindowType_Mask)) | Qt::Dialog;
}

} // namespace

HVGenericDialog::HVGenericDialog(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, dialogWindowFlags(flags)), mSkinName(initialSkinName())
{
    if (name)
        setObjectName(name);
}

HVGenericDialog::~HVGenericDialog()
{
    // A dialog deleted while exec() is running has to end that loop, or exec() would go on waiting
    // for a dialog that is gone.
    leaveLoop();
}

void HVGenericDialog::setModal(bool modal)
{
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
}

void HVGenericDialog::setDialogTitle(const QString& title)
{
    // Kept as well as passed on, so the title may be set before or after buildFrame, which reads
    // it from here.
    mTitle = title;
    if (mContainerBG)
        mContainerBG->setPanelTitle(title);
}

void HVGenericDialog::buildFrame()
{
    // The setup calls for messages build the frame themselves, so a caller may already have done
    // it. The frame options below are read on the first call and not again on later ones.
    if (mContainerBG)
        return;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mContainerBG = new HVContainerBG(this, "containerBG", false);
    if (mSlimFrame) {
        mContainerBG->setSlimHeader(true);
        mContainerBG->setSlim(true);
    }
    if (mSmallTitle)
        mContainerBG->setSmallTitle(true);
    if (mTabsEnabled)
        mContainerBG->setTabsEnabled(true);
    mContainerBG->setPanelTitle(mTitle);
    mContainerBG->build();
    layout->addWidget(mContainerBG, 1);
    connect(mContainerBG, &HVContainerBG::closeClicked, this, &HVGenericDialog::handleCloseClick);
    mMainWidget = new QWidget(mContainerBG);
    mMainWidget->setObjectName("mainWidget");
}

HVContainerBG* HVGenericDialog::frameFor(const char* operation) const
{
    // Gives the button switches a warning and a null to skip on when the frame is not built yet,
    // where setMainWidget, addTab and setTitleText assert instead.
    if (!mContainerBG)
        qWarning("HVGenericDialog::%s(): containerBG == NULL", operation);
    return mContainerBG;
}

void HVGenericDialog::enableCloseButton()
{
    if (HVContainerBG* panel = frameFor("enableCloseButton"))
        panel->showCloseButton();
}

void HVGenericDialog::disableCloseButton()
{
    if (HVContainerBG* panel = frameFor("disableCloseButton"))
        panel->hideCloseButton();
}

void HVGenericDialog::enableHelpButton(const QString& topic)
{
    if (HVContainerBG* panel = frameFor("enableHelpButton")) {
        panel->setHelpTopic(topic);
        panel->showHelpButton();
    }
}

void HVGenericDialog::disableHelpButton()
{
    if (HVContainerBG* panel = frameFor("disableHelpButton"))
        panel->hideHelpButton();
}

void HVGenericDialog::setMainWidget(QWidget* widget)
{
    hv_assert_quoted(mContainerBG, "this->containerBG");
    // Index 0 is also the place setupDialog gives to mMainWidget.
    mContainerBG->addWidgetToStack(widget, 0);
    mContainerBG->setActiveWidgetInStack(0);
}

int HVGenericDialog::addTab(const QString& label)
{
    hv_assert_quoted(mContainerBG, "this->containerBG");
    return mContainerBG->addTab(label);
}

void HVGenericDialog::setTitleText(const QString& text)
{
    hv_assert_quoted(mContainerBG, "this->containerBG");
    mContainerBG->setTitleText(text);
}

HVLabel* HVGenericDialog::createMessageLabel(const QString& text)
{
    // The label is a child of mMainWidget, so the message setups call buildFrame before they come
    // here. The width limit together with word wrap makes long text grow downwards.
    auto* label = new HVLabel(mMainWidget, "messageLabel");
    label->setMaximumWidth(kMessageWidth);
    label->setUseTextEngine(true);
    label->setFontFace(1);
    label->setTextAlignment(kTextAlignLeft | kTextAlignTop | kTextWordBreak);
    label->setWordWrap(true);
    label->setFontSize(kMessageFontSize);
    label->setLinksEnabled(mMessageLinksEnabled);
    label->setText(text);
    connectLabelLinks(label);
    return label;
}

void HVGenericDialog::connectLabelLinks(HVLabel* label)
{
    using LinkSignal = void (HVLabel::*)(HVLabel*, const QString&, const QRect&);
    // The cast names the signal's signature, which the compiler needs to choose between overloads.
    // The handlers send the link on as the dialog's own signal, so a listener need not know the
    // label.
    connect(label, static_cast<LinkSignal>(&HVLabel::linkPressed), this, &HVGenericDialog::handleLinkPressed);
    connect(label, static_cast<LinkSignal>(&HVLabel::linkReleased), this, &HVGenericDialog::handleLinkReleased);
    connect(label, static_cast<LinkSignal>(&HVLabel::linkClicked), this, &HVGenericDialog::handleLinkClicked);
}

// Fills the page and adds one button for each label given. Two labels make a left button with
// result 1 and a right one with result 2; with three, the second becomes the middle button and the
// right one has result 3. A fourth adds result 4 and leaves the third as "rightbutton". Call it
// once per dialog, since the page takes a single layout.
void HVGenericDialog::setupDialog(QWidget* content, const QString& label1, const QString& label2,
                                  const QString& label3, const QString& label4)
{
    // A box set up without its frame gets the plain one.
    if (!mContainerBG)
        HVGenericDialog::buildFrame();
    setParchmentBackground(mMainWidget);
    if (content->parentWidget() != mMainWidget) {
        // setParent hides a widget, so its earlier state is read first and put back afterwards.
        const bool hidden = content->isHidden();
        content->setParent(mMainWidget);
        content->setHidden(hidden);
    }
    QVBoxLayout* outer = nullptr;
    QVBoxLayout* inner = pageLayouts(mMainWidget, outer);
    inner->addWidget(content, 0);
    inner->addSpacing(10);

    // An empty first label means no buttons at all, whatever the others hold. The later labels are
    // tested with isNull, so an empty but non-null one still makes a button without text.
    if (!label1.isEmpty()) {
        QWidget* buttonParent = mMainWidget;
        QBoxLayout* row = nullptr;
        HVStyle* style = HVStyle::instance();
        if (mUseButtonBar && style) {
            buttonParent = style->buildButtonBar(mMainWidget);
            outer->addWidget(buttonParent);
            // The bar's layout has to be a QBoxLayout, because the buttons are added through this
            // pointer.
            row = qobject_cast<QBoxLayout*>(buttonParent->layout());
        } else {
            row = new QHBoxLayout;
            inner->addLayout(row);
            row->addStretch(1);
        }
        const bool spaced = !(mUseButtonBar && style);
        using Handler = void (HVGenericDialog::*)();
        using StateSignal = void (HVGenericDialog::*)(int);
        auto addButton = [&](const QString& label, const char* name, Handler handler, StateSignal state,
                             Handler result) {
            // The stretch already counts as one item: the first button finds a count of 1 and gets
            // no gap, the second finds 2 and gets 10 pixels before it. The style's button bar gets
            // no gaps from here.
            if (spaced && row->count() > 1)
                row->addSpacing(10);
            auto* button = new HVPushButton(buttonParent, name);
            button->setPixmapName(kButtonPixmap);
            button->setText(label);
            row->addWidget(button, 0, Qt::AlignRight | Qt::AlignVCenter);
            // Qt runs slots in the order they were connected, so listeners hear of the click
            // before the result slot runs.
            connect(button, &QPushButton::clicked, this, handler);
            connect(button, &QPushButton::clicked, this, result);
            connect(button, &HVPushButton::clickedWithButtonState, this, state);
        };
        addButton(label1, "leftbutton", &HVGenericDialog::handleLeftButtonClick,
                  &HVGenericDialog::leftButtonClickedWithState, &HVGenericDialog::setResult1);
        if (!label2.isNull()) {
            const bool middle = !label3.isNull();
            addButton(label2, middle ? "middlebutton" : "rightbutton",
                      middle ? &HVGenericDialog::handleMiddleButtonClick : &HVGenericDialog::handleRightButton2Click,
                      middle ? &HVGenericDialog::middleButtonClickedWithState
                             : &HVGenericDialog::rightButtonClickedWithState,
                      &HVGenericDialog::setResult2);
        }
        if (!label3.isNull())
            addButton(label3, "rightbutton", &HVGenericDialog::handleRightButton3Click,
                      &HVGenericDialog::rightButtonClickedWithState, &HVGenericDialog::setResult3);
        if (!label4.isNull())
            addButton(label4, "fourthbutton", &HVGenericDialog::handleFourthButtonClick,
                      &HVGenericDialog::fourthButtonClickedWithState, &HVGenericDialog::setResult4);
    }
    mContainerBG->addWidgetToStack(mMainWidget, 0);
    mContainerBG->setActiveWidgetInStack(0);
}

void HVGenericDialog::setParchmentBackground(QWidget* page)
{
    if (HVStyle* style = HVStyle::instance()) {
        HVWidgetUtils::setBackgroundPixmap(page, style->parchmentPixmap(this));
        // Without this Qt leaves a child widget's background unpainted and the parent shows
        // through.
        page->setAutoFillBackground(true);
    }
}

QVBoxLayout* HVGenericDialog::pageLayouts(QWidget* page, QVBoxLayout*& outer)
{
    // The outer layout has no margins, so a button bar added to it reaches the page's edges; the
    // inner one keeps content 5 pixels away from them. A page can go through here once, as Qt
    // refuses a second layout on the same widget.
    outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* inner = new QVBoxLayout;
    inner->setContentsMargins(5, 5, 5, 5);
    inner->setSpacing(5);
    outer->addLayout(inner);
    return inner;
}

void HVGenericDialog::setupOk(QWidget* content, bool closeOnError)
{
    setupDialog(content, tr("OK"));
    mCloseOnErrorArmed = closeOnError;
    // Either way the OK click closes the dialog before its result slot runs. A result stored after
    // that still counts, because exec() reads mResult once the click's slots have returned.
    if (closeOnError)
        connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVGenericDialog::closeOnError);
    else
        connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &QWidget::close);
}

void HVGenericDialog::setupOkDialog(QWidget* content, bool closeOnError)
{
    setupOk(content, closeOnError);
}

void HVGenericDialog::setupOkMessage(const QString& text, bool closeOnError)
{
    buildFrame();
    setupOk(createMessageLabel(text), closeOnError);
}

void HVGenericDialog::setupOneButton(QWidget* content, const QString& label)
{
    setupDialog(content, label);
}

void HVGenericDialog::setupTwoButtons(QWidget* content, const QString& left, const QString& right)
{
    setupDialog(content, left, right);
}

void HVGenericDialog::setupThreeButtons(QWidget* content, const QString& left, const QString& middle,
                                        const QString& right)
{
    setupDialog(content, left, middle, right);
}

void HVGenericDialog::setupFourButtons(QWidget* content, const QString& first, const QString& second,
                                       const QString& third, const QString& fourth)
{
    setupDialog(content, first, second, third, fourth);
}

void HVGenericDialog::setupOneButtonMessage(const QString& text, const QString& label)
{
    buildFrame();
    setupDialog(createMessageLabel(text), label);
}

void HVGenericDialog::setupMessage(const QString& text, const QString& left, const QString& right)
{
    buildFrame();
    setupDialog(createMessageLabel(text), left, right);
}

void HVGenericDialog::setupThreeButtonMessage(const QString& text, const QString& left, const QString& middle,
                                              const QString& right)
{
    buildFrame();
    setupDialog(createMessageLabel(text), left, middle, right);
}

void HVGenericDialog::setAccelerators(const QKeySequence& left, const QKeySequence& second,
                                      const QKeySequence& third)
{
    // Buttons are found by the names setupDialog gave them, so this has to follow the setup call.
    auto button = [this](const char* name) { return findChild<HVPushButton*>(name); };
    if (HVPushButton* leftButton = button("leftbutton"))
        leftButton->setShortcut(left);
    else
        qWarning("attempting to set accelerator %s for nonexistant left button", qPrintable(left.toString()));
    // The second key goes to the middle button if there is one and otherwise to the right button.
    // With left and right only, the keys A, B, C give A to the left, B to the right and a warning
    // for C.
    QKeySequence rightKey = third;
    if (HVPushButton* middle = button("middlebutton")) {
        middle->setShortcut(second);
    } else {
        rightKey = second;
        if (!third.isEmpty())
            qWarning("attempting to set accelerator %s for nonexistant third (right) button",
                     qPrintable(third.toString()));
    }
    if (HVPushButton* right = button("rightbutton"))
        right->setShortcut(rightKey);
    else if (!second.isEmpty())
        qWarning("attempting to set accelerator %s for nonexistant second (right) button",
                 qPrintable(second.toString()));
}

int HVGenericDialog::exec()
{
    // A second exec() would overwrite the pointer to the running loop, so it is turned away with
    // -1, a value no button has.
    if (mInLoop) {
        qWarning("HVGenericDialog::exec: Recursive call detected");
        return -1;
    }
    const bool deleteOnClose = testAttribute(Qt::WA_DeleteOnClose);
    // Closing must not delete the dialog while exec() still needs its members; the deletion is
    // made up for at the end.
    setAttribute(Qt::WA_DeleteOnClose, false);
    const bool wasModal = isModal();
    setModal(true);
    // Stays 0 when the dialog is closed without done() being called, which tells callers that no
    // button was chosen.
    mResult = 0;
    show();

    QPointer<HVGenericDialog> guard(this);
    QEventLoop loop;
    mEventLoop = &loop;
    mInLoop = true;
    loop.exec(QEventLoop::DialogExec);
    // The dialog was destroyed inside the loop, so no member may be touched from here on.
    if (!guard)
        return -1;
    // A loop left by a quit of the whole application leaves it set.
    mEventLoop = nullptr;
    mInLoop = false;
    if (!wasModal)
        setModal(false);
    // Copied out before the dialog may delete itself.
    const int result = mResult;
    if (deleteOnClose)
        delete this;
    return result;
}

void HVGenericDialog::leaveLoop()
{
    // exit() only marks the loop as finished; exec() goes on after the current event's slots
    // return. Clearing the pointer lets hiding, closing and destruction each call this in turn, as
    // the later calls find no loop.
    if (mEventLoop)
        mEventLoop->exit();
    mEventLoop = nullptr;
    mInLoop = false;
}

void HVGenericDialog::closeDialog()
{
    // Left before close(), so exec() returns even if the dialog is hidden already and setVisible
    // has nothing to do.
    leaveLoop();
    close();
}

void HVGenericDialog::done(int result)
{
    mResult = result;
    // Goes through setVisible, which ends the loop of a running exec().
    hide();
    // Reached with the attribute set when exec() is not running, as exec() takes it off. hide()
    // alone does not delete, and the deletion is deferred because this may run inside a button's
    // click. Clearing the attribute keeps a second call from asking again.
    if (testAttribute(Qt::WA_DeleteOnClose)) {
        setAttribute(Qt::WA_DeleteOnClose, false);
        deleteLater();
    }
}

void HVGenericDialog::finishIfModal(int result)
{
    // A modeless dialog stays open here, and its result is left as it was.
    if (isModal())
        done(result);
}

void HVGenericDialog::closeWithID(int id)
{
    if (id == mDialogID)
        closeDialog();
}

void HVGenericDialog::closeOnError()
{
    // The dialog closes before the error action starts. Action 1 sends a change to screen 1 if
    // there is an event sink, action 2 ends the application with the fatal status, and other
    // values do no more than close.
    closeDialog();
    if (!mCloseOnErrorArmed)
        return;
    if (mErrorAction == 1 && sEventSink) {
        HVChangeScreenEvent change(1);
        QCoreApplication::sendEvent(sEventSink, &change);
    } else if (mErrorAction == 2) {
        QCoreApplication::exit(kFatalExitStatus);
    }
}

void HVGenericDialog::handleCloseClick()
{
    emit closeButtonClicked();
    emit closeButtonClicked(mDialogID);
    // Stores no result, so exec() returns 0 unless a slot of the signals above has set one.
    closeDialog();
}

void HVGenericDialog::handleLeftButtonClick()
{
    emit leftButtonClicked();
    emit leftButtonClicked(mDialogID);
    // Each click is told three ways: without arguments, with the dialog's ID for a listener
    // serving several dialogs, and with the button's number.
    emit buttonClicked(1);
}

void HVGenericDialog::handleMiddleButtonClick()
{
    emit middleButtonClicked();
    emit middleButtonClicked(mDialogID);
    emit buttonClicked(2);
}

void HVGenericDialog::handleRightButton2Click()
{
    emit rightButtonClicked();
    emit rightButtonClicked(mDialogID);
    // The right button counts as 2 here because no middle button exists; handleRightButton3Click
    // reports 3. The numbers agree with the result slots connected in setupDialog.
    emit buttonClicked(2);
}

void HVGenericDialog::handleRightButton3Click()
{
    emit rightButtonClicked();
    emit rightButtonClicked(mDialogID);
    emit buttonClicked(3);
}

void HVGenericDialog::handleFourthButtonClick()
{
    emit fourthButtonClicked();
    emit fourthButtonClicked(mDialogID);
    emit buttonClicked(4);
}

void HVGenericDialog::handleLinkPressed(HVLabel* label, const QString& link, const QRect& area)
{
    emit linkPressed(label, link, area);
}

void HVGenericDialog::handleLinkReleased(HVLabel* label, const QString& link, const QRect& area)
{
    emit linkReleased(label, link, area);
}

void HVGenericDialog::handleLinkClicked(HVLabel* label, const QString& link, const QRect& area)
{
    emit linkClicked(label, link, area);
}

// show() and hide() both come through here, which makes it the place to end exec()'s loop. An
// embedded dialog is sized to its hint by hand, since Qt does that on first show for windows only.
void HVGenericDialog::setVisible(bool visible)
{
    if (visible) {
        if (!isWindow())
            resize(sizeHint());
        else
            belongToMainWindow();
        QWidget::setVisible(true);
        return;
    }
    if (isHidden())
        return;
    QWidget::setVisible(false);
    leaveLoop();
}

void HVGenericDialog::belongToMainWindow()
{
    // With a parent widget Qt ties the windows together itself. The main window's handle must
    // exist, as it becomes the transient parent below.
    if (parentWidget() || !sMainWindow || !sMainWindow->windowHandle())
        return;
    // The window belongs to the main window before the window system sees
    // it, which reads that when the window is first shown.
    create();
    windowHandle()->setTransientParent(sMainWindow->windowHandle());
}

QSize HVGenericDialog::dragArea() const
{
    if (sMainWindow && sMainWindow->currentScreen())
        return sMainWindow->currentScreen()->size();
    // mouseMoveEvent asks for the area only when the dialog is not a window, so there is a parent
    // to measure.
    return parentWidget()->size();
}

void HVGenericDialog::mousePressEvent(QMouseEvent* event)
{
    if (!isWindow())
        raise();
    const QPoint position = event->position().toPoint();
    // Dragging starts only in the strip at the top that is as high as the frame's margin. The
    // offset is the grabbed point inside the dialog, which stays under the pointer during the
    // move.
    if (mDraggable && position.y() < frameMargin()) {
        mDragging = true;
        mDragOffset = position;
    }
}

void HVGenericDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDragging)
        return;
    if (isWindow()) {
        move(event->globalPosition().toPoint() - mDragOffset);
        return;
    }
    // For a dialog at (100, 50) grabbed at (10, 5), a pointer now at (30, 5) inside it gives (20,
    // 0), which is (120, 50) in the parent.
    const QPoint wanted = mapToParent(event->position().toPoint() - mDragOffset);
    const QSize area = dragArea();
    // Keeps the dialog inside the area: 300 wide in 800 allows x from 0 to 500. If the dialog is
    // larger, the inner max makes the upper limit 0, since std::clamp requires that it not lie
    // below the lower one.
    move(std::clamp(wanted.x(), 0, std::max(0, area.width() - width())),
         std::clamp(wanted.y(), 0, std::max(0, area.height() - height())));
}

void HVGenericDialog::mouseReleaseEvent(QMouseEvent* event)
{
    mDragging = false;
    mDragOffset = QPoint(0, 0);
}

void HVGenericDialog::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt can send a resize before buildFrame has run.
    if (!mContainerBG)
        return;
    mContainerBG->updateFrameRects();
    // A widget's mask does not scale with it, so it is set anew after every resize, once the
    // frame's rectangles are up to date.
    setMask(mContainerBG->trimMask("mask_trim"));
}

#include "moc_hvgenericdialog.cpp"
