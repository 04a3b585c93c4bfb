#include "common/widgets/hvchatpanel.h"

#include "common/ui/hvtextstylesheet.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvtextedit.h"

#include <QHBoxLayout>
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
    connect(mChatText, &HVTextEdit::linkClicked, this, &HVChatPanel::linkClicked);
    mInputRow = new QHBoxLayout;
    mInputRow->setContentsMargins(0, 0, 0, 0);
    mChatInput = new HVLineEdit(this, "chatInput");
    mInputRow->addWidget(mChatInput, 1);
    layout->addLayout(mInputRow);
}

void HVChatPanel::copyHistory(QTextEdit* view)
{
    if (!mChatText || !view)
        return;
    for (QTextBlock block = view->document()->begin(); block.isValid(); block = block.next())
        mChatText->append(block.text());
}

QString HVChatPanel::rendered(const QString& markup) const
{
    return mSheet ? mSheet->toHtml(markup) : markup;
}

void HVChatPanel::textReceived(const QString& markup)
{
    mReceived.append(markup);
    if (mChatText)
        mChatText->append(rendered(markup));
}

void HVChatPanel::setTextStyleSheet(const HVTextStyleSheet* sheet)
{
    mSheet = sheet;
    if (!mChatText)
        return;
    mChatText->clear();
    for (const QString& markup : mReceived)
        mChatText->append(rendered(markup));
}
