#pragma once
#include "archive/wiring.h"
#include "cards/categorie.h"
#include "cards/schedamoneta.h"
#include "cards/searchcriteria.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace calvetra {

class GradientBox;
class ListGroup;
class Picture;

// The search window of one catalogue: ten criteria on the first panel; "Cerca"
// lists every card that meets them as summary lines on the result panel, for
// good; a double-click loads the card of a line into the catalogue's card
// editor, which it finds through the wiring by the token in lblMemory.
class TfrmTrova : public QDialog {
    Q_OBJECT
public:
    TfrmTrova(QWidget *owner, const Wiring &wiring, TCategoria category);

    const TDescrittoreCategoria &descriptor() const { return m_descriptor; }

    QWidget *panAvvio;     // the criteria
    QWidget *panContainer; // the results

    // The criteria, in the order of their tab stops and of the Enter cycle.
    static constexpr int CriteriaCount = kSearchCriteriaCount;
    QLineEdit *txtDescrizione, *txtCodice, *txtNazione, *txtAnno, *txtTipologia, *txtMateriale, *txtPossessore,
        *txtRarita, *txtCatalogo, *txtNote;
    QLineEdit *criterion(int i) const { return m_criteria.at(std::size_t(i)).edit; }
    GradientBox *highlight(int i) const { return m_criteria.at(std::size_t(i)).highlight; }

    QPushButton *btnAnnulla;
    QPushButton *btnCerca;
    QLabel *lblAttendere;
    QLabel *lblConta;
    QLabel *lblMemory;

    Picture *imgLogo;
    QLabel *lblTrovate;
    ListGroup *list;

public slots:
    void FormCreate();
    void FormShow();
    void FormClose();
    void btnAnnullaClick();
    void btnChiudiClick();
    void btnCercaClick();
    void lstRecordsDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildCriteria();
    void buildResults();

    struct Criterion {
        QLineEdit *edit;
        GradientBox *highlight;
        const CardField *field;
    };

    const TDescrittoreCategoria &m_descriptor;
    const Wiring &m_wiring;
    std::array<Criterion, CriteriaCount> m_criteria{};
    bool m_clickedByMouse = false;
};

}
