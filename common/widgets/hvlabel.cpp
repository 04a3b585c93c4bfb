/*
 * Draws text and picture into a pixmap on each paint and turns raw mouse events into press, click,
 * double-click and link signals. Plain and rich text are drawn with the contents, engine text last
 * of all. With links enabled, drawing engine text also refreshes the link areas that the mouse
 * handlers search, so links respond only after a first paint. The size hints measure the same text
 * through layoutText. Slots may destroy the label during a signal, so the handlers check a guard
 * before they touch members again.
 */
#include "common/widgets/hvlabel.h"

#include "common/kernel/hvbuttonstate.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvstyle.h"
#include "common/kernel/hvtextdocument.h"
#include "common/kernel/hvtextengine.h"
#include "common/widgets/hveventguard.h"
#include "common/widgets/hvlabeltooltip.h"
#include "common/widgets/hvwidgetutils.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <QTimerEvent>

namespace {

// Stands for no limit when text is measured, and caps a larger maximum width in minimumSizeHint.
constexpr int kUnbounded = 32767;

} // namespace

HVLabel::HVLabel(QWidget* parent, const char* name, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    if (name)
        setObjectName(name);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The style comes last, so whatever it sets on the label stands over the defaults above.
    if (HVStyle* style = HVStyle::instance())
        style->polishLabel(this);
}

HVLabel::~HVLabel()
{
    // The override cursor belongs to the application, not to the label. Without this, a label
    // destroyed under the pointer would leave the pointing hand on everywhere.
    setOverLink(false);
}

void HVLabel::setTextAlignment(int flags)
{
    mTextAlignment = flags;
    update();
}

void HVLabel::setFontSize(int pointSize)
{
    mFontSize = pointSize;
    update();
}

void HVLabel::setFontFace(int fontId)
{
    mFontFace = fontId;
    update();
}

void HVLabel::setTextColor(const QColor& colour)
{
    mTextColor = colour;
    update();
}

void HVLabel::setPixmapSourceRect(const QRect& rect)
{
    mPixmapSourceRect = rect;
    mUsePixmapSourceRect = true;
}

void HVLabel::setLinksEnabled(bool enabled)
{
    mLinksEnabled = enabled;
    if (enabled) {
        // Without tracking, moves arrive only while a button is held, and hovering over a link
        // would go unnoticed.
        setMouseTracking(true);
        if (!mToolTip)
            mToolTip = std::make_unique<HVLabelToolTip>(this);
    } else {
        mToolTip.reset();
    }
}

void HVLabel::setText(const QString& text)
{
    if (text == mText)
        return;
    mText = text;
    // The rich document is built here and nowhere else, so the engine flag, text format,
    // alignment, word wrap and font should be set before the text. A later change of these does
    // not reach the document until a different text is set.
    if (!mUseTextEngine)
        buildRichText();
    updateGeometry();
    update();
}

void HVLabel::buildRichText()
{
    const bool hadRichText = mRichText != nullptr;
    mRichText.reset();
    const bool rich = textFormat() == Qt::RichText || (textFormat() == Qt::AutoText && Qt::mightBeRichText(mText));
    if (!rich)
        return;
    // Wrapping is switched on only when the label turns from plain to rich. A caller that switches
    // it off afterwards keeps that choice for as long as the following texts are rich too.
    if (!hadRichText)
        setWordWrap(true);
    QString markup = mText;
    // The info dialogs write their rich lines with line breaks.
    markup.replace('\n', QLatin1String("<br>"));
    // Horizontal alignment goes into the markup, since drawText only works out the vertical offset
    // for rich text.
    if (alignment() & Qt::AlignRight)
        markup.prepend("<div align=\"right\">");
    else if (alignment() & Qt::AlignHCenter)
        markup.prepend("<div align=\"center\">");
    if (!wordWrap())
        markup.prepend("<nobr>");
    mRichText = std::make_unique<HVTextDocument>();
    mRichText->setDocumentMargin(0);
    // Lines break between words only, never inside one.
    QTextOption option = mRichText->defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    mRichText->setDefaultTextOption(option);
    mRichText->setDefaultFont(font());
    mRichText->setHtml(markup);
}

int HVLabel::idAt(const QPoint& point) const
{
    return rect().contains(point) ? mId : -1;
}

void HVLabel::handleResize()
{
    repaint();
    QTimer::singleShot(0, this, qOverload<>(&QWidget::update));
}

const HVLinkArea* HVLabel::linkAt(const QPoint& point) const
{
    for (const HVLinkArea& area : mLinkAreas)
        if (area.rect.contains(point))
            return &area;
    return nullptr;
}

