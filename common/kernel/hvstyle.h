#pragma once

#include <QBitmap>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QPoint>
#include <QProxyStyle>
#include <QRect>
#include <QSize>
#include <QString>

class HVCanvasContainer;
class HVContainerBG;
class HVFrameBox;
class HVRoundedFrameBox;
class HVListViewItem;
class HVUserListView;
class QAbstractButton;
class QAbstractScrollArea;
class QApplication;
class QPainter;
class QBoxLayout;
class QVBoxLayout;

// The platform's widget style, built on Qt's Windows style, and the one place
// where the skinned widgets ask how they look: their skin, the skin pictures
// (named pictures of the skin kind) of scroll bars, drop-down buttons, check
// boxes and frame boxes, palettes and a number of sizes. The game's style
// derives from it and overrides most of it; the style constructed last is
// the current one. Missing skin pictures draw nothing.
class HVStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr const char* kGenericSkin = "_Generic";

    // Scroll arrow directions.
    enum ScrollArrow { kArrowUp = 0, kArrowDown = 1, kArrowLeft = 2, kArrowRight = 3 };

    HVStyle();
    ~HVStyle() override;

    // The current style, or null before one is constructed.
    static HVStyle* instance() { return sInstance; }

    // QStyle: the tool-tip labels' palette; controls draw nothing without a
    // widget.
    void polish(QApplication* application) override;
    using QProxyStyle::polish;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    // The view's scroll bars get the "scrollbar_middle" track, the horizontal
    // one turned.
    virtual void drawScrollBarTrack(QAbstractScrollArea* view);
    // The view's corner widget: its label "scrollViewCorner", made once,
    // showing "scrollbar_corner".
    virtual void drawScrollViewCorner(QAbstractScrollArea* view);
    // The widget's palette through adjustColorGroup in each group.
    virtual void applyPalette(QWidget* widget);
    virtual void adjustColorGroup(const QString& skinName, QPalette& palette, QPalette::ColorGroup group);
    virtual void menuItemColors(const QWidget* widget, QColor& text, QColor& disabledText);
    virtual QString skinName() const { return kGenericSkin; }
    virtual QString skinNameFor(const QWidget* widget) const { return skinName(); }

    // Hooks of the widget classes.
    virtual void polishPushButton(QWidget* widget) {}
    virtual void polishLabel(QWidget* widget) {}
    virtual void polishContainerBG(QWidget* widget) {}
    virtual void polishPopupMenuItem(QWidget* widget) {}
    virtual void polishTabBar(QWidget* widget) {}
    virtual void polishDropDownButton(QWidget* widget) {}
    virtual void polishLobbyScreen(QWidget* widget) {}
    virtual void polishTableContainer(QWidget* widget) {}
    virtual void polishScreen(QWidget* widget) {}
    virtual void polishUserListView(QWidget* widget) {}

    // A drop-down button of the size, with an optional check box (state 0
    // off, 1 on, 2 inactive) before the arrow.
    virtual void drawDropDownButton(QPainter& painter, const QSize& size, bool withCheckBox, int checkState,
                                    const QWidget* widget);
    virtual int dropDownButtonMetric() const { return 23; }
    virtual bool allowContainerTabs() const { return true; }
    // Lays the panel's named children out: the title row, the toggle, sub
    // title and tab row, the content frame with its page stack. Returns the
    // column that holds them. A style that offers one puts a second, empty
    // layout for the panel's own widgets into the place given (when one is
    // given); this one offers none.
    virtual QVBoxLayout* buildTitleBar(HVContainerBG* panel, QBoxLayout** extraLayout);
    // The panel's header band: red, from x 5 to the width - 6, 50 high,
    // below the panel's top widget. The title is the title label's; the
    // game's header writes it in the band as well.
    virtual void drawContainerHeader(QPainter& painter, const HVContainerBG* panel);
    // The panel's title as a header that writes it does, centred on one
    // line: the rectangle in the panel, the point size and the font; an
    // empty rectangle when the header shows no title. Here the room the
    // title has in the band.
    struct TitleLine
    {
        QRect room;
        int pointSize = 0;
        int fontId = 0;
    };
    virtual TitleLine panelTitleLine(const HVContainerBG* panel) const;
    // Drawn over the panel's background; nothing here.
    virtual void containerHook(QPainter& painter, const HVContainerBG* panel) {}
    // A mask of the widget's size with every bit set.
    virtual QBitmap containerMask(const QWidget* widget);

    // The frame box's fill picture inside its margins.
    virtual void drawFrameBoxBackground(QPainter& painter, const HVFrameBox* box);
    // The frame box's frame and, when it draws junctions, the dividers
    // between its stacked pairs of widgets.
    virtual void drawTJunction(QPainter& painter, const HVFrameBox* box);
    // A rounded box's parchment and fill picture below its header band, and
    // its frame, junctions and title.
    virtual void drawRoundedFrameBoxBackground(QPainter& painter, const HVRoundedFrameBox* box);
    virtual void drawRoundedFrameBoxTitle(QPainter& painter, const HVRoundedFrameBox* box);
    virtual void drawCheckBox(QPainter& painter, const QAbstractButton* box);
    // The "parchment" skin picture behind a canvas container, and behind the
    // magnified-card panel's.
    virtual void setCanvasParchment(HVCanvasContainer* container);
    virtual void setMozPanelParchment(HVCanvasContainer* container);
    // The row background of a popup menu, highlighted or not, with or
    // without room for a sub-menu arrow.
    virtual void drawDropDownFill(QPainter& painter, const QWidget* widget, bool highlighted, bool leaveArrowSpace);

    // The skinned bar "buttonBar" in the parent, as high as its picture
    // "buttonbar": the fillers "bbfillerleft", "bbfillermiddle" (stretched)
    // and "bbfillerright" in its horizontal layout, which takes the buttons.
    virtual QWidget* buildButtonBar(QWidget* parent);

    virtual int spareMetric() const { return 20; }
    virtual int menuItemMetric() const { return 20; }
    virtual int tabBarMetric() const { return 42; }
    virtual QPixmap parchmentPixmap(const QWidget* widget);
    virtual QColor defaultTextColor() const { return Qt::black; }
    virtual int navTabBarHeight(bool compact) const { return compact ? 36 : 20; }
    virtual QRect adjustRect(const QRect& rect) const { return rect; }
    virtual int navTabBarOffset() const { return 0; }
    // A user row: the account's icon and display name, coloured by its online
    // status, on white.
    virtual void fillUserListItem(HVListViewItem* item, int accountId, const HVUserListView* list);
    // A hook for any widget of a chat (a user list asks polishUserListView
    // first); the game's style fills them.
    virtual void polishWidget(QWidget* widget) {}
    // Puts the child in the widget's bottom-right corner at its own size.
    virtual void placeInCorner(QWidget* widget, QWidget* child);
    // A screen's decoration; the game's style paints its background.
    virtual void drawScreenBackground(QWidget* screen) {}
    // A screen's tournament monitor, in its bottom-right corner here.
    virtual void placeTournamentMonitor(QWidget* screen, QWidget* monitor) { placeInCorner(screen, monitor); }
    virtual int timerBarHeight(const QWidget* widget) const { return 21; }
    // A timer bar's trough in the rectangle, and its fill for the fraction
    // of the time left; the game's style draws them, this one nothing.
    virtual void timerBarHook(QPainter& painter, const QRect& rect, const QWidget* bar, bool plainPixmaps) {}
    virtual void spareHook(QPainter& painter, const QRect& rect, const QWidget* bar, bool plainPixmaps,
                           double fraction)
    {
    }
    virtual QImage avatarImage(const QWidget* widget) { return QImage(); }
    // An avatar label's size at the scale; 32 by 32 here.
    virtual QSize avatarSize(double scale, const QWidget* widget) const { return QSize(32, 32); }
    // An account's avatar, or one by its image name, at the position and
    // scale in the flash phase; the game's style draws them, this one
    // nothing.
    virtual void drawAvatar(int accountId, const QString& avatarName, QWidget* widget, QPainter& painter, int x, int y,
                            double scale, bool flashPhase, int styleParameter)
    {
    }
    virtual void drawAvatarByName(const QString& avatarName, QWidget* widget, QPainter& painter, int x, int y,
                                  double scale, bool flashPhase, int styleParameter)
    {
    }
    virtual QImage seatImage(const QWidget* widget) { return QImage(); }
    // A match seat's decoration for the account at the position and scale
    // in the flash phase; the game's style draws it, this one nothing.
    virtual void drawMatchPlayer(int accountId, const QString& avatarName, QWidget* widget, QPainter& painter, int x,
                                 int y, double scale, bool flashPhase, int styleParameter)
    {
    }
    // An account's portrait as its seats and match tiles show it, at the
    // position and scale; the game's style draws it, this one nothing.
    virtual void drawAvatarImage(int accountId, QWidget* widget, QPainter& painter, int x, int y, double scale) {}
    // The scroll arrow picture at the position at its own size; directions
    // 2 and 3 mirror and turn the up and down pictures.
    virtual void drawScrollBarArrow(QPainter& painter, const QPoint& position, int direction, bool pressed);

protected:
    // The named picture of the skin kind for the widget's skin, and of the
    // plain kind; null when missing.
    static QPixmap skinPicture(const QString& name, const QWidget* widget);
    static QPixmap generalPicture(const QString& name);
    // The text engine's text in the layout rectangle, over what the painter
    // shows in the area's size.
    static void drawEngineText(QPainter& painter, const QSize& size, const QString& text, int pointSize, int fontId,
                               const QRect& layoutRect, const QColor& colour, int flags);

private:
    static HVStyle* sInstance;
};
