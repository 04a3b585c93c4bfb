#pragma once

#include "common/widgets/hvcategorylist.h"

#include <cstdint>

// The galaxy maps a new game can be played on: "Random" (id 0) and every
// stored map made for the chosen number of players, tutorial maps left out.
// Each filling ends with "Random" selected.
class VXMapList : public HVCategoryList
{
    Q_OBJECT

public:
    static constexpr int kWidth = 400;
    static constexpr int kHeight = 267;
    static constexpr int kContentWidth = 385;
    static constexpr int32_t kRandomMapID = 0;

    VXMapList(QWidget* parent, const char* name);

    int32_t getNumberOfPlayers() const { return mNumberOfPlayers; }
    // Appends the entries and selects "Random"; callers connect first.
    void populate();

public slots:
    // Lists the maps of that many players afresh.
    void handleNumberOfPlayersChanged(int players);

protected:
    HVCategoryLabel* createLabel(int id) override;

private:
    int32_t mNumberOfPlayers = 2;
};
