#pragma once
#include <QDialog>

namespace calvetra {

class ListGroup;
class Picture;
class TfrmArchivio;
struct TDescrittoreCategoria;

// The want list of one catalogue: every card flagged for it, as summary
// lines read afresh at each showing; a double-click loads the card of a line
// into the catalogue's card editor.
class TfrmMancolista : public QDialog {
    Q_OBJECT
public:
    TfrmMancolista(QWidget *owner, TfrmArchivio &editor);

    QWidget *panContainer;
    Picture *imgLogo;
    ListGroup *list;

public slots:
    void FormCreate();
    void FormShow();
    void FormClose();
    void btnChiudiClick();
    void lstRecordsDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    TfrmArchivio &m_editor;
    const TDescrittoreCategoria &m_descriptor;
};

}
