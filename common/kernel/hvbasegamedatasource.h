#pragma once

#include "common/all/valuedata.h"
#include "common/kernel/hvdatasource.h"
#include "common/kernel/hvtextflags.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class DisplayAction;

// Bridges a running game to the generic in-game screen: it keeps the display
// actions of its game that the event sink receives and re-emits each as the
// signal that the screen handles. It shows no elements of its own.
class HVBaseGameDataSource : public HVDataSource
{
    Q_OBJECT

public:
    // Offset of the reveal window ids passed on.
    static constexpr int kRevealIDOffset = 1000;

    HVBaseGameDataSource(QObject* parent, const char* name);

    // The element signal below overloads the base's element update.
    using HVDataSource::updateElement;

    int getMyPlayerID() const { return mMyPlayerID; }
    int getGameID() const { return mGameID; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    void setupTable(HVTableContainer* tableContainer) override {}
    void setupCanvas(HVCanvasContainer* canvasContainer) override {}
    void getAllElementIDs(std::vector<int>& ids) override {}
    void getLayoutElementIDs(std::vector<int>& ids) override {}
    void getSpriteElementIDs(std::vector<int>& ids) override {}
    QString getElementText(int elementId, int key) override { return QString(); }
    HVCanvasItem* createSpriteForElement(HVCanvasContainer* container, int elementId) override
    {
        return nullptr;
    }
    void updateCanvasElement(int elementId, int key) override {}
    void fillTableCell(int row, int elementId, int key, bool rebuilding) override {}
    int cellAlignment(int key) override { return kTextAlignLeft | kTextAlignVCenter; }
    void rebuildCanvas() override {}
    void adjustColumns() override {}
    bool canDrag(int elementId, QObject* source, int extra) const override { return false; }
    bool acceptDrop(int elementId, QObject* target, QObject* source, const QPoint& point, int* index) override
    {
        return false;
    }
    void setupDrag(int elementId, QLabel* dragLabel) override {}

public slots:
    virtual void createGetElementInfoDialog(int elementID) {}
    void updateSummary() override {}
    void performLayout() override {}

signals:
    void modifyPlayerAttribute(int player, int32_t key, const ValueData* value);
    void debugGameStatus(const QString& text);
    void setMyPlayerID(int player);
    void addPlayer(int player, int team, const QString& name);
    void removePlayer(int player);
    void phaseTurnChange(int32_t phase, int turn);
    void openReveal(int revealID, const QString& title, bool closable, bool replyRequested,
                    const QString& text, const IntegerList& elements);
    void addCardsToReveal(int revealID, const IntegerList& elements);
    void closeReveal(int revealID);
    void setSendButtonOnClose(int revealID, bool send);
    void readyCard(int element);
    void unreadyCard(int element);
    void getTarget(const IntegerList& elements);
    void updateHints(const IntegerList& elements, int32_t hintType);
    void gameOver();
    void moveCard(int element, int from, int to, int32_t containment);
    void removeCard(int element);
    void addToken(int element, int32_t tokenType, int count);
    void removeToken(int element, int32_t tokenType, int count);
    void updateElement(int element, int32_t key, const ValueData* value, bool flag);
    void setPlaymatMode(const QString& mode);
    void setupPickList(int minimum, int maximum, const QString& title, const QString& itemName, bool flag,
                       const QStringList& options);
    void offerDraw(const QString& text);
    void cancelDraw();
    void offerAdjourn(const QString& text);
    void cancelAdjourn();
    void setupTimer(int player, int seconds);
    void updateTimer(int player, int seconds);
    void addGameLogText(const QString& text);

private:
    // Emits the signal of a listed action of this game; false for another
    // game or an unlisted type.
    bool handleDisplayAction(const DisplayAction& action);
    void adoptGame(const DisplayAction& action);

    int mMyPlayerID = -1;
    int mGameID = -1;
};
