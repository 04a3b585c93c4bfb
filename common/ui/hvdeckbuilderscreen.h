#pragma once

#include "common/ui/hvscreen.h"

class HVCanvasContainer;
class HVContainerBG;
class HVTableContainer;
class QBoxLayout;

// The deck builder: a collection panel and a deck panel, each with a table
// and a canvas container, an optional third pane, the deck-changed flags and
// the name of the deck file open.
class HVDeckBuilderScreen : public HVScreen
{
    Q_OBJECT

public:
    HVDeckBuilderScreen(QWidget* parent, const char* name);

    HVContainerBG* collectionPanel() const { return mCollectionPanel; }
    HVContainerBG* deckPanel() const { return mDeckPanel; }
    HVCanvasContainer* collectionCanvas() const { return mCollectionCanvas; }
    HVTableContainer* collectionTable() const { return mCollectionTable; }
    HVCanvasContainer* deckCanvas() const { return mDeckCanvas; }
    HVTableContainer* deckTable() const { return mDeckTable; }
    // The third pane of the splitter, null without one, and its holder.
    QWidget* thirdPane() const { return mThirdPane; }
    QWidget* thirdPaneHolder() const { return mThirdPaneHolder; }
    void setThirdPane(QWidget* pane, QWidget* holder);

    bool isDeckChanged() const { return mDeckChanged; }
    void setDeckChanged(bool changed) { mDeckChanged = changed; }
    bool isSecondFlagSet() const { return mSecondFlag; }
    void setSecondFlag(bool flag) { mSecondFlag = flag; }
    const QString& deckFileName() const { return mDeckFileName; }
    void setDeckFileName(const QString& name) { mDeckFileName = name; }
    // The screen's widgets take the layout.
    void setScreenLayout(QBoxLayout* layout);

private:
    HVContainerBG* mCollectionPanel;
    HVContainerBG* mDeckPanel;
    HVCanvasContainer* mCollectionCanvas;
    HVTableContainer* mCollectionTable;
    HVCanvasContainer* mDeckCanvas;
    HVTableContainer* mDeckTable;
    QWidget* mThirdPane = nullptr;
    QWidget* mThirdPaneHolder = nullptr;
    bool mDeckChanged = false;
    bool mSecondFlag = false;
    QString mDeckFileName;
};