void HVLabel::setOverLink(bool over)
{
    // Override cursors form a stack in the application. Acting only on a change pairs each push
    // with exactly one pop, however often the mouse handlers call this.
    if (over == mOverLink)
        return;
    mOverLink = over;
    if (over)
        QApplication::setOverrideCursor(Qt::PointingHandCursor);
    else
        QApplication::restoreOverrideCursor();
}

void HVLabel::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
    const QPoint point = event->position().toPoint();
    const bool left = event->button() == Qt::LeftButton;
    // The flags set below remember which button went down on this label; the release handler
    // ignores a release without one, and the move handler uses them to press the label again.
    if (!mMouseEnabled || (!left && event->button() != Qt::RightButton) || !rect().contains(point))
        return;
    (left ? mLeftPressed : mRightPressed) = true;
    mDown = true;
    const HVEventGuard alive(this, event);
    emit pressed();
    if (!alive || !left)
        return;
    if (const HVLinkArea* link = linkAt(point)) {
        // The area is copied because a slot may cause a repaint, which replaces the list the
        // pointer leads into.
        const HVLinkArea area = *link;
        emit linkPressed(area.target, area.rect);
        if (alive)
            emit linkPressed(this, area.target, area.rect);
    }
}

void HVLabel::mouseReleaseEvent(QMouseEvent* event)
{
    event->ignore();
    if (!mLeftPressed && !mRightPressed)
        return;
    const bool left = event->button() == Qt::LeftButton;
    if (left)
        mLeftPressed = false;
    else if (event->button() == Qt::RightButton)
        mRightPressed = false;
    mDown = false;
    const QPoint point = event->position().toPoint();
    const HVEventGuard alive(this, event);
    emit released();
    if (!alive || !rect().contains(point))
        return;
    // The hover state is set by mouse moves alone, so a link counts as clicked only if a move has
    // found the pointer over one and the release point lies in an area.
    const HVLinkArea* link = left && mOverLink ? linkAt(point) : nullptr;
    if (link) {
        const HVLinkArea area = *link;
        emit linkReleased(area.target, area.rect);
        if (alive)
            emit linkReleased(this, area.target, area.rect);
        if (alive)
            emit linkClicked(area.target);
        if (alive)
            emit linkClicked(area.target, area.rect);
        if (alive)
            emit linkClicked(this, area.target, area.rect);
        // A click on a link ends here: it gives no plain click signals and does not count towards
        // a double click.
        return;
    }
    if (left)
        emit clicked();
    if (!alive)
        return;
    // Both values are taken once, before the signals, so all of them report the same click. Unlike
    // clicked, these signals are sent for the right button too.
    const int id = idAt(point);
    const int state = hvButtonState(*event);
    emit clickedWithButtonID(id);
    if (alive)
        emit clickedWithButtonState(state);
    if (alive)
        emit clickedWithButtonIDAndState(id, state);
    if (!alive)
        return;
    // A timer id of 0 means no click is waiting for a second one. Clicks at 0 and 200 ms both send
    // the click signals, and the second adds the double-click ones; a click at 300 ms instead
    // finds the timer expired and starts a new wait.
    if (mDoubleClickTimer == 0) {
        mDoubleClickTimer = startTimer(kDoubleClickMilliseconds);
        return;
    }
    emit doubleClickedWithButtonID(id);
    if (alive)
        emit doubleClickedWithButtonState(state);
    if (alive)
        emit doubleClickedWithButtonIDAndState(id, state);
    if (alive) {
        // Clearing the timer makes a third quick click count as a first one again.
        killTimer(mDoubleClickTimer);
        mDoubleClickTimer = 0;
    }
}

void HVLabel::mouseMoveEvent(QMouseEvent* event)
{
    event->ignore();
    if (!mMouseEnabled)
        return;
    const QPoint point = event->position().toPoint();
    const HVEventGuard alive(this, event);
    // Over the label: the pointer's position, as a grab keeps sending moves
    // to the pressed label.
    if (rect().contains(point)) {
        // Only a held button makes the label pressed again: with links on,
        // the label tracks the mouse, and a mere hover would otherwise
        // report a press, and a release when the pointer left.
        if (!mDown && (mLeftPressed || mRightPressed)) {
            mDown = true;
            emit pressed();
            if (!alive)
                return;
        }
        if (mLinksEnabled)
            setOverLink(linkAt(point) != nullptr);
        return;
    }
    if (mDown) {
        // The pointer was dragged off the label. The button flags stay set, so coming back with
        // the button still held sends pressed again.
        mDown = false;
        emit released();
        if (!alive)
            return;
        if (const HVLinkArea* link = linkAt(point)) {
            const HVLinkArea area = *link;
            emit linkReleased(area.target, area.rect);
            if (!alive)
                return;
            emit linkReleased(this, area.target, area.rect);
            if (!alive)
                return;
        }
    }
    setOverLink(false);
}

