#pragma once

#include "common/widgets/hvpixmapsprite.h"

#include <QList>
#include <QString>

#include <array>

class HVButtonSprite;

// The box below a card on a binder page: how many copies the player owns,
// wants and can trade (or needs), with minus and plus buttons for the owned
// and the wanted count. On the other trader's side of a trade it tells what
// they have against what the player has and wants. The buttons report
// through the container's button signals with the element index and their
// ids 1 to 4; the screen decides what a click changes.
class HVBinderInfoBoxSprite : public HVPixmapSprite
{
public:
    static constexpr int kRtti = 1007;
    enum ButtonID { kOwnedMinus = 1, kOwnedPlus = 2, kWantMinus = 3, kWantPlus = 4 };

    // One line of the box.
    struct Row {
        QString label;
        int value = 0;
        bool operator==(const Row& other) const = default;
    };

    HVBinderInfoBoxSprite(HVCanvasContainer* container, HVDataSource* dataSource, int elementID);
    ~HVBinderInfoBoxSprite() override;

    int rtti() const override { return kRtti; }
    void render() override;
    void updateScale() override;
    // The buttons follow the box.
    void afterPlace() override;

    void setOwnedButtonsHidden(bool hidden);
    bool ownedButtonsHidden() const { return mOwnedButtonsHidden; }
    void setButtonsVisible(bool visible);
    bool buttonsVisible() const { return mButtonsVisible; }
    void setTradeBox(bool tradeBox) { mTradeBox = tradeBox; }
    bool isTradeBox() const { return mTradeBox; }
    HVButtonSprite* button(int buttonID) const { return mButtons.at(buttonID - 1); }
    // The three lines the box shows for its element.
    QList<Row> rows() const;

private:
    // Shows or hides the buttons after the flags and the login.
    void applyButtonVisibility();

    std::array<HVButtonSprite*, 4> mButtons{};
    bool mOwnedButtonsHidden = false;
    bool mButtonsVisible = true;
    bool mTradeBox = false;
    double mScale = 1.0;
};
