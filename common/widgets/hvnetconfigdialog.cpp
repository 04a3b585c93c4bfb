/*
 * Turns the stored network settings into an editable form and, on Save, turns the form back into
 * one settings value that is written and applied. buildContents creates the fields and keeps
 * pointers to them, and save reads those pointers, so the contents must be built before save can
 * run. Whether the port option is shown must be settled before building, as it decides the rows,
 * the height and whether a port-80 box exists at all.
 */
#include "common/widgets/hvnetconfigdialog.h"

#include "common/kernel/hvnetworksettings.h"
#include "common/kernel/hvstyle.h"
#include "common/networking/networkservice.h"
#include "common/widgets/hvcheckbox.h"
#include "common/widgets/hvdropdownbutton.h"
#include "common/widgets/hvlabel.h"
#include "common/widgets/hvlineedit.h"
#include "common/widgets/hvwidgetutils.h"

#include <QGridLayout>
#include <QSpacerItem>

namespace {

constexpr int kWideLabelWidth = 380;
constexpr int kEditWidth = 150;

HVLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new HVLabel(parent, name);
    label->setText(text);
    return label;
}

HVLabel* makeWrappedLabel(QWidget* parent, const char* name, const QString& text)
{
    HVLabel* label = makeLabel(parent, name, text);
    label->setWordWrap(true);
    return label;
}

} // namespace

HVNetConfigDialog::HVNetConfigDialog(QWidget* parent, const char* name)
    : HVGenericDialog(parent, name, Qt::Window | Qt::FramelessWindowHint)
{
    // Qt deletes the dialog once it has closed, so it must be created with new, and no plain
    // pointer to it may be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
}

HVLineEdit* HVNetConfigDialog::makeEdit(QWidget* parent, const char* name, const QString& text, int maxLength)
{
    // The length limit is set before the text, and a line edit cuts longer text to its limit, so
    // an overlong stored value shows shortened.
    auto* edit = new HVLineEdit(parent, name);
    edit->setMaxLength(maxLength);
    edit->setText(text);
    edit->applyFontSize();
    return edit;
}

