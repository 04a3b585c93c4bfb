#include "common/widgets/hvchatpanel.h"

#include "common/widgets/hvtextedit.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QVBoxLayout>

HVChatPanel::HVChatPanel(QWidget* parent, const char* name, int lobbyId) : QWidget(parent), mLobbyId(lobbyId)
{
    if (name)
        setObjectName(name);
}

void HVChatPanel::buildPanel()
{
    if (mChatText)
        return;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mChatText = new HVTextEdit(this, "chatText");
    mChatText->setReadOnly(true);
    layout->addWidget(mChatText);
}

void HVChatPanel::copyHistory(QTextEdit* view)
{
    if (!mChatText || !view)
        return;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        mChatText->append(block.text());
}
