// The attachments window's form: where every control of the three slots
// stands and what each is bound to.
#include "archive/frmallegacartella.h"

#include "desktop/forms/formbuilder.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/palette.h"
#include "desktop/forms/picturebox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <tuple>

namespace calvetra {
namespace {

using Handler = void (TfrmAllegaCartella::*)();

// Slot N lies 120 pixels under slot N - 1; the positions below are slot 1's.
constexpr int kSlotStep = 120;

// One slot's captions and its four handlers. buildForm connects entry i's handlers to slot i's
// controls, so they must be the ones for form slot i + 1.
struct SlotForm {
    const char *fileCaption;
    const char *descriptionCaption;
    const char *clearName; // for assistive tools
    Handler browse, open, clear, nameChanged;
};

// Entry order must follow m_slots: entry 0 holds the 01 handlers, and those call pick(0),
// openStored(0) and followName(0).
const SlotForm kSlotForms[TfrmAllegaCartella::SlotCount] = {
    {"Nome 1° file allegato:", "Descrizione 1° file allegato:",
     "Cancella il nome del 1° file allegato", &TfrmAllegaCartella::btnSfoglia01Click,
     &TfrmAllegaCartella::btnApri01Click, &TfrmAllegaCartella::imgCancella01Click,
     &TfrmAllegaCartella::txtFile01Change},
    {"Nome 2° file allegato:", "Descrizione 2° file allegato:",
     "Cancella il nome del 2° file allegato", &TfrmAllegaCartella::btnSfoglia02Click,
     &TfrmAllegaCartella::btnApri02Click, &TfrmAllegaCartella::imgCancella02Click,
     &TfrmAllegaCartella::txtFile02Change},
    {"Nome 3° file allegato:", "Descrizione 3° file allegato:",
     "Cancella il nome del 3° file allegato", &TfrmAllegaCartella::btnSfoglia03Click,
     &TfrmAllegaCartella::btnApri03Click, &TfrmAllegaCartella::imgCancella03Click,
     &TfrmAllegaCartella::txtFile03Change},
};

// Pads the number to two digits: ("txtFile", 1) gives "txtFile01" and ("lblCampo", 6) gives
// "lblCampo06". These names match the member names set at the end of buildForm.
QByteArray numbered(const char *prefix, int n)
{
    return QByteArray(prefix) + QByteArray::number(n).rightJustified(2, '0');
}

// The label is sized to its UTF-8 text, which carries "°".
QLabel *caption(QWidget *parent, const QByteArray &name, int x, int y, const char *text)
{
    auto *label = place<QLabel>(parent, name.constData(), x, y);
    label->setText(QString::fromUtf8(text));
    label->adjustSize();
    return label;
}

}

// Runs once from the constructor. It lays out the fixed window, then the three slots, the two
// commands and the hidden token label, and finally copies the built controls into the named
// members.
void TfrmAllegaCartella::buildForm()
{
    makeFixedDialog(this, QStringLiteral(" Allega file"), 634, 534);
    setFont(defaultFont());
    fillBackground(this, palette::kLightGrey, Qt::white);

    // A 609×503 container inside the 634×534 window, which keepCentred holds in the middle.
    panContainer = place<QWidget>(this, "panContainer", 0, 0, 609, 503);
    keepCentred(panContainer);
    QWidget *c = panContainer;
    shpSfondo = placeShape(c, {"shpSfondo", {8, 8, 593, 433}, Qt::white, Qt::white});
    imgLogo = placePicture(c, "imgLogo", {20, 20, 543, 49}, QStringLiteral("allega_logo"));

    const QFont fileFont = uiFont(QStringLiteral("Verdana"), 12, true);
    QPalette greyText;
    greyText.setColor(QPalette::Text, palette::kReadOnlyGrey);

    // The loop gathers each slot's controls here, and they are copied into the named members at
    // the end.
    std::array<GradientBox *, SlotCount> shapes{};
    std::array<QLabel *, 2 * SlotCount> captions{};
    std::array<Picture *, SlotCount> clears{};
    std::array<QPushButton *, SlotCount> browses{};
    // The last widget in the tab chain so far. It carries across slots, so tab runs through each
    // slot's name, Sfoglia, Apri and description before the next slot.
    QWidget *previous = nullptr;
    for (int i = 0; i < SlotCount; ++i) {
        const SlotForm &form = kSlotForms[i];
        const int n = i + 1;
        // Slot 3 (i = 2) sits 240 pixels lower, so its name field is at y 108 + 240 = 348.
        const int dy = kSlotStep * i;
        shapes[std::size_t(i)] = placeShape(c, {numbered("shpFile", n).constData(), {16, 80 + dy, 577, 113},
                                                palette::kSlotBlue, Qt::white});
        // Slot n's captions are lblCampo(2n − 1) for the name and lblCampo(2n) for the
        // description; slot 2 gets lblCampo03 and lblCampo04.
        captions[std::size_t(2 * i)] = caption(c, numbered("lblCampo", 2 * n - 1), 28, 90 + dy, form.fileCaption);

        auto *file = place<QLineEdit>(c, numbered("txtFile", n).constData(), 28, 108 + dy, 338, 22);
        // The name cannot be typed; it changes only through Sfoglia, the clear picture or
        // showAttachmentsOf.
        file->setReadOnly(true);
        file->setFont(fileFont);
        file->setPalette(greyText);

        Picture *clear = placePicture(c, numbered("imgCancella", n).constData(), {370, 108 + dy, 22, 22},
                                      QStringLiteral("img_cancella"));
        clear->setClickable(true);
        // It has no caption of its own: named by what it does to the name beside it.
        clear->setAccessibleName(QString::fromUtf8(form.clearName));
        clears[std::size_t(i)] = clear;

        QPushButton *browse = placeButton(c, numbered("btnSfoglia", n).constData(), {400, 104 + dy, 86, 28},
                                          QStringLiteral("Sfoglia..."));
        browses[std::size_t(i)] = browse;
        QPushButton *open = placeButton(c, numbered("btnApri", n).constData(), {494, 104 + dy, 86, 28},
                                        QStringLiteral("Apri"));
        // Starts disabled; followName enables it once the name text, trimmed, is not empty.
        open->setEnabled(false);

        captions[std::size_t(2 * i + 1)] = caption(c, numbered("lblCampo", 2 * n), 28, 140 + dy,
                                                   form.descriptionCaption);
        auto *description = place<QLineEdit>(c, numbered("txtDesc", n).constData(), 28, 158 + dy, 552, 22);
        description->setFont(fileFont);
        captions[std::size_t(2 * i)]->setBuddy(file);
        captions[std::size_t(2 * i + 1)]->setBuddy(description);

        // pick, openStored and followName reach slot i's controls through this entry.
        m_slots[std::size_t(i)] = {file, description, open};

        connect(browse, &QPushButton::clicked, this, form.browse);
        connect(open, &QPushButton::clicked, this, form.open);
        connect(clear, &Picture::clicked, this, form.clear);
        // textChanged also fires when code sets the text, so names set by showAttachmentsOf or
        // pick update Apri too.
        connect(file, &QLineEdit::textChanged, this, form.nameChanged);

        for (QWidget *w : std::initializer_list<QWidget *>{file, browse, open, description}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }

    btnAnnulla = placeButton(c, "btnAnnulla", {312, 456, 126, 32}, QStringLiteral("Annulla"));
    btnApplica = placeButton(c, "btnApplica", {447, 456, 154, 32}, QStringLiteral("Applica e chiudi"));
    // After the last slot's description, tab goes to Applica and then Annulla.
    setTabOrder(previous, btnApplica);
    setTabOrder(btnApplica, btnAnnulla);
    chainCommands(this, btnAnnulla);
    connect(btnAnnulla, &QPushButton::clicked, this, &TfrmAllegaCartella::btnAnnullaClick);
    connect(btnApplica, &QPushButton::clicked, this, &TfrmAllegaCartella::btnApplicaClick);

    // Holds the category token that btnApplicaClick uses to find the card editor. It stays hidden,
    // and its text is "lblMemory" until a token is set.
    lblMemory = place<QLabel>(c, "lblMemory", 16, 456);
    lblMemory->setText(QStringLiteral("lblMemory"));
    lblMemory->hide();

    // The named controls.
    std::tie(shpFile01, shpFile02, shpFile03) = std::tuple(shapes[0], shapes[1], shapes[2]);
    // The captions go to the named labels in creation order, name caption then description caption
    // for each slot.
    std::tie(lblCampo01, lblCampo02, lblCampo03, lblCampo04, lblCampo05, lblCampo06) =
        std::tuple(captions[0], captions[1], captions[2], captions[3], captions[4], captions[5]);
    std::tie(txtFile01, txtFile02, txtFile03) = std::tuple(m_slots[0].file, m_slots[1].file, m_slots[2].file);
    std::tie(txtDesc01, txtDesc02, txtDesc03) =
        std::tuple(m_slots[0].description, m_slots[1].description, m_slots[2].description);
    std::tie(btnApri01, btnApri02, btnApri03) = std::tuple(m_slots[0].open, m_slots[1].open, m_slots[2].open);
    std::tie(btnSfoglia01, btnSfoglia02, btnSfoglia03) = std::tuple(browses[0], browses[1], browses[2]);
    std::tie(imgCancella01, imgCancella02, imgCancella03) = std::tuple(clears[0], clears[1], clears[2]);
}

}