// Fills a grid of four columns from the top. A plain "row" keeps the next widget on the same line,
// and "row++" ends the line, so the last widget of each line must carry the increment. With the
// port option the fields end on row 8; without it the first two rows drop out and they end on row
// 6.
void HVNetConfigDialog::buildContents()
{
    const HVNetworkSettings stored = HVNetworkSettings::read();
    setDialogTitle(tr("Network Prefs"));
    enableCloseButton();
    enableHelpButton("configuration.");
    // The larger height makes room for the two extra rows of the port option.
    setMinimumHeight(mShowPortOption ? 450 : 300);

    auto* content = new QWidget(this);
    if (HVStyle* style = HVStyle::instance())
        HVWidgetUtils::setBackgroundPixmap(content, style->parchmentPixmap(this));
    content->setMaximumWidth(440);
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->setSpacing(5);
    int row = 0;

    // When this block is skipped, mPortCheckBox stays null, which save has to allow for.
    if (mShowPortOption) {
        const QString portText = tr("The game server uses port %1 by default. If you are consistently unable to "
                                    "access the game at login, try enabling the use of port 80 instead.")
                                     .arg(NetworkService::sDefaultPort);
        grid->addWidget(makeWrappedLabel(content, "portTextLabel", portText), row++, 0, 1, 4);
        // Without the "<" that trailed the bold text in the label's first
        // wording, a typo the label would have shown as it stands.
        HVLabel* port80Label = makeLabel(content, "port80Label", tr("<b>Use Port 80</b>"));
        port80Label->setFixedWidth(kWideLabelWidth);
        grid->addWidget(port80Label, row, 0, Qt::AlignVCenter);
        mPortCheckBox = new HVCheckBox(content, "portCheckBox");
        mPortCheckBox->setChecked(stored.mPort80);
        grid->addWidget(mPortCheckBox, row++, 1);
    }

    const QString socksText =
        mShowPortOption ? tr("You may also use either SOCKS 4 or 5 to connect to the server. Be sure to select the "
                             "correct SOCKS version number to use. With SOCKS 5, we support "
                             "username/password-based authentication.")
                        : tr("You may use either SOCKS 4 or 5 to connect to the server. Be sure to select the "
                             "correct SOCKS version number to use. With SOCKS 5, we support "
                             "username/password-based authentication.");
    HVLabel* socksTextLabel = makeWrappedLabel(content, "socksTextLabel", socksText);
    socksTextLabel->setFixedWidth(kWideLabelWidth);
    grid->addWidget(socksTextLabel, row++, 0, 1, 4);

    grid->addWidget(makeLabel(content, "socksLabel", tr("<b>Use SOCKS</b>")), row, 0, Qt::AlignVCenter);
    mSocksCheckBox = new HVCheckBox(content, "socksCheckBox");
    mSocksCheckBox->setChecked(stored.mUseSocks);
    grid->addWidget(mSocksCheckBox, row, 1);
    // The expanding spacer takes the spare width in column 2 and so pushes the SOCKS version and
    // user fields in column 3 to the right.
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 2);
    grid->addWidget(makeLabel(content, "socksVersionLabel", tr("<b>SOCKS Version:</b>")), row++, 3);

    mSocksVersionDrop = new HVDropDownButton(content, "socksVersionDD");
    mSocksVersionDrop->setShowSelection(true);
    // The ids are the version numbers themselves: the stored version selects an entry here, and
    // save puts the selected id straight back into mSocksVersion.
    mSocksVersionDrop->insertItem(tr("SOCKS v4"), 4);
    mSocksVersionDrop->insertItem(tr("SOCKS v5"), 5);
    mSocksVersionDrop->itemSelected(stored.mSocksVersion);
    grid->addWidget(mSocksVersionDrop, row++, 3);

    HVLabel* hostLabel = makeLabel(content, "proxyHostLabel", tr("<b>Proxy Host name:</b>"));
    hostLabel->setFixedWidth(kEditWidth);
    grid->addWidget(hostLabel, row, 0, 1, 2);
    grid->addWidget(makeLabel(content, "proxyUserLabel", tr("<b>Proxy User name:</b>")), row++, 3);

    mProxyHostEdit = makeEdit(content, "proxyHost", stored.mProxyHost, 255);
    mProxyHostEdit->setFixedWidth(kEditWidth);
    // The host field spans columns 0 to 2, so its width does not stretch the narrow check box
    // column.
    grid->addWidget(mProxyHostEdit, row, 0, 1, 3);
    mProxyUserEdit = makeEdit(content, "proxyUser", stored.mProxyUser, 64);
    mProxyUserEdit->setFixedWidth(kEditWidth);
    grid->addWidget(mProxyUserEdit, row++, 3);

    grid->addWidget(makeLabel(content, "proxyPortLabel", tr("<b>Proxy Port:</b>")), row, 0);
    grid->addWidget(makeLabel(content, "proxyPassLabel", tr("<b>Proxy Password:</b>")), row++, 3);

    mProxyPortEdit = makeEdit(content, "proxyPort", QString::number(stored.mProxyPort), 7);
    mProxyPortEdit->setFixedSize(50, 20);
    grid->addWidget(mProxyPortEdit, row, 0);
    mProxyPassEdit = makeEdit(content, "proxyPass", stored.mProxyPassword, 64);
    // This masks only what is drawn; text() still returns the typed password, which save needs.
    mProxyPassEdit->setEchoMode(QLineEdit::Password);
    grid->addWidget(mProxyPassEdit, row++, 3);
    // By now row is one past the last used row, so the stretch collects the spare height below the
    // fields and keeps them together at the top.
    grid->setRowStretch(row, 1);

    setupTwoButtons(content, tr("Cancel"), tr("Save"));
    // The signal has overloads, and qOverload<>() picks the one without arguments. Left is Cancel
    // and right is Save, in the order given to setupTwoButtons.
    connect(this, qOverload<>(&HVGenericDialog::leftButtonClicked), this, &HVGenericDialog::closeDialog);
    connect(this, qOverload<>(&HVGenericDialog::rightButtonClicked), this, &HVNetConfigDialog::save);
}

void HVNetConfigDialog::save()
{
    HVNetworkSettings values;
    // The pointer test comes before isChecked because the box exists only when the port option was
    // built; without it the value is false.
    values.mPort80 = mShowPortOption && mPortCheckBox && mPortCheckBox->isChecked();
    values.mUseSocks = mSocksCheckBox->isChecked();
    values.mSocksVersion = mSocksVersionDrop->selectedValue();
    values.mProxyHost = mProxyHostEdit->text();
    values.mProxyUser = mProxyUserEdit->text();
    values.mProxyPassword = mProxyPassEdit->text();
    // Text that is no number is port 0.
    values.mProxyPort = mProxyPortEdit->text().toInt();
    // Closing comes last, since the dialog and its fields may be deleted once it has closed.
    values.write();
    values.applyToNetworkService();
    closeDialog();
}

#include "moc_hvnetconfigdialog.cpp"
