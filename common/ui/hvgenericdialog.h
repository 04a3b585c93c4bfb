#pragma once

#include <QKeySequence>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class HVContainerBG;
class HVLabel;
class QEventLoop;
class QVBoxLayout;

// The base of the client's dialogs: a frameless widget that draws its own
// skinned frame (a titled panel with help and close buttons), moves when its
// top band is dragged, lays out a content widget above up to four skinned
// buttons and runs its own modal loop, whose result tells which button was
// pressed: 1 to 4, 0 when it was closed without one, -1 when the loop could
// not run or the dialog was destroyed while it ran.
class HVGenericDialog : public QWidget
{
    Q_OBJECT

public:
    // The height of the top band in which a press moves the dialog.
    static constexpr int kFrameMargin = 48;
    // Every button of the set-ups wears these skin pictures.
    static constexpr const char* kButtonPixmap = "button_lg";
    // The status with which the application quits from an error box: 1, not
    // 0, since a quit after a fatal error must not report success to the
    // system that started the client.
    static constexpr int kFatalExitStatus = 1;

    HVGenericDialog(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~HVGenericDialog() override;

    const QString& dialogTitle() const { return mTitle; }

    // The options are read when the frame (slim, small title, tabs) or the
    // buttons (button bar) are built, the message-label links when a message
    // label is made: set them first.
    void setDraggable(bool draggable) { mDraggable = draggable; }
    bool isDraggable() const { return mDraggable; }
    void setSlimFrame(bool slim) { mSlimFrame = slim; }
    bool isSlimFrame() const { return mSlimFrame; }
    void setUseButtonBar(bool use) { mUseButtonBar = use; }
    bool useButtonBar() const { return mUseButtonBar; }
    void setTabsEnabled(bool enabled) { mTabsEnabled = enabled; }
    bool tabsEnabled() const { return mTabsEnabled; }
    void setSmallTitle(bool small) { mSmallTitle = small; }
    bool isSmallTitle() const { return mSmallTitle; }
    void setMessageLinksEnabled(bool enabled) { mMessageLinksEnabled = enabled; }
    // Qt's application modality, which the result slots ask for.
    void setModal(bool modal);

    HVContainerBG* containerBG() const { return mContainerBG; }
    QWidget* mainWidget() const { return mMainWidget; }
    // The widget becomes the panel's first page and is raised. Needs the
    // frame, as do addTab and setTitleText.
    void setMainWidget(QWidget* widget);
    int addTab(const QString& label);

    // 1 returns to the first screen, 2 quits; anything else only closes.
    void setErrorAction(int action) { mErrorAction = action; }
    int errorAction() const { return mErrorAction; }
    // Sent by the click signals with an int; compared by closeWithID.
    void setDialogID(int id) { mDialogID = id; }
    int dialogID() const { return mDialogID; }

    // The panel's close and help buttons; without a frame each warns and
    // does nothing.
    void enableCloseButton();
    void disableCloseButton();
    void enableHelpButton(const QString& topic);
    void disableHelpButton();

    // Shows the dialog modally and returns its result.
    int exec();
    // Leaves the loop if it runs, then closes.
    void closeDialog();
    // Hides with the result; a dialog deleted on close is deleted later.
    void done(int result);

    // A word-wrapped label of engine markup on the main widget, whose links
    // the dialog passes on; the caller escapes text from outside.
    HVLabel* createMessageLabel(const QString& text);
    void connectLabelLinks(HVLabel* label);
    // The keys of the left, the middle (or, with two buttons, the right) and
    // the right button; a key for a missing button is warned about.
    void setAccelerators(const QKeySequence& left, const QKeySequence& second, const QKeySequence& third);

    // The set-ups, each ending in setupDialog. The OK ones close the dialog
    // with their button, through closeOnError when the flag is set.
    void setupOkDialog(QWidget* content, bool closeOnError = false);
    void setupOkMessage(const QString& text, bool closeOnError = false);
    void setupOneButton(QWidget* content, const QString& label);
    void setupTwoButtons(QWidget* content, const QString& left, const QString& right);
    void setupThreeButtons(QWidget* content, const QString& left, const QString& middle, const QString& right);
    void setupFourButtons(QWidget* content, const QString& first, const QString& second, const QString& third,
                          const QString& fourth);
    void setupOneButtonMessage(const QString& text, const QString& label);
    void setupMessage(const QString& text, const QString& left, const QString& right);
    void setupThreeButtonMessage(const QString& text, const QString& left, const QString& middle,
                                 const QString& right);

    // Stored, and shown as the panel's big title once the frame exists.
    virtual void setDialogTitle(const QString& title);
    // The panel and the main widget; once. Concrete dialogs call it first
    // and then fill their content.
    virtual void buildFrame();
    virtual int frameMargin() const { return kFrameMargin; }
    // The skin of the current screen when the dialog was made, else the
    // style's.
    virtual QString skinName() const { return mSkinName; }
    // The content above the buttons: none when the first label is empty,
    // else the first and one for each further label that is not null.
    virtual void setupDialog(QWidget* content, const QString& label1, const QString& label2 = QString(),
                             const QString& label3 = QString(), const QString& label4 = QString());

    // Shows a dialog inside another widget at its size hint.
    void setVisible(bool visible) override;

public slots:
    void setTitleText(const QString& text);
    void closeWithID(int id);
    // Closes; an armed box then runs its error action.
    void closeOnError();
    // With the dialog modal, done with 1 to 4; otherwise nothing.
    void setResult1() { finishIfModal(1); }
    void setResult2() { finishIfModal(2); }
    void setResult3() { finishIfModal(3); }
    void setResult4() { finishIfModal(4); }
    virtual void handleCloseClick();
    virtual void handleLeftButtonClick();
    virtual void handleMiddleButtonClick();
    virtual void handleRightButton2Click();
    virtual void handleRightButton3Click();
    virtual void handleFourthButtonClick();
    void handleLinkPressed(HVLabel* label, const QString& link, const QRect& area);
    void handleLinkReleased(HVLabel* label, const QString& link, const QRect& area);
    void handleLinkClicked(HVLabel* label, const QString& link, const QRect& area);

signals:
    void leftButtonClicked();
    void middleButtonClicked();
    void rightButtonClicked();
    void closeButtonClicked();
    void fourthButtonClicked();
    void leftButtonClicked(int dialogId);
    void middleButtonClicked(int dialogId);
    void rightButtonClicked(int dialogId);
    void closeButtonClicked(int dialogId);
    void fourthButtonClicked(int dialogId);
    void leftButtonClickedWithState(int state);
    void middleButtonClickedWithState(int state);
    void rightButtonClickedWithState(int state);
    void fourthButtonClickedWithState(int state);
    // 1 for the left button, 2 for the second, 3 for the third, 4 for the
    // fourth.
    void buttonClicked(int button);
    void linkPressed(HVLabel* label, const QString& link, const QRect& area);
    void linkReleased(HVLabel* label, const QString& link, const QRect& area);
    void linkClicked(HVLabel* label, const QString& link, const QRect& area);

protected:
    void setSkinName(const QString& skinName) { mSkinName = skinName; }
    // The style's parchment for this dialog behind the page.
    void setParchmentBackground(QWidget* page);
    // A vertical layout on the page without margins, holding the returned
    // one, whose margins and spacing are 5.
    static QVBoxLayout* pageLayouts(QWidget* page, QVBoxLayout*& outer);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The OK set-ups' one button and its wiring.
    void setupOk(QWidget* content, bool closeOnError);
    void finishIfModal(int result);
    void leaveLoop();
    // A window without a parent widget belongs to the main window.
    void belongToMainWindow();
    // Null with a warning naming the operation when there is no frame.
    HVContainerBG* frameFor(const char* operation) const;
    // The area an embedded dialog may be dragged in.
    QSize dragArea() const;

    HVContainerBG* mContainerBG = nullptr;
    QWidget* mMainWidget = nullptr;
    bool mCloseOnErrorArmed = false;
    int mErrorAction = 0;
    int mDialogID = 0;
    bool mDragging = false;
    QPoint mDragOffset;
    int mResult = 0;
    bool mInLoop = false;
    QEventLoop* mEventLoop = nullptr;
    QString mSkinName;
    QString mTitle;
    bool mDraggable = true;
    bool mSlimFrame = false;
    bool mUseButtonBar = false;
    bool mTabsEnabled = false;
    bool mMessageLinksEnabled = false;
    bool mSmallTitle = false;
};
