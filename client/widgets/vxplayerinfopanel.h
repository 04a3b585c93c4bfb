#pragma once

#include "client/kernel/vxboardtypes.h"
#include "client/kernel/vxgamedatasource.h"
#include "common/widgets/hvlabel.h"

#include <QPointer>

#include <map>

class QBoxLayout;
class VXPlaymatPlayer;

// The small window over the board that a player's avatar opens: the
// player's cards in hand, in the deck, discarded and ditched, and the five
// tech levels, each an icon with its number, kept current while it is open.
// A click on it closes it.
class VXPlayerInfoPanel : public HVLabel
{
    Q_OBJECT

public:
    static constexpr int kWidth = 110;
    static constexpr int kHeight = 130;

    VXPlayerInfoPanel(QWidget* parent, const char* name);

    void setDataSource(VXGameDataSource* dataSource);
    void setPlayerID(int playerID) { mPlayerID = playerID; }
    void setPlaymatPlayer(VXPlaymatPlayer* player) { mPlaymatPlayer = player; }
    void buildPanel();
    // The number shown for the player property; empty before the build.
    QString valueText(int key) const;

public slots:
    void handleModifyPlayerAttribute(int playerID, ePropertyKey key, const ValueData* value);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void addRow(QBoxLayout* column, int key, const QString& icon, const QString& tip);

    QPointer<VXGameDataSource> mDataSource;
    // The player owns the panel.
    VXPlaymatPlayer* mPlaymatPlayer = nullptr;
    int mPlayerID = -1;
    std::map<int, HVLabel*> mValueLabels;
};
