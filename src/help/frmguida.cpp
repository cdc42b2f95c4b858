/*
 * Builds the help window as a fixed-size dialog: a logo header, a title label, a read-only
 * wrapping text and a PDF link with a close button, all placed at fixed pixel positions.
 * MostraGuida fills the title and text of a new window through openPerUse, and openLink opens
 * Guida.pdf from the program folder.
 */
#include "help/frmguida.h"

#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"
#include "platform/programfolder.h"
#include "platform/text.h"
#include "help/openurl.h"

#include <QLabel>
#include <QPlainTextEdit>

#include <QPushButton>

namespace calvetra {

TfrmGuida::TfrmGuida(QWidget *owner)
    : LinkDialog(owner)
{
    setObjectName(QStringLiteral("frmGuida"));
    makeFixedDialog(this, QStringLiteral(" Guida all'utilizzo del software"), 670, 572);
    setFont(defaultFont());
    fillBackground(this, Qt::white, palette::kHelpBlue);

    auto *panContainer = place<QWidget>(this, "panContainer", 0, 0, 642, 540);
    keepCentred(panContainer);

    auto *shpSfondo = place<GradientBox>(panContainer, "shpSfondo", 8, 8, 625, 89);
    shpSfondo->setFill(Qt::white);
    shpSfondo->setOutline(palette::kWheat);
    placePicture(panContainer, "imgLogo", {24, 16, 587, 69}, QStringLiteral("help_logo"));

    // The label is placed with no size, and adjustSize then fits it to its text. MostraGuida
    // repeats adjustSize after changing the title, because a QLabel otherwise keeps its old size
    // and cuts off a longer title.
    lblTitolo = place<QLabel>(panContainer, "lblTitolo", 8, 104);
    lblTitolo->setFont(uiFont(QStringLiteral("Arial"), 16, true));
    lblTitolo->setStyleSheet(QStringLiteral("color: %1;").arg(palette::kTitleRed.name()));
    lblTitolo->setWordWrap(false);
    lblTitolo->setText(QStringLiteral("Argomento della guida."));
    lblTitolo->adjustSize();

    txtGuida = place<QPlainTextEdit>(panContainer, "txtGuida", 8, 128, 625, 350);
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setFont(uiFont(QStringLiteral("Verdana"), 12, true));
    // The scroll bar is always shown, so the wrapping width stays the same whether or not the text
    // overflows the box.
    txtGuida->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    imgPDF = placePicture(panContainer, "imgPDF", {8, 496, 27, 27}, QStringLiteral("icon_pdf"));
    placeLink(panContainer, {44, 500}, QStringLiteral("Visualizza guida in formato PDF"), imgPDF);
    placeCloseButton(panContainer, {472, 490, 161, 38});

    setTabOrder(btnChiudi, txtGuida);
    chainCommands(this, txtGuida);
    // The help text is named by its title.
    lblTitolo->setBuddy(txtGuida);
    btnChiudi->setFocus();
}

void TfrmGuida::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}

void TfrmGuida::openLink()
{
    // The folder is joined straight to the file name with no separator added, and the whole path
    // is wrapped in double quotes.
    TMisc::Open(u'"' + CartellaProgramma() + QStringLiteral("Guida.pdf") + u'"');
}

void MostraGuida(QWidget *owner, const QString &title, const QString &text)
{
    openPerUse<TfrmGuida>(owner, [&](TfrmGuida &help) {
        help.lblTitolo->setText(title);
        help.lblTitolo->adjustSize();
        help.txtGuida->setPlainText(withDisplayLineBreaks(text));
    });
}

}
