#pragma once

#include "common/widgets/hvcreategamedialog.h"

#include <memory>

class HVLabel;
class MTRandomSource;

// Sets up a standalone game against one computer opponent: the opponent,
// the map and the deck; or resumes a saved practice game (".vxg").
// Neither start closes the dialog; a second start stops the game the first
// one left running.
class VXCreatePracticeGameDialog : public HVCreateGameDialog
{
    Q_OBJECT

public:
    static constexpr int32_t kMapIDKey = 24053;
    static constexpr int kRandomOpponent = 5;
    static constexpr int kOpponentCount = 4;

    VXCreatePracticeGameDialog(QWidget* parent, const char* name);
    ~VXCreatePracticeGameDialog() override;

    // The script key of the computer for an opponent value 0 to 3; empty
    // for another.
    static std::string opponentScript(int opponent);
    int getOpponent() const { return mOpponent; }
    int getMapID() const { return mMapID; }
    // The source that draws a random opponent; seeded from the clock unless
    // replaced.
    void setRandomSource(std::unique_ptr<MTRandomSource> random);

    void buildContents() override;
    void addExtraProperties(PropertySet* properties) override;
    // The deck must be one of this game with a race.
    bool validateDeck(Deck* deck) override;
    // Resumes the saved game of the file; a file that fails is reported in
    // an error box beside the warning in the log, and changes nothing: with
    // the warning alone the player would choose a game and see nothing
    // happen, never told that it failed.
    void loadGameFile(const QString& path);

public slots:
    void handleMapSelected(int mapID, const QString& title);
    void handleOpponentChanged(int opponent);
    void handleLoadGame();
    void createGame();

private:
    HVLabel* mMapLabel = nullptr;
    int mMapID = 0;
    int mOpponent = kRandomOpponent;
    std::unique_ptr<MTRandomSource> mRandom;
};
