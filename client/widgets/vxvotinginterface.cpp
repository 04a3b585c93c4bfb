#include "client/widgets/vxvotinginterface.h"

#include "client/kernel/vxvotingdatasource.h"
#include "client/widgets/vxvoterlist.h"
#include "common/widgets/hvgamecanvascontainer.h"

#include <QResizeEvent>

namespace {

constexpr int kInterfaceListLeft = 240;
constexpr int kInterfaceListWidth = 220;
constexpr int kInterfaceListHeight = 80;
constexpr int kInterfaceCategories[VXVotingInterface::kCategoryCount] = {
    VXVotingDataSource::kPowerPlay, VXVotingDataSource::kAlienSupport, VXVotingDataSource::kPeacekeepers};

} // namespace

VXVotingInterface::VXVotingInterface(QWidget* parent, const char* name) : QWidget(parent)
{
    setObjectName(QString::fromLatin1(name));
}

VXVotingInterface::~VXVotingInterface()
{
    // The data source takes its items off the canvas before the canvas goes.
    delete mVotingDataSource;
    mVotingDataSource = nullptr;
}

QColor VXVotingInterface::categoryColor(eVotingCategory category)
{
    switch (category) {
    case VXVotingDataSource::kPowerPlay: return QColor(QStringLiteral("#fe7c00"));
    case VXVotingDataSource::kAlienSupport: return QColor(QStringLiteral("#fdff03"));
    default: return QColor(Qt::white);
    }
}

void VXVotingInterface::buildInterface()
{
    delete mVotingDataSource;
    delete mCanvasContainer;
    mVotingDataSource = new VXVotingDataSource(this, "votingDS");
    mVotingDataSource->setOwnerScreen(mOwnerScreen);
    mVotingDataSource->setVotingInterface(this);
    mVotingDataSource->setGameDataSource(mGameDataSource);
    auto* container = new HVGameCanvasContainer(this);
    container->buildCanvas();
    container->setScale(1.0f);
    container->setHScrollBarMode(1);
    container->setVScrollBarMode(1);
    container->setGeometry(rect());
    container->show();
    mCanvasContainer = container;
    container->setDataSource(mVotingDataSource);
    container->rebuild();
    mVotingDataSource->buildVotingView();
    for (int i = 0; i < kCategoryCount; ++i) {
        if (!mVoterLists[i])
            mVoterLists[i] = new VXVoterList(this, "voterList", kInterfaceCategories[i]);
        mVoterLists[i]->setDataSource(mGameDataSource);
        mVoterLists[i]->raise();
        mVoterLists[i]->show();
    }
    resizeEvent(nullptr);
}

VXVoterList* VXVotingInterface::getVoterList(eVotingCategory category) const
{
    for (int i = 0; i < kCategoryCount; ++i) {
        if (kInterfaceCategories[i] == category)
            return mVoterLists[i];
    }
    return nullptr;
}

void VXVotingInterface::resizeEvent(QResizeEvent* event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (mCanvasContainer)
        mCanvasContainer->setGeometry(rect());
    const int gap = (height() - VXVotingDataSource::kTitleTop - 20 - 30) / 3;
    int y = VXVotingDataSource::kTitleTop;
    for (VXVoterList* list : mVoterLists) {
        if (list)
            list->setGeometry(kInterfaceListLeft, y, kInterfaceListWidth, kInterfaceListHeight);
        y += gap + 10;
    }
    if (mVotingDataSource) {
        mVotingDataSource->updateAvatarBar();
        mVotingDataSource->requestPerformLayout();
    }
}
