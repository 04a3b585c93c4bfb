#include "common/widgets/hvcontainerbg.h"

#include <QTabBar>

namespace {

QString& storedPrefix()
{
    static QString prefix;
    return prefix;
}

QString& storedSuffix()
{
    static QString suffix;
    return suffix;
}

} // namespace

void HVContainerBG::setHelpURLPrefix(const char* prefix)
{
    storedPrefix() = QString::fromUtf8(prefix);
}

void HVContainerBG::setHelpURLSuffix(const char* suffix)
{
    storedSuffix() = QString::fromUtf8(suffix);
}

const QString& HVContainerBG::helpURLPrefix()
{
    return storedPrefix();
}

const QString& HVContainerBG::helpURLSuffix()
{
    return storedSuffix();
}

QTabBar* HVContainerBG::createTabBar()
{
    if (!mTabBar)
        mTabBar = new QTabBar(this);
    return mTabBar;
}

void HVContainerBG::setTitleText(const QString& text)
{
    mTitleText = text;
    update();
}

void HVContainerBG::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    emit resized();
}
