/*
 * Shows a match's information boxes and the dialogs that ask about a draw or adjournment offer.
 * One information box is up at a time: mInfoBoxShown marks it, later boxes wait hidden in
 * mQueuedInfoBoxes, and handleInfoButtonPressed brings up the next. Tech choices held in two
 * further queues are replayed once the boxes have run out or closeInfoBoxes has cleared them. An
 * offer's answer goes to the game, and handleCancelDraw or handleCancelAdjourn closes the dialog
 * through the closePopupDialog signal.
 */
#include "client/kernel/vxgamedatasource.h"

#include "client/ui/vxgamescreen.h"
#include "common/client/displayaction.h"
#include "common/kernel/displayactionarguments.h"
#include "common/kernel/hvpaintutils.h"
#include "common/kernel/hvtextflags.h"
#include "common/ui/hvgenericdialog.h"
#include "common/widgets/hvlabel.h"
#include "rules/controller/vxmaincontroller.h"
#include "rules/game/vxgame.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPalette>

#include <utility>

namespace {

constexpr int kInfoPictureSize = 96;
constexpr int kInfoTextWidth = 300;
const QColor kInfoPictureFrame("#979daf");

// The information box's place by its preset name, for the box's size hint
// and the screen's size.
QPoint presetPosition(const QString& name, const QSize& box, const QSize& screen)
{
    const int w = box.width(), h = box.height(), W = screen.width(), H = screen.height();
    // Places on the right or bottom are measured back from the screen's edge by the box's own
    // size. On a 1024 by 768 screen a 340 by 120 box at "bottomright" lands at (1024 - 340 - 324,
    // 768 - 120 - 273) = (360, 375). "center" ignores the box's size and gives (372, 284) there.
    const std::pair<const char*, QPoint> presets[] = {
        {"topleft", {28, 69}},
        {"topright", {W - w - 324, 100}},
        {"bottomleft", {28, H - h - 243}},
        {"bottomright", {W - w - 324, H - h - 273}},
        {"center", {(W - 280) / 2, (H - 200) / 2}},
        {"mozcaption", {266, 247}},
        {"hand", {268, H - 200}},
        {"go", {W - w - 126, H - h - 46}},
    };
    const QString key = name.toLower();
    for (const auto& [preset, position] : presets)
        if (key == QLatin1String(preset))
            return position;
    // An unknown name is no error: the box goes to the screen's top left corner.
    return QPoint(0, 0);
}

// The framed picture beside the box's text.
HVLabel* infoPicture(QWidget* parent, const QString& imageName)
{
    auto* picture = new HVLabel(parent, "pixmapLabel");
    picture->setFrameStyle(QFrame::Panel | QFrame::Raised);
    picture->setLineWidth(4);
    QPalette palette = picture->palette();
    // A raised panel draws its edges from the Light and Dark roles. They are set for all three
    // groups so that the frame keeps its colours when the window loses focus or is disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Button, kInfoPictureFrame);
        palette.setColor(group, QPalette::Dark, kInfoPictureFrame.darker(200));
        palette.setColor(group, QPalette::Light, kInfoPictureFrame.lighter(150));
    }
    picture->setPalette(palette);
    // The image stays null when nothing could be loaded, and the label is then returned as a frame
    // without a picture. A loaded one is stretched to a 96 by 96 square whatever its proportions.
    QImage image;
    HVPaintUtils::getImage(imageName, VXGameDataSource::kCardImageKind, image);
    if (!image.isNull())
        picture->setPixmap(QPixmap::fromImage(
            image.scaled(kInfoPictureSize, kInfoPictureSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    return picture;
}

} // namespace

bool VXGameDataSource::showInfoBox(const DisplayAction& action)
{
    const QString text = argText(action, 1);
    const QString buttonText = argText(action, 2);
    const QString imageName = argText(action, 3);
    argInt(action, 4);
    // Argument 5 has two forms. An integer is the x of a fixed point, with y in argument 6;
    // otherwise it is read as a preset name and argument 6 is left alone. So 200 and 150 give the
    // point (200, 150), while "go" is looked up in presetPosition.
    const bool atPoint = action.hasArg(5) && action.getArg(5).isIntegerValue();
    const QPoint point = atPoint ? QPoint(argInt(action, 5), argInt(action, 6)) : QPoint();
    const QString preset = atPoint ? QString() : argText(action, 5);

    auto* box = new HVGenericDialog(mGameScreen, "infoBox", Qt::Window | Qt::FramelessWindowHint);
    // The box deletes itself when closed, so the queue must hold it by QPointer and test the
    // pointer before use.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTabsEnabled(false);
    box->setSlimFrame(true);
    box->buildFrame();
    auto* content = new QWidget(box);
    content->setObjectName("textDialogContent");
    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    auto* label = new HVLabel(content, "textLabel");
    label->setMaximumWidth(kInfoTextWidth);
    label->setUseTextEngine(true);
    label->setFontFace(1);
    label->setFontSize(11);
    label->setTextColor(Qt::black);
    label->setTextAlignment(kTextAlignLeft | kTextAlignTop | kTextWordBreak);
    label->setWordWrap(true);
    label->setLinksEnabled(true);
    label->setText(text);
    layout->addWidget(label, 0);
    layout->addSpacing(10);
    if (!imageName.isEmpty()) {
        layout->addWidget(infoPicture(content, imageName), 0, Qt::AlignRight | Qt::AlignTop);
        layout->addSpacing(10);
    }
    if (!buttonText.isEmpty())
        box->setupOkDialog(content);
    else
        box->setupOneButton(content, QString());
    box->connectLabelLinks(label);

    // The place is worked out after the content is set up, because the presets depend on the box's
    // size hint. Without a game screen the box is still shown or queued, but neither placed nor
    // given link handling.
    if (mGameScreen) {
        const QPoint at = atPoint ? point : presetPosition(preset, box->sizeHint(), mGameScreen->size());
        mGameScreen->placeWidget(box, at.x(), at.y());
    }
    // A box that arrives while another is up is fully built and wired but stays hidden until its
    // turn, in order of arrival.
    if (mInfoBoxShown) {
        box->hide();
        mQueuedInfoBoxes.append(box);
    } else {
        box->show();
        mInfoBoxShown = true;
    }
    connect(box, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &VXGameDataSource::handleInfoButtonPressed);
    connect(this, &VXGameDataSource::closeInfoBox, box, &QWidget::close);
    if (mGameScreen) {
        connect(box, &HVGenericDialog::linkPressed, mGameScreen, &VXGameScreen::handleDialogLinkPressed);
        connect(box, &HVGenericDialog::linkReleased, mGameScreen, &VXGameScreen::handleDialogLinkReleased);
        mGameScreen->activateWindow();
    }
    return true;
}

void VXGameDataSource::handleInfoButtonPressed()
{
    // A tutorial's script may wait for the box to be dismissed.
    if (auto* controller = dynamic_cast<VXMainController*>(mGame))
        controller->infoButtonPressed();
    while (!mQueuedInfoBoxes.isEmpty()) {
        // A box whose screen went is gone with it.
        if (const QPointer<HVGenericDialog> next = mQueuedInfoBoxes.takeFirst()) {
            next->show();
            return;
        }
    }
    // Reached only when no queued box was left to show. While one is shown the flag stays true, so
    // that a box arriving later still joins the queue instead of covering it.
    mInfoBoxShown = false;
    replayDeferredTechChoices();
}

void VXGameDataSource::closeInfoBoxes()
{
    emit closeInfoBox();
    mInfoBoxShown = false;
    // The member is emptied before the loop, so no later button press can bring one of these boxes
    // back. The signal above has already closed the boxes connected to it; asking again for the
    // deletion of one whose deletion is pending does no harm.
    for (const QPointer<HVGenericDialog>& box : std::exchange(mQueuedInfoBoxes, {})) {
        if (box) {
            box->hide();
            box->deleteLater();
        }
    }
    replayDeferredTechChoices();
}

void VXGameDataSource::replayDeferredTechChoices()
{
    // Each list is moved out before its signals go out, so a choice queued by a slot meanwhile
    // waits for the next replay and does not disturb this loop. The stored order differs from the
    // signal's: the choices are kept last but sent second.
    for (const auto& [first, third, choices] : std::exchange(mQueuedTurnTechChoices, {})) {
        emit displayTurnTechChoice(first, choices, third);
        playGameSound(20031);
    }
    for (const auto& [first, choices] : std::exchange(mQueuedStarSystemTechChoices, {})) {
        emit displayStarSystemTechChoice(first, choices);
        playGameSound(20031);
    }
}

// Common to both offers, which differ in title and in the two methods to call. The left button is
// "No" and the right one "Yes", the reverse of handleConfirmConcede, so the connections must
// follow the label order given to setupMessage.
void VXGameDataSource::showOffer(const QString& title, const QString& text, void (VXGameDataSource::*refuse)(),
                                 void (VXGameDataSource::*accept)())
{
    auto* dialog = new HVGenericDialog(mGameScreen, nullptr, Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->buildFrame();
    dialog->setDialogTitle(title);
    dialog->setupMessage(text, tr("No"), tr("Yes"));
    if (mGameScreen)
        mGameScreen->centerWidget(dialog, false);
    dialog->show();
    // "No" leaves the box to the offer's end, which the refusal brings back
    // (closePopupDialog); "Yes" closes it at once.
    connect(dialog, qOverload<>(&HVGenericDialog::leftButtonClicked), this, refuse);
    // Slots run in the order they were connected: the acceptance reaches the game before the
    // dialog closes.
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), this, accept);
    connect(dialog, qOverload<>(&HVGenericDialog::rightButtonClicked), dialog, &QWidget::close);
    connect(this, &VXGameDataSource::closePopupDialog, dialog, &QWidget::close);
    mPopupDialogOpen = true;
}

void VXGameDataSource::handleOfferDraw(const QString& text)
{
    showOffer(tr("Draw"), text, &VXGameDataSource::handleCancelDrawPressed, &VXGameDataSource::handleAcceptDrawPressed);
}

void VXGameDataSource::handleOfferAdjourn(const QString& text)
{
    showOffer(tr("Adjourn"), text, &VXGameDataSource::handleCancelAdjournPressed,
              &VXGameDataSource::handleAcceptAdjournPressed);
}

// Ends a draw offer on the board, whichever dialog is up: closePopupDialog is connected both to
// the offer's dialog and to the waiting dialog of the side that made it. The flag is cleared
// first, so slots of the signal already see no dialog open.
void VXGameDataSource::handleCancelDraw()
{
    mPopupDialogOpen = false;
    emit closePopupDialog();
}

void VXGameDataSource::handleCancelAdjourn()
{
    mPopupDialogOpen = false;
    emit closePopupDialog();
}

// Serves as "No" on a received offer and as "Cancel" while waiting on one's own. It only sends the
// answer; the dialog stays up until handleCancelDraw runs.
void VXGameDataSource::handleCancelDrawPressed()
{
    if (mGame)
        mGame->answerDrawOffer(mGame->getMyPlayerID(), false);
}

void VXGameDataSource::handleAcceptDrawPressed()
{
    if (mGame)
        mGame->answerDrawOffer(mGame->getMyPlayerID(), true);
}

void VXGameDataSource::handleCancelAdjournPressed()
{
    if (mGame)
        mGame->answerAdjournOffer(mGame->getMyPlayerID(), false);
}

void VXGameDataSource::handleAcceptAdjournPressed()
{
    if (mGame)
        mGame->answerAdjournOffer(mGame->getMyPlayerID(), true);
}