void HVLabel::leaveEvent(QEvent* event)
{
    setOverLink(false);
    QLabel::leaveEvent(event);
}

void HVLabel::timerEvent(QTimerEvent* event)
{
    // Other timers belong to the base class; the label's own one firing ends the wait for a second
    // click.
    if (event->timerId() != mDoubleClickTimer) {
        QLabel::timerEvent(event);
        return;
    }
    killTimer(mDoubleClickTimer);
    mDoubleClickTimer = 0;
}

QPixmap HVLabel::renderLook()
{
    QPixmap look(size());
    look.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the pixmap goes to the text engine, as a paint
        // device takes only one active painter at a time.
        QPainter painter(&look);
        painter.setFont(font());
        drawBackground(painter);
        drawFrame(&painter);
        drawContents(painter);
    }
    drawEngineText(&look);
    return look;
}

void HVLabel::paintEvent(QPaintEvent* event)
{
    if (width() <= 0 || height() <= 0)
        return;
    const QPixmap look = renderLook();
    QPainter(this).drawPixmap(0, 0, look);
}

void HVLabel::drawBackground(QPainter& painter)
{
    if (!HVWidgetUtils::tileBackground(painter, this, rect()))
        painter.fillRect(rect(), palette().color(backgroundRole()));
}

void HVLabel::drawContents(QPainter& painter)
{
    const QPixmap picture = pixmap();
    if (!picture.isNull()) {
        const QRect contents = contentsRect();
        const Qt::Alignment align = alignment();
        // The first case that fits wins: covering the label, then the source part, then the
        // top-left corner, then centring. One centre flag is enough to centre on both axes: a
        // picture of 20 by 10 in contents of 100 by 40 lands at 40, 15.
        if (mScaledPixmap)
            HVPaintUtils::fillWithPixmap(painter, rect(), picture);
        else if (mUsePixmapSourceRect)
            painter.drawPixmap(contents.topLeft(), picture, mPixmapSourceRect);
        else if ((align & Qt::AlignLeft) && (align & Qt::AlignTop))
            painter.drawPixmap(contents.topLeft(), picture);
        else if (align & (Qt::AlignHCenter | Qt::AlignVCenter))
            painter.drawPixmap(contents.width() / 2 - picture.width() / 2,
                               contents.height() / 2 - picture.height() / 2, picture);
    }
    drawText(painter, palette().color(foregroundRole()));
}

void HVLabel::drawText(QPainter& painter, const QColor& colour)
{
    // Engine text is drawn later by drawEngineText, straight into the pixmap.
    if (mUseTextEngine)
        return;
    const QRect contents = contentsRect();
    if (!mRichText) {
        if (mText.isEmpty())
            return;
        painter.setPen(colour);
        painter.drawText(rect(), int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0), mText);
        painter.setPen(Qt::black);
        return;
    }
    mRichText->setTextWidth(contents.width());
    const int textHeight = int(mRichText->size().height());
    // For contents 50 high and text 20 high the offset is 15 when centred and 30 at the bottom.
    // Centred text 70 high gets -10, and the clip cuts it at both ends.
    int offset = 0;
    if (alignment() & Qt::AlignVCenter)
        offset = (contents.height() - textHeight) / 2;
    else if (alignment() & Qt::AlignBottom)
        offset = contents.height() - textHeight;
    painter.save();
    painter.setClipRect(contents);
    painter.translate(contents.left(), contents.top() + offset);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    // The colour applies to text whose markup sets none of its own.
    context.palette.setColor(QPalette::Text, colour);
    mRichText->documentLayout()->draw(&painter, context);
    painter.restore();
}

void HVLabel::drawTextWithEngine(QPaintDevice* device, const QRect& target, const QColor& colour)
{
    HVTextEngine* engine = HVTextEngine::instance();
    engine->drawText(mText, mFontSize, mFontFace, device, rect(), target, colour.rgba(), mTextAlignment, 0);
    // The areas are read directly after the draw that produced them. With links off, the former
    // list is left as it is.
    if (mLinksEnabled)
        mLinkAreas = engine->linkAreas();
}

