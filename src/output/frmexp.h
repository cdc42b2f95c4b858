#pragma once
#include "cards/categorie.h"

#include <QDialog>
#include <QTableView>
#include <memory>

class QLabel;

namespace calvetra {

class ArchivioCategoria;
class ExportGridModel;
class GradientBox;
class Picture;

// The export window's grid of cards.
class RecordGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;

    // Ends an edit still open in a cell, keeping what was typed in it.
    void commitOpenEdit();
};

// The export window of one catalogue: its cards in a grid whose editable
// columns change what is exported, never the card file, and the command
// that writes the catalogue's export document.
class TfrmExp : public QDialog {
    Q_OBJECT
public:
    TfrmExp(QWidget *owner, TCategoria category);
    ~TfrmExp() override;

    const TDescrittoreCategoria &descriptor() const { return m_descriptor; }
    ExportGridModel &records() const { return *m_records; }

    QWidget *panContainer;
    GradientBox *shpSfondo;
    Picture *imgLogo;
    Picture *icoHand;
    Picture *cmdEsporta;
    Picture *cmdGuida;
    Picture *cmdEsci;
    RecordGrid *grdRecords;
    GradientBox *shpInfo;
    QLabel *panInfo;

public slots:
    void FormShow();
    void cmdEsportaClick();
    void cmdGuidaClick();
    void cmdEsciClick();
    void FormMouseMove();

protected:
    // The catalogue's card file, opened for loading (created when missing).
    virtual std::unique_ptr<ArchivioCategoria> openCardFile();

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showAccessError();

    const TDescrittoreCategoria &m_descriptor;
    ExportGridModel *m_records;
    bool m_shown = false;
    bool m_loaded = false; // the whole card file is in the grid
};

}
