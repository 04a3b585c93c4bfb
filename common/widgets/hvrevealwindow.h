#pragma once

#include "common/ui/hvgenericdialog.h"

#include <QPointer>

#include <vector>

class HVBaseGameScreen;
class HVCardDataSource;
class HVGameCanvasContainer;

// The cards the rules reveal during a game, in one column of a narrow
// window. The game screen keys its windows by reveal id.
class HVRevealWindow : public HVGenericDialog
{
    Q_OBJECT

public:
    HVRevealWindow(QWidget* parent, const char* name);
    // Leaves its game screen and deletes a data source it owns.
    ~HVRevealWindow() override;

    // The frame with the canvas as its page.
    void buildFrame() override;
    // The title shows; closable shows the close button.
    void setRevealInfo(int revealId, const QString& title, bool closable, bool replyRequested, const QString& text);
    // The screen is also the canvas's, once there is one.
    void setGameScreen(HVBaseGameScreen* screen);
    void clearGameScreen() { mGameScreen = nullptr; }
    HVBaseGameScreen* gameScreen() const { return mGameScreen; }
    // The window's canvas shows the source's cards; an owned one goes with
    // the window or the next source. The source it holds given again is kept:
    // freeing the former source first would free the one it then shows.
    void setDataSource(HVCardDataSource* source, bool owns);
    HVCardDataSource* dataSource() const { return mDataSource; }
    int revealID() const { return mRevealID; }
    void setReplyRequested(bool requested) { mReplyRequested = requested; }
    bool replyRequested() const { return mReplyRequested; }
    const QString& revealTitle() const { return mRevealTitle; }
    bool isClosable() const { return mClosable; }
    const QString& revealText() const { return mText; }
    // Adds the elements at top level, then updates them once.
    void addCardList(const std::vector<int>& elementIds);
    HVGameCanvasContainer* canvas() const { return mCanvas; }

private:
    void releaseDataSource();
    // Gives the source to the canvas, which fills itself from it.
    void showDataSource();

    int mRevealID = 0;
    QString mRevealTitle;
    bool mClosable = false;
    bool mReplyRequested = false;
    QString mText;
    HVBaseGameScreen* mGameScreen = nullptr;
    HVGameCanvasContainer* mCanvas = nullptr;
    QPointer<HVCardDataSource> mDataSource;
    bool mOwnsDataSource = false;
};
