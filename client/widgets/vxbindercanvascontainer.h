#pragma once

#include "common/widgets/hvbindercanvascontainer.h"

#include <vector>

class HVButtonSprite;

// The game's ring binder of a card collection: cards of 125 x 227 on a
// black canvas as large as the binder picture, a "Packs" button and one
// button per card set along the bottom, and the page arrows in the bottom
// corners.
class VXBinderCanvasContainer : public HVBinderCanvasContainer
{
    Q_OBJECT

public:
    // Buttons and arrows stand this far above the bottom edge.
    static constexpr int kButtonRowOffset = 38;
    static constexpr int kNextArrowOffset = 65;
    static constexpr int kButtonDepth = -990;

    VXBinderCanvasContainer(QWidget* parent, const QString& name);
    ~VXBinderCanvasContainer() override;

    void buildCanvas() override;
    QSize getCardSize() override;
    void setBinderBackground() override;
    // Tab 0 "Packs", tabs 2 and on the pictures of sets 1 and on; none for
    // tab 1.
    void createSetButtons() override;
    QSize minimumCanvasSize() override;

    const std::vector<HVButtonSprite*>& setButtons() const { return mSetButtons; }
    HVButtonSprite* previousArrow() const { return mPreviousArrow; }
    HVButtonSprite* nextArrow() const { return mNextArrow; }

public slots:
    void updateBinderSetButtons() override;
    void setupBinderArrowButtons() override;

private:
    void deleteSetButtons();

    std::vector<HVButtonSprite*> mSetButtons;
    HVButtonSprite* mPreviousArrow = nullptr;
    HVButtonSprite* mNextArrow = nullptr;
};