void HVLabel::drawEngineText(QPaintDevice* device)
{
    if (!mUseTextEngine || mText.isEmpty())
        return;
    // The text starts 2 pixels from the left and has 2 pixels less height: a label of 100 by 20
    // gives a target of 100 by 18 at 2, 0.
    drawTextWithEngine(device, QRect(2, 0, width(), height() - 2), mTextColor);
}

QRect HVLabel::plainTextBounds(int width, int hextra) const
{
    const QFontMetrics metrics(font());
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    // A negative width leaves the choice to this method. Wrapped text is tried at 80 letters'
    // width, then at half and at a quarter while it stays short and wide. With an x of 7 pixels
    // and no extra, a single line of 250 pixels skips the half step, as 250 is not over 280, and
    // is wrapped at 140.
    const bool trying = width < 0 && wordWrap();
    if (trying)
        width = 80 * metrics.horizontalAdvance('x');
    else if (width < 0)
        width = 2000;
    width -= hextra;
    QRect bounds = metrics.boundingRect(0, 0, width, 2000, flags, mText);
    if (trying && bounds.height() < 4 * metrics.lineSpacing() && bounds.width() > width / 2)
        bounds = metrics.boundingRect(0, 0, width / 2, 2000, flags, mText);
    if (trying && bounds.height() < 2 * metrics.lineSpacing() && bounds.width() > width / 4)
        bounds = metrics.boundingRect(0, 0, width / 4, 2000, flags, mText);
    return bounds;
}

QSize HVLabel::layoutText(int width) const
{
    int hextra = 2 * frameWidth();
    int vextra = hextra;
    const QPixmap picture = pixmap();
    if (picture.isNull()) {
        int m = indent();
        // A negative indent means automatic: half an x less the margin, but only with a frame.
        // Frame width 1, an x of 8 pixels and no margin give 4, so left-aligned text gets 2 + 4 =
        // 6 extra pixels across. Without a frame the value stays negative and nothing is added.
        if (m < 0 && frameWidth() > 0)
            m = QFontMetrics(font()).horizontalAdvance('x') / 2 - margin();
        if (m >= 0) {
            const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
            if (horizontal == 0 || (horizontal & (Qt::AlignLeft | Qt::AlignRight)))
                hextra += m;
            if (alignment() & (Qt::AlignTop | Qt::AlignBottom))
                vextra += m;
        }
    }
    QRect bounds;
    // A scaled picture adapts to the label and so does not determine its size; the text is
    // measured instead.
    if (!picture.isNull() && !mScaledPixmap) {
        bounds = picture.rect();
    } else if (!mText.isNull() && mUseTextEngine) {
        bounds = HVTextEngine::instance()
                     ->boundingRect(mText, mFontSize, mFontFace, mTextAlignment,
                                    QRect(0, 0, width == 0 ? kUnbounded : width, kUnbounded))
                     .adjusted(-1, -1, 1, 1);
    } else if (mRichText) {
        if (wordWrap()) {
            // Painting uses the same document, so the width it had is put back after measuring.
            const qreal former = mRichText->textWidth();
            mRichText->setTextWidth(width < 0 ? -1 : width - hextra);
            bounds = QRect(0, 0, qCeil(mRichText->idealWidth()), qCeil(mRichText->size().height()));
            mRichText->setTextWidth(former);
        } else {
            bounds = QRect(QPoint(0, 0), mRichText->size().toSize());
        }
    } else {
        bounds = plainTextBounds(width, hextra);
    }
    return QSize(bounds.width() + hextra, bounds.height() + vextra);
}

QSize HVLabel::minimumSizeHint() const
{
    // The width is measured at width 0 and the height at the widest the label may become, so the
    // two come from separate layouts.
    QSize size(layoutText(0).width(),
               layoutText(maximumWidth() >= kUnbounded ? kUnbounded : maximumWidth()).height());
    if (sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
        size.setWidth(-1);
    if (sizePolicy().verticalPolicy() == QSizePolicy::Ignored)
        size.setHeight(-1);
    return size;
}

QSize HVLabel::sizeHint() const
{
    return minimumSizeHint();
}

int HVLabel::heightForWidth(int width) const
{
    // Plain text without wrapping has the same height at any width, so the base class answers.
    if (!mRichText && !wordWrap() && !mUseTextEngine)
        return QWidget::heightForWidth(width);
    return layoutText(width).height();
}

void HVLabel::moveEvent(QMoveEvent* event)
{
    QLabel::moveEvent(event);
    // The background continues the parent's picture, so a new position needs a new rendering.
    update();
}

void HVLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    emit resized();
}

#include "moc_hvlabel.cpp"
