#pragma once
#include "archive/categorie.h"
#include "archive/schedamoneta.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace calvetra {

class Picture;

// The card editor of one catalogue: the catalogue's current card in its
// controls, and every command on that card and on the catalogue. One
// long-lived instance per catalogue; the other windows of the catalogue read
// and write the current card through the public controls and routines.
class TfrmArchivio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmArchivio(TCategoria categoria, QWidget *parent = nullptr);
    ~TfrmArchivio() override;

    // The catalogue's one card editor, while it exists.
    static TfrmArchivio *istanza(TCategoria categoria);

    // How the windows that later parts of the program bring are opened; the
    // shell wires them in at start-up. An unset opener opens nothing.
    struct Aperture {
        std::function<void(TfrmArchivio &)> trova, mancolista, slideshow, stampa, anteprima, esporta, allegati,
            webcam;
    };
    static void impostaAperture(const Aperture &aperture);

    const TDescrittoreCategoria &categoria() const { return m_categoria; }

    // The 25 field controls in record order (edits and combo edits).
    static constexpr int NumeroCampi = 25;
    QWidget *campo(int i) const { return m_campi.at(std::size_t(i)); }
    QString testoCampo(int i) const;
    void impostaTestoCampo(int i, const QString &text);

    // The picture on screen (a copy) and a new one for it.
    QImage foto() const;
    void impostaFoto(const QImage &image);

    void MostraScheda(const TSchedaMoneta &scheda, int numeroScheda);
    TSchedaMoneta RaccogliScheda() const;
    void PulisciScheda();
    void CaricaFotoScheda();
    // Writes the picture on screen as the shown card's photo; false when it
    // could not be stored (the picture then stays on screen).
    bool SalvaFotoScheda();

    QLineEdit *txtDescrizione, *txtCodice, *txtNazione, *txtAnno, *txtZecca, *txtPeriodo, *txtTiratura;
    QComboBox *txtTipologia, *txtMateriale;
    QLineEdit *txtQuotazione, *txtRaffigurazione, *txtDisegnatore, *txtCatalogo, *txtLuogo, *txtColori;
    QComboBox *txtContorno;
    QLineEdit *txtPossessore, *txtDritto, *txtVerso;
    QComboBox *txtRarita, *txtCondizioni;
    QLineEdit *txtPeso, *txtDiametro, *txtSpessore, *txtNote;

    QCheckBox *chkMancolista;
    QLabel *lblFile01, *lblFile02, *lblFile03, *lblDesc01, *lblDesc02, *lblDesc03;
    QLabel *lblPosizione;
    QLabel *panInfo;
    Picture *imgFoto;
    Picture *imgBianco;
    QPushButton *btnFocus;

    // A command picture by its name ("cmdSalva", "btnZoomFoto").
    Picture *comando(const QString &name) const;
    // The status-line hint of a command or of the want-list box.
    static QString suggerimento(const QString &controlName, const TDescrittoreCategoria &categoria);

public slots:
    void FormCreate();
    void FormShow();
    void FormMouseMove();
    void cmdEsciClick();
    void cmdNuovoClick();
    void cmdDuplicaClick();
    void cmdSalvaClick();
    void cmdTrovaClick();
    void cmdFileClick();
    void cmdAnteprimaClick();
    void cmdStampaClick();
    void cmdPrimoClick();
    void cmdIndietroClick();
    void cmdAvantiClick();
    void cmdUltimoClick();
    void cmdEsportaClick();
    void cmdMancolistaClick();
    void cmdSlideshowClick();
    void cmdGuidaClick();
    void btnCaricaFotoClick();
    void btnWebcamClick();
    void btnSalvaFotoClick();
    void btnCancFotoClick();
    void btnZoomFotoClick();
    void btnFocusClick();

signals:
    // The editor closed: the main menu is to be shown.
    void chiusa();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void mostraPlaceholder();
    void apri(const std::function<void(TfrmArchivio &)> &opener);
    enum class Spostamento { Primo, Indietro, Avanti, Ultimo };
    void naviga(Spostamento verso);
    void cancellaSelezioneCombo(QComboBox *combo);

    const TCategoria m_idCategoria;
    const TDescrittoreCategoria &m_categoria;
    std::array<QWidget *, NumeroCampi> m_campi{};
    QWidget *m_container = nullptr;
    // The photo dialog remembers its last confirmed file and filter entry.
    QString m_ultimaFoto;
    int m_ultimoFiltroFoto = 0;
};

}
