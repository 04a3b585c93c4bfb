#pragma once

#include "common/widgets/hvemaildeckdialog.h"

// The game's deck mail: the product's name and subject, and the HTML frame
// of pictures from the product's web site around the deck list.
class VXEmailDeckDialog : public HVEmailDeckDialog
{
    Q_OBJECT

public:
    // The setting "<base>/web/<name>" of the maker's web site.
    static constexpr const char* kMakerPage = "maker";

    VXEmailDeckDialog(QWidget* parent, const char* name);

    QString htmlHeader() const override;
    QString htmlFooter() const override;
    QString deckFileDescription() const override;
    QString productTitle() const override;
    QString productAddress() const override;
};
