#pragma once

#include <QPointer>
#include <QWidget>

class HVCanvasContainer;
#include "common/kernel/hvcarddatasource.h"

// The magnified-card box of the card screens: one canvas with one card at
// full size, following the main window's showInMOZ. Until a real card comes
// it shows the blank card. In the main window's compact mode it is lower
// and scrolls, at a slightly smaller scale.
class HVMozPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kBlankCardID = 999998;
    static constexpr int kPlaceholderID = 999999;
    static constexpr float kCompactScale = 0.96f;

    HVMozPanel(QWidget* parent, const char* name);

    HVCanvasContainer* container() const { return mContainer; }
    // The source of the card shown; it fills the canvas, gets the blank card
    // at once and the panel takes the card's size plus its margins.
    void setDataSource(HVCardDataSource* dataSource);
    int shownElement() const { return mShownElement; }
    void setCompactHeight(int height);
    int compactHeight() const { return mCompactHeight; }
    void setArchetypePreloadOff(bool off) { mArchetypePreloadOff = off; }
    bool isArchetypePreloadOff() const { return mArchetypePreloadOff; }

public slots:
    // Reserved, negative and already shown ids are ignored.
    void showElement(int elementId);
    void handleCompactModeChange();

private:
    static bool isCompact();

    HVCanvasContainer* mContainer;
    QPointer<HVCardDataSource> mDataSource;
    int mShownElement = kBlankCardID;
    bool mArchetypePreloadOff = false;
    int mCompactHeight = 195;
};
