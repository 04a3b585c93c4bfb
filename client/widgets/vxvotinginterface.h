#pragma once

#include "client/kernel/vxboardtypes.h"
#include "common/ui/hvscreen.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>

class HVCanvasContainer;
class VXGameDataSource;
class VXVoterList;
class VXVotingDataSource;

// The council vote's page: the voting canvas with its frame, avatar panels,
// title bars and results, and one voter list per category, between which
// the players drag their voters.
class VXVotingInterface : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCategoryCount = 3;

    VXVotingInterface(QWidget* parent, const char* name);
    ~VXVotingInterface() override;

    void setDataSource(VXGameDataSource* dataSource) { mGameDataSource = dataSource; }
    void setOwnerScreen(HVScreen* screen) { mOwnerScreen = screen; }
    // Makes the voting canvas and its data source, which builds the view,
    // and the three voter lists.
    void buildInterface();
    static QColor categoryColor(eVotingCategory category);
    VXVotingDataSource* getVotingDataSource() const { return mVotingDataSource; }
    HVCanvasContainer* getCanvasContainer() const { return mCanvasContainer; }
    VXVoterList* getVoterList(eVotingCategory category) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<VXGameDataSource> mGameDataSource;
    QPointer<HVScreen> mOwnerScreen;
    VXVotingDataSource* mVotingDataSource = nullptr;
    HVCanvasContainer* mCanvasContainer = nullptr;
    std::array<VXVoterList*, kCategoryCount> mVoterLists{};
};
