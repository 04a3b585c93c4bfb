#pragma once

#include <QFrame>
#include <QPixmap>

class HVDeckPrinter;
class HVPreferencesDialog;
class HVScreen;
class HVStyle;
class QHBoxLayout;

// The top-level frame of the client. It shows exactly one screen at a time,
// filling the window, and is the one object that every screen, dialog and
// widget can reach through sMainWindow.
class HVMainWindow : public QFrame
{
    Q_OBJECT

public:
    // The largest size the window takes at construction.
    static constexpr int kInitialWidth = 1024;
    static constexpr int kInitialHeight = 768;
    // Below this height the window is in compact mode; from it up to the
    // second in minor compact mode.
    static constexpr int kCompactHeight = 700;
    static constexpr int kMinorCompactHeight = 750;

    // The window takes the primary screen's available area, or its whole
    // area when it is to be shown full screen, up to 1024 by 768 pixels.
    HVMainWindow(QWidget* parent, const char* name, bool fullScreen);

    // Makes the screen current, sizes it to the window and lays it out.
    void setInitialScreen(HVScreen* screen);
    // Null while a new screen is being built.
    HVScreen* currentScreen() const { return mCurrentScreen; }

    void setAppStyle(HVStyle* style) { mAppStyle = style; }
    HVStyle* appStyle() const { return mAppStyle; }

    // The window may grow to the primary screen's available area, or its
    // whole area in full-screen mode.
    void limitMaximumSize(bool fullScreen);

    // The icon of the account in player lists: staff, volunteer, deck
    // builder or the rating's medal; null for an unknown account.
    virtual QPixmap playerListIcon(int accountId) const;

    // Less than 700 pixels high.
    bool isCompactMode() const { return mCompactMode; }
    // Set whenever the window becomes at least 700 pixels high: below 750;
    // kept while it is less than 700 pixels high.
    bool isMinorCompactMode() const { return mMinorCompactMode; }

    // A box titled "Error" with the text and an "OK" button that closes it,
    // centred over the window. It is not modal: the call returns at once.
    void showError(const QString& text);
    // The deck printer of a filter-panel screen, a child of the screen named
    // "deckPrinter"; the game's window makes its own kind.
    virtual HVDeckPrinter* createDeckPrinter(HVScreen* screen);
    // The preferences dialog "prefDialog", 600 by 420 pixels, built and shown
    // centred on the window; the one already open when there is one.
    HVPreferencesDialog* showPreferences();

public slots:
    // The magnified-card panels show the element.
    void updateMOZ(int elementId) { emit showInMOZ(elementId); }

signals:
    void showInMOZ(int elementId);
    void compactModeChanged();
    void minorCompactModeChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect usableScreenArea(bool fullScreen) const;
    void updateCompactMode(int height);

    HVScreen* mCurrentScreen = nullptr;
    QHBoxLayout* mScreenLayout = nullptr;
    HVStyle* mAppStyle = nullptr;
    bool mCompactMode = false;
    bool mMinorCompactMode = false;
};

// The application's main window, set by the start-up code right after the
// window is constructed.
extern HVMainWindow* sMainWindow;
