/*
 * Builds the fixed-size help dialog, with a title, a read-only wrapping text, a PDF link with its
 * icon and a Chiudi button, and opens the manual on request. MostraGuida creates a per-use window
 * through openPerUse and fills its title and text in the setup step. The link's press and release
 * only switch its pressed look, and its click opens Guida.pdf from the program folder through
 * TMisc::Open.
 */
#include "shell/help/frmguida.h"

#include "platform/formbuilder.h"
#include "platform/gradientbox.h"
#include "platform/linktext.h"
#include "platform/perusewindow.h"
#include "platform/picture.h"
#include "platform/programfolder.h"
#include "platform/text.h"
#include "resources/pictures.h"
#include "shell/help/openurl.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace calvetra {

TfrmGuida::TfrmGuida(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("frmGuida"));
    makeFixedDialog(this, QStringLiteral(" Guida all'utilizzo del software"), 670, 572);
    setFont(defaultFont());
    fillBackground(this, Qt::white, QColor(0xBF, 0xD8, 0xEF));

    auto *panContainer = place<QWidget>(this, "panContainer", 0, 0, 642, 540);
    keepCentred(panContainer);

    auto *shpSfondo = place<GradientBox>(panContainer, "shpSfondo", 8, 8, 625, 89);
    shpSfondo->setFill(Qt::white);
    shpSfondo->setOutline(QColor(0xF5, 0xDE, 0xB3));
    auto *imgLogo = place<Picture>(panContainer, "imgLogo", 24, 16, 587, 69);
    imgLogo->setSource(picturePath(u"help_logo"));

    lblTitolo = place<QLabel>(panContainer, "lblTitolo", 8, 104);
    lblTitolo->setFont(uiFont(QStringLiteral("Arial"), 16, true));
    lblTitolo->setStyleSheet(QStringLiteral("color: #DC143C;"));
    // Without word wrap, adjustSize makes the label as wide as its text; MostraGuida repeats it
    // after replacing the title.
    lblTitolo->setWordWrap(false);
    lblTitolo->setText(QStringLiteral("Argomento della guida."));
    lblTitolo->adjustSize();

    txtGuida = place<QPlainTextEdit>(panContainer, "txtGuida", 8, 128, 625, 350);
    txtGuida->setReadOnly(true);
    txtGuida->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtGuida->setFont(uiFont(QStringLiteral("Verdana"), 12, true));
    txtGuida->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    imgPDF = place<Picture>(panContainer, "imgPDF", 8, 496, 27, 27);
    imgPDF->setSource(picturePath(u"icon_pdf"));
    lnkWeb = place<LinkText>(panContainer, "lnkWeb", 44, 500);
    lnkWeb->setText(QStringLiteral("Visualizza guida in formato PDF"));
    lnkWeb->adjustSize();
    lnkWeb->pairWith(imgPDF);

    btnChiudi = place<QPushButton>(panContainer, "btnChiudi", 472, 490, 161, 38);
    btnChiudi->setText(QStringLiteral("Chiudi"));
    btnChiudi->setCursor(Qt::PointingHandCursor);
    // In a QDialog an autoDefault button becomes the default one when it has focus; with
    // autoDefault off, Enter does not press Chiudi.
    btnChiudi->setAutoDefault(false);

    // Focus starts on Chiudi, and Tab moves from it to the text.
    setTabOrder(btnChiudi, txtGuida);
    btnChiudi->setFocus();

    connect(btnChiudi, &QPushButton::clicked, this, &TfrmGuida::btnChiudiClick);
    connect(lnkWeb, &LinkText::clicked, this, &TfrmGuida::lnkWebClick);
    connect(lnkWeb, &LinkText::pressed, this, &TfrmGuida::lnkWebMouseDown);
    connect(lnkWeb, &LinkText::released, this, &TfrmGuida::lnkWebMouseUp);
}

void TfrmGuida::showEvent(QShowEvent *event)
{
    centreOnScreen(this);
    QDialog::showEvent(event);
}

void TfrmGuida::btnChiudiClick()
{
    close();
}

void TfrmGuida::lnkWebClick()
{
    lnkWeb->setPressedLook(false);
    // The full path, made of the program folder joined directly to the file name, is wrapped in
    // double quotes before it is opened.
    TMisc::Open(u'"' + CartellaProgramma() + QStringLiteral("Guida.pdf") + u'"');
}

void TfrmGuida::lnkWebMouseDown()
{
    lnkWeb->setPressedLook(true);
}

void TfrmGuida::lnkWebMouseUp()
{
    lnkWeb->setPressedLook(false);
}

void MostraGuida(QWidget *owner, const QString &titolo, const QString &testo)
{
    openPerUse<TfrmGuida>(owner, [&](TfrmGuida &guida) {
        guida.lblTitolo->setText(titolo);
        guida.lblTitolo->adjustSize();
        // The help text goes through withDisplayLineBreaks before it fills the read-only editor.
        guida.txtGuida->setPlainText(withDisplayLineBreaks(testo));
    });
}

}
