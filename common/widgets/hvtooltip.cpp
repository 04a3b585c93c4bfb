/*
 * Turns the tool tip calls of the client into tip records and hands them to the one tip manager,
 * which stores, shows and hides them. The static functions register texts that stay until removed,
 * while an object registers itself for its whole parent widget and later adds short-lived tips for
 * single spots. Both ways build their record through makeTip and differ only in the fields they
 * set afterwards. Apart from the global enabled flag, the state shared by all tips lives in the
 * manager.
 */
#include "common/widgets/hvtooltip.h"

#include "common/widgets/hvtipmanager.h"
#include "common/widgets/hvtooltipgroup.h"

#include <QApplication>
#include <QWidget>

namespace {

constexpr const char* kTipLabelClass = "HVTipLabel";
// Equals the default geometries of a Tip, so an overload called without a geometry registers the
// same record as one that never set it.
const QRect kUnset(-1, -1, -1, -1);
bool sGloballyEnabled = true;

HVTipManager::Tip makeTip(QWidget* widget, const QRect& rect, const QString& text)
{
    HVTipManager::Tip tip;
    tip.widget = widget;
    tip.rect = rect;
    tip.text = text;
    return tip;
}

} // namespace

// The record has no text but points to this object, so the manager asks the object instead of
// showing a text.
HVToolTip::HVToolTip(QWidget* parent, HVToolTipGroup* group) : mParent(parent), mGroup(group)
{
    HVTipManager::Tip whole = makeTip(parent, wholeWidget(), QString());
    whole.tip = this;
    whole.group = group;
    HVTipManager::instance()->add(whole);
}

HVToolTip::~HVToolTip()
{
    // The manager holds plain pointers to this object, so they must go before it does. existing()
    // is used because instance() would make a new manager just to remove nothing from it.
    if (HVTipManager* manager = HVTipManager::existing())
        manager->removeTipObject(this);
}

void HVToolTip::registerTip(const QRect& rect, const QString& text, const QString& groupText, const QRect& geometry,
                            const QRect& alternativeGeometry)
{
    // mParent turns null when the widget is destroyed, and a tip can then no longer be registered.
    if (!mParent)
        return;
    HVTipManager::Tip tip = makeTip(mParent, rect, text);
    tip.groupText = groupText;
    tip.group = mGroup;
    // The tip answers for one resting of the pointer only; the next one asks the object again and
    // may get another text.
    tip.autoDelete = true;
    tip.geometry = geometry;
    tip.alternativeGeometry = alternativeGeometry;
    HVTipManager::instance()->add(tip);
}

void HVToolTip::tip(const QRect& rect, const QString& text)
{
    registerTip(rect, text, QString(), kUnset, kUnset);
}

void HVToolTip::tip(const QRect& rect, const QString& text, const QString& groupText)
{
    registerTip(rect, text, groupText, kUnset, kUnset);
}

void HVToolTip::tip(const QRect& rect, const QString& text, const QRect& geometry)
{
    registerTip(rect, text, QString(), geometry, kUnset);
}

void HVToolTip::tip(const QRect& rect, const QString& text, const QRect& geometry, const QRect& alternativeGeometry)
{
    registerTip(rect, text, QString(), geometry, alternativeGeometry);
}

void HVToolTip::tip(const QRect& rect, const QString& text, const QString& groupText, const QRect& geometry)
{
    registerTip(rect, text, groupText, geometry, kUnset);
}

void HVToolTip::tip(const QRect& rect, const QString& text, const QString& groupText, const QRect& geometry,
                    const QRect& alternativeGeometry)
{
    registerTip(rect, text, groupText, geometry, alternativeGeometry);
}

// Removes every tip of the parent widget, including the record from the constructor that leads to
// this object and tips added through the static functions.
void HVToolTip::clear()
{
    if (mParent)
        HVTipManager::instance()->removeAll(mParent);
}

QRect HVToolTip::wholeWidget()
{
    // Both corners are inclusive, so the area spans 65534 pixels each way. The value also serves
    // as a key: remove(widget) finds a whole-widget tip by passing this same rectangle.
    return QRect(QPoint(-32767, -32767), QPoint(32766, 32766));
}

void HVToolTip::add(QWidget* widget, const QString& text)
{
    add(widget, wholeWidget(), text);
}

void HVToolTip::add(QWidget* widget, const QString& text, HVToolTipGroup* group, const QString& groupText)
{
    add(widget, wholeWidget(), text, group, groupText);
}

void HVToolTip::add(QWidget* widget, const QRect& rect, const QString& text)
{
    HVTipManager::instance()->add(makeTip(widget, rect, text));
}

void HVToolTip::add(QWidget* widget, const QRect& rect, const QString& text, HVToolTipGroup* group,
                    const QString& groupText)
{
    HVTipManager::Tip tip = makeTip(widget, rect, text);
    tip.group = group;
    tip.groupText = groupText;
    HVTipManager::instance()->add(tip);
}

void HVToolTip::addWithGeometry(const QRect& geometry, QWidget* widget, const QString& text)
{
    HVTipManager::Tip tip = makeTip(widget, wholeWidget(), text);
    tip.geometry = geometry;
    HVTipManager::instance()->add(tip);
}

void HVToolTip::remove(QWidget* widget)
{
    remove(widget, wholeWidget());
}

void HVToolTip::remove(QWidget* widget, const QRect& rect)
{
    HVTipManager::instance()->remove(widget, rect);
}

QString HVToolTip::textFor(QWidget* widget, const QPoint& point)
{
    return HVTipManager::instance()->textFor(widget, point);
}

void HVToolTip::showNow(QWidget* widget, const QRect& rect, const QString& text, const QRect& geometry,
                        const QRect& alternativeGeometry)
{
    HVTipManager* manager = HVTipManager::instance();
    // The widget and the sticky state are set before the add, so the manager already has them when
    // the tip arrives.
    manager->setWidget(widget);
    manager->setSticky(true);
    HVTipManager::Tip tip = makeTip(widget, rect, text);
    tip.autoDelete = true;
    tip.geometry = geometry;
    tip.alternativeGeometry = alternativeGeometry;
    manager->add(tip);
}

void HVToolTip::hide()
{
    HVTipManager* manager = HVTipManager::instance();
    manager->hideTipAndSleep();
    // Ends the sticky state that showNow() began; otherwise later tips would stay on input too.
    manager->setSticky(false);
}

void HVToolTip::setGloballyEnabled(bool enabled)
{
    sGloballyEnabled = enabled;
}

bool HVToolTip::isGloballyEnabled()
{
    return sGloballyEnabled;
}

void HVToolTip::setWakeUpDelay(int milliseconds)
{
    HVTipManager::instance()->setWakeUpDelay(milliseconds);
}

QFont HVToolTip::font()
{
    // Qt keeps fonts and palettes per widget class name, so these four functions reach the tip
    // labels without needing one to exist.
    return QApplication::font(kTipLabelClass);
}

void HVToolTip::setFont(const QFont& font)
{
    QApplication::setFont(font, kTipLabelClass);
}

QPalette HVToolTip::palette()
{
    return QApplication::palette(kTipLabelClass);
}

void HVToolTip::setPalette(const QPalette& palette)
{
    QApplication::setPalette(palette, kTipLabelClass);
}
