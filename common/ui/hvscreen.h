#pragma once

#include <QCursor>
#include <QFrame>
#include <QString>

class HVTournamentMonitor;
class QBoxLayout;
class QRandomGenerator;
class QTextEdit;
class ScreenHistoryEntry;

// The base of every full-window screen. The main window shows one screen at
// a time; the screen navigator builds a screen with buildScreen and tells the
// screen it replaces with leaveScreen.
class HVScreen : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 1024;
    static constexpr int kMinimumHeight = 768;
    // The tournament monitor's fixed size.
    static constexpr int kMonitorWidth = 200;
    static constexpr int kMonitorHeight = 21;
    // Jitter moves a centred widget by -70 to +69 pixels on each axis.
    static constexpr int kJitterRange = 140;

    HVScreen(QWidget* parent, const char* name, Qt::WindowFlags flags = {});

    // Creates the screen's widgets; concrete screens end with addToHistory.
    virtual void buildScreen() {}
    virtual void leaveScreen() {}
    // What the fatal error box's OK does on this screen: 1 back to the first
    // screen, 2 quit, 0 only close.
    virtual int errorRecoveryAction() const { return 1; }
    // The skin of the screen and of the dialogs made while it is current.
    virtual QString skinName() const;
    // Whether the user may leave the screen. During a tournament, or while a
    // tournament queue is open, an open match or queue dialog asks first:
    // only "Yes" leaves.
    virtual bool canLeave();
    // Runs whenever the main window moves.
    virtual void screenHook() {}
    // Fills the entry that shows the screen again; false when the screen
    // offers none.
    virtual bool historyEntry(ScreenHistoryEntry& entry) const { return false; }
    // Screens with a chat take over the paragraphs of the view.
    virtual void copyChatHistory(QTextEdit* chatText) {}
    // The style decorates the screen and places its tournament monitor.
    virtual void applyStyle();

    // Pushes the screen's history entry ("Dummy" when it offers none) onto
    // the main window's history.
    void addToHistory();
    // "<data directory>/data/<folder>/", cleaned.
    QString dataPath(const QString& folder) const;
    // The main window's navigation bar for the screen, with the screen's own
    // tab, in a column added to the layout.
    void createNavTabBar(QBoxLayout* layout, int screenTab);
    // The tournament monitor, a child of the screen.
    void createTournamentMonitor();
    HVTournamentMonitor* tournamentMonitor() const { return mTournamentMonitor; }

    // Moves the widget to the point relative to the screen, each coordinate
    // at least 0.
    void placeWidget(QWidget* widget, int x, int y);
    // Places the widget in the middle of the screen; with jitter up to 70
    // pixels away, so that windows opened in a row do not cover each other.
    void centerWidget(QWidget* widget, bool jitter);
    // The generator of the jitter (not owned); Qt's global one when null.
    void setJitterSource(QRandomGenerator* source) { mJitterSource = source; }

    // The drag answers of the data sources the screen owns.
    virtual bool canDrag(int elementId, QObject* source, int extra) const { return elementId != 0; }
    virtual QCursor dragAcceptCursor(int elementId) const { return QCursor(Qt::ArrowCursor); }
    virtual QCursor dragRefuseCursor(int elementId) const { return QCursor(Qt::ForbiddenCursor); }
    // Whether the element may drop on the target; it may set the drop index.
    virtual bool acceptDrop(int elementId, QObject* target, int extra, const QPoint& point, int* index) const
    {
        return false;
    }

signals:
    void resized();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The warning for leaving now, empty when nothing is at stake.
    QString leaveWarning() const;

    HVTournamentMonitor* mTournamentMonitor = nullptr;
    QRandomGenerator* mJitterSource = nullptr;
};
