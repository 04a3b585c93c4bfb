#pragma once

#include "common/ui/hvscreen.h"

#include <QPointer>

#include <map>
#include <vector>

class Game;
class HVCardDataSource;
class HVContainerCardDataSource;
class HVRevealWindow;

// The generic in-game screen: it keeps the card data source of every game
// container by container id and the valid targets of the card being played.
class HVBaseGameScreen : public HVScreen
{
    Q_OBJECT

public:
    HVBaseGameScreen(QWidget* parent, const char* name, Game* game);
    // The open reveal windows forget the screen.
    ~HVBaseGameScreen() override;

    Game* game() const { return mGame; }
    // The container's data source, or null.
    HVCardDataSource* findContainerSource(int containerId) const;
    // A container data source of the screen for the container, entered under
    // its id.
    HVContainerCardDataSource* createContainerSource(int containerId, int ownerPlayerId);
    void registerContainerSource(int containerId, HVCardDataSource* source);
    void unregisterContainerSource(int containerId);
    // Whether the screen answers archetype ids itself, and its answer.
    virtual bool falseHook(int elementId) { return false; }
    virtual int zeroHook(int elementId) { return 0; }
    std::vector<int> dropTargetIDs() const { return mDropTargetIDs; }
    // Appends the valid targets of the moment.
    void getTargetList(std::vector<int>& targets) const;
    void setDropTargetIDs(const std::vector<int>& targets) { mDropTargetIDs = targets; }

    // The open reveal windows by reveal id: a window is entered unless its
    // id is taken; leaving, it takes its container's data source along.
    void registerRevealWindow(HVRevealWindow* window);
    void unregisterRevealWindow(HVRevealWindow* window);
    HVRevealWindow* revealWindow(int revealId) const;

private:
    Game* mGame;
    std::map<int, QPointer<HVCardDataSource>> mContainerSources;
    std::vector<int> mDropTargetIDs;
    std::map<int, HVRevealWindow*> mRevealWindows;
};
