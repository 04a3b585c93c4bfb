#include "common/ui/hvdeckbuilderscreen.h"

#include "common/widgets/hvcanvascontainer.h"
#include "common/widgets/hvcontainerbg.h"
#include "common/widgets/hvtablecontainer.h"

#include <QBoxLayout>
#include <QVBoxLayout>

HVDeckBuilderScreen::HVDeckBuilderScreen(QWidget* parent, const char* name)
    : HVScreen(parent, name),
      mCollectionPanel(new HVContainerBG(this)),
      mDeckPanel(new HVContainerBG(this)),
      mCollectionCanvas(new HVCanvasContainer(mCollectionPanel)),
      mCollectionTable(new HVTableContainer(mCollectionPanel)),
      mDeckCanvas(new HVCanvasContainer(mDeckPanel)),
      mDeckTable(new HVTableContainer(mDeckPanel))
{
    for (auto [panel, canvas, table] : {std::tuple{mCollectionPanel, mCollectionCanvas, mCollectionTable},
                                        std::tuple{mDeckPanel, mDeckCanvas, mDeckTable}}) {
        auto* layout = new QVBoxLayout(panel);
        layout->addWidget(canvas);
        layout->addWidget(table);
        table->hide();
    }
}

void HVDeckBuilderScreen::setThirdPane(QWidget* pane, QWidget* holder)
{
    mThirdPane = pane;
    mThirdPaneHolder = holder;
}

void HVDeckBuilderScreen::setScreenLayout(QBoxLayout* layout)
{
    delete this->layout();
    setLayout(layout);
}
