/*
 * Runs a full-screen slide show for one catalogue. The timer fires every 6000 ms and calls the
 * same step as cmdAvanti. That step opens the card file and asks advanceSlide for the next step
 * from the hidden lblPosizione and the card count. The answer either shows a card's photo, starts
 * again or ends the show on an empty catalogue. The position lives only as text in lblPosizione.
 * Each photo is prepared in m_ahead one step early, and a photo that cannot be had shows the blank
 * picture.
 */
#include "browse/frmslideshow.h"

#include "cards/archiviocategoria.h"
#include "cards/archiviofoto.h"
#include "cards/messaggi.h"
#include "cards/slideshowstep.h"
#include "desktop/forms/accessibility.h"
#include "desktop/forms/dialogservice.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/perusewindow.h"
#include "desktop/forms/picturebox.h"
#include "platform/files.h"
#include "platform/formats.h"
#include "platform/text.h"
#include "resources/pictures.h"

#include <QLabel>
#include <QTimer>

namespace calvetra {

TfrmSlideshow::TfrmSlideshow(QWidget *owner, TCategoria category)
    : QDialog(owner), m_descriptor(calvetra::descriptor(category))
{
    setObjectName(QStringLiteral("frmSlideshow_") + m_descriptor.NomeCategoria);
    const PhotoPanel panel =
        makePhotoWindow(this, QStringLiteral(" Slide Show Calvetra"), QStringLiteral("Chiudi lo slide show"));
    panContainer = panel.container;
    imgFoto = panel.photo;
    onLeftClick(panContainer, [this] { panContainerClick(); });
    connect(imgFoto, &Picture::clicked, this, &TfrmSlideshow::imgFotoClick);

    // Holds the blank picture's source; showBlank copies it into imgFoto.
    imgBianco = placePicture(this, "imgBianco", {0, 0, 680, 483}, QStringLiteral("slideshow_bianco"));
    imgBianco->hide();
    cmdAvanti = placePicture(this, "cmdAvanti", {0, 0, 37, 39}, QStringLiteral("cmd_avanti"));
    // Clickable though hidden, so its click runs the advance step.
    cmdAvanti->setClickable(true);
    cmdAvanti->hide();
    // The timer's step, never shown: not a command of the user's.
    hideFromAssistiveTools(cmdAvanti);
    connect(cmdAvanti, &Picture::clicked, this, &TfrmSlideshow::cmdAvantiClick);
    lblPosizione = place<QLabel>(this, "lblPosizione", 0, 0);
    lblPosizione->hide();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // Six seconds between steps; the first step comes one interval after showing.
    Timer->setInterval(6000);
    connect(Timer, &QTimer::timeout, this, &TfrmSlideshow::TimerTimer);
    FormCreate();
}

TfrmSlideshow::~TfrmSlideshow() = default;

void TfrmSlideshow::FormCreate()
{
    ImpostaFormati();
}

void TfrmSlideshow::showEvent(QShowEvent *event)
{
    placeOnShow(this, event, ShowPlace::WholeScreen, [this] { FormShow(); });
    QDialog::showEvent(event);
}

void TfrmSlideshow::done(int result)
{
    // A closed show steps no more, freed or not.
    Timer->stop();
    QDialog::done(result);
}

void TfrmSlideshow::FormShow()
{
    fitPhotoPanel(this, {panContainer, imgFoto});
    // The blank picture stays until the first step.
    showBlank();
    Timer->start();
    // The first photo is decoded while the blank picture shows.
    prepareAhead(1);
}

void TfrmSlideshow::TimerTimer()
{
    cmdAvantiClick();
}

void TfrmSlideshow::cmdAvantiClick()
{
    SlideStep step{SlideStep::EmptyCatalogue};
    qint64 cards = 0;
    try {
        std::unique_ptr<ArchivioCategoria> cardFile = ApriArchivio(m_descriptor);
        // A blank position becomes "0", the same value StartAgain writes.
        if (trimControls(lblPosizione->text()).isEmpty())
            lblPosizione->setText(QStringLiteral("0"));
        cards = cardFile->count();
        // The step's kind selects one of the three cases below.
        step = advanceSlide(lblPosizione->text(), cards);
        if (step.kind == SlideStep::ShowCard)
            cardFile->read(step.card); // its content is not shown; a read that fails stops the show
    } catch (const std::exception &) {
        // The file is closed by now; no further step runs while the message is open.
        Timer->stop();
        dialogs().messageDlg(this, ErroreAccessoArchivio(), MsgDlgType::Error, MsgDlgButtons::OkCancel);
        return;
    }

    switch (step.kind) {
    case SlideStep::EmptyCatalogue:
        // Cleared so the next showing starts from the beginning.
        lblPosizione->clear();
        Timer->stop();
        dialogs().messageDlg(this, MessaggioArchivioVuoto(), MsgDlgType::Information, MsgDlgButtons::OkCancel);
        // An empty catalogue ends the show once the message is closed.
        close();
        return;
    case SlideStep::ShowCard:
        // subApriFoto reads this number to build the photo's path.
        lblPosizione->setText(QString::number(step.card));
        subApriFoto();
        // cardAfter names the card after this one among cards; its photo is prepared for the next
        // step.
        prepareAhead(cardAfter(step.card, cards));
        return;
    case SlideStep::StartAgain:
        // The photo on screen stays for one more interval.
        lblPosizione->setText(QStringLiteral("0"));
        prepareAhead(1);
        return;
    }
}

void TfrmSlideshow::subApriFoto()
{
    QImage slide;
    try {
        // If the folder or the image cannot be had, the throw leaves slide null and the blank
        // picture shows.
        makeFolder(photoFolder());
        // Takes this card's image at the photo control's size from m_ahead.
        slide = m_ahead.take(PercorsoFoto(m_descriptor, lblPosizione->text()), imgFoto->size());
    } catch (const std::exception &) {
        slide = QImage();
    }
    if (slide.isNull())
        showBlank();
    else
        imgFoto->setImage(slide);
}

void TfrmSlideshow::prepareAhead(qint64 cardNumber)
{
    // Card numbers start at 1; zero or less prepares nothing.
    if (cardNumber > 0)
        m_ahead.prepare(PercorsoFoto(m_descriptor, QString::number(cardNumber)), imgFoto->size());
}

void TfrmSlideshow::showBlank()
{
    // Drawn again at the picture's size rather than stretched from the hidden one.
    imgFoto->setSource(imgBianco->source());
}

void TfrmSlideshow::imgFotoClick()
{
    close();
}

void TfrmSlideshow::panContainerClick()
{
    close();
}

}
