#pragma once

#include "common/kernel/hvstyle.h"

// The game's widget style over the platform's: dark backgrounds, pale text,
// a blue-grey palette and the game's own pieces of the skin "_VXDefault" for
// scroll bars, tabs, progress and timer bars, panels, drop-down buttons,
// check boxes, user rows and avatar seats, with the game's sizes.
//
// Where the Qt 3 style interface named a part, Qt 6 names it so:
//   PE_ScrollBarAddLine, SubLine, AddPage, SubPage, Slider -> CE_ScrollBar*
//     (drawControl; the platform's complex control draws them);
//   CE_TabBarTab -> CE_TabBarTabShape; CE_ProgressBarGroove, Contents and
//     Label keep their names; CE_HeaderLabel keeps its name, its sort mark
//     is PE_IndicatorHeaderArrow;
//   subRect SR_ProgressBarLabel -> subElementRect SE_ProgressBarLabel;
//   querySubControlMetrics CC_ScrollBar -> subControlRect with
//     SC_ScrollBarAddLine, SC_ScrollBarSubLine, SC_ScrollBarGroove;
//   PM_ScrollBarExtent, PM_ScrollBarSliderMin, PM_IndicatorWidth and
//     Height, PM_ExclusiveIndicatorWidth and Height keep their names;
//     PM_PopupMenuFrameHorizontalExtra and VerticalExtra -> PM_MenuHMargin
//     and PM_MenuVMargin;
//   sizeFromContents CT_ProgressBar keeps its name.
class VXStyle : public HVStyle
{
    Q_OBJECT

public:
    static constexpr const char* kSkin = "_VXDefault";
    // The scroll bars' buttons are square.
    static constexpr int kScrollButton = 14;

    VXStyle() = default;

    // Qt's style operations.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;

    // The platform style's colours, skin and polish hooks.
    void adjustColorGroup(const QString& skinName, QPalette& palette, QPalette::ColorGroup group) override;
    QString skinName() const override { return kSkin; }
    QString skinNameFor(const QWidget* widget) const override { return skinName(); }
    void polishPushButton(QWidget* widget) override;
    void polishLabel(QWidget* widget) override;
    void polishContainerBG(QWidget* widget) override;
    void polishPopupMenuItem(QWidget* widget) override;
    void polishTabBar(QWidget* widget) override;
    void polishDropDownButton(QWidget* widget) override;
    void polishWidget(QWidget* widget) override;
    void polishTableContainer(QWidget* widget) override;
    void polishUserListView(QWidget* widget) override;
    // The screen's background: black inside the "border" frame.
    void drawScreenBackground(QWidget* screen) override;
    // The bottom-left corner.
    void placeInCorner(QWidget* widget, QWidget* child) override;

    // Sizes.
    int dropDownButtonMetric() const override { return 22; }
    bool allowContainerTabs() const override { return false; }
    int spareMetric() const override { return 50; }
    int menuItemMetric() const override { return 23; }
    int tabBarMetric() const override { return 28; }
    int navTabBarHeight(bool compact) const override { return 0; }
    QRect adjustRect(const QRect& rect) const override { return rect.adjusted(0, 0, 0, -4); }
    int navTabBarOffset() const override { return -3; }
    int timerBarHeight(const QWidget* widget) const override { return 29; }

    // Backgrounds: canvases and the magnified card on "black", dialogs on
    // the skin's "dialog_bg".
    void setCanvasParchment(HVCanvasContainer* container) override;
    void setMozPanelParchment(HVCanvasContainer* container) override;
    QPixmap parchmentPixmap(const QWidget* widget) override;

    // Panels, check boxes, drop-downs, timer bars, user rows and avatars.
    void drawDropDownButton(QPainter& painter, const QSize& size, bool withCheckBox, int checkState,
                            const QWidget* widget) override;
    void drawContainerHeader(QPainter& painter, const HVContainerBG* panel) override;
    // On its plate, at the plate's top-left corner in the panel.
    TitleLine panelTitleLine(const HVContainerBG* panel) const override;
    void containerHook(QPainter& painter, const HVContainerBG* panel) override;
    QVBoxLayout* buildTitleBar(HVContainerBG* panel, QBoxLayout** extraLayout) override;
    void drawCheckBox(QPainter& painter, const QAbstractButton* box) override;
    void drawDropDownFill(QPainter& painter, const QWidget* widget, bool highlighted, bool checkable) override;
    void fillUserListItem(HVListViewItem* item, int accountId, const HVUserListView* list) override;
    // The trough of a timer or progress bar, and its fill for the fraction.
    void timerBarHook(QPainter& painter, const QRect& rect, const QWidget* bar, bool plainPixmaps) override;
    void spareHook(QPainter& painter, const QRect& rect, const QWidget* bar, bool plainPixmaps,
                   double fraction) override;
    QSize avatarSize(double scale, const QWidget* widget) const override;
    // A bronze seat with the portrait of the name, else of the account.
    void drawAvatar(int accountId, const QString& avatarName, QWidget* widget, QPainter& painter, int x, int y,
                    double scale, bool flashPhase, int styleParameter) override;
    void drawAvatarByName(const QString& avatarName, QWidget* widget, QPainter& painter, int x, int y,
                          double scale, bool flashPhase, int styleParameter) override;
    // The account's seat by its rating with its portrait, at the scale.
    void drawAvatarImage(int accountId, QWidget* widget, QPainter& painter, int x, int y, double scale) override;
    void drawMatchPlayer(int accountId, const QString& avatarName, QWidget* widget, QPainter& painter, int x,
                         int y, double scale, bool flashPhase, int styleParameter) override;

    // The small portrait of an avatar name ("human" when empty): the rich
    // text's "small_" picture, else the card picture of that name.
    static QImage portraitImage(const QString& avatarName);
    // The account's portrait; empty for an unknown account.
    static QImage accountPortrait(int accountId);
    // The seat tier of a rating: "bronze" below 1750, "silver" below 1900,
    // else "gold".
    static QString seatTier(int rating);

private:
    // The plate the panel's title is written on: big, or for a small title
    // small or tiny by the panel's width.
    static QPixmap titlePlate(const HVContainerBG* panel);
    void drawScrollBarPart(ControlElement element, const QStyleOption* option, QPainter* painter,
                           const QWidget* widget) const;
    void drawHeaderLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void drawProgressBarPart(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const;
    void drawTimerTrough(QPainter& painter, const QRect& rect, const QWidget* widget) const;
    void drawTimerFill(QPainter& painter, const QRect& rect, const QWidget* widget, double fraction) const;
};
