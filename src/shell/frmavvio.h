#pragma once
#include "archive/categorie.h"

#include <QWidget>
#include <functional>

namespace calvetra {

class Picture;

// The main menu: one picture per catalogue and five small picture commands.
class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAvvio(QWidget *parent = nullptr);

    // The catalogue's card editor, once start-up has wired the editors in.
    using CardEditorLookup = std::function<QWidget *(TCategoria)>;
    void setCardEditorLookup(CardEditorLookup lookup);

    Picture *picture(const char *name) const;

public slots:
    void FormCreate();
    void imgEuro_02Click();
    void imgEuro_01Click();
    void imgCent_50Click();
    void imgCent_20Click();
    void imgCent_10Click();
    void imgCent_05Click();
    void imgCent_02Click();
    void imgCent_01Click();
    void imgAltriClick();
    void imgRaritaClick();
    void imgGuidaClick();
    void imgInfoClick();
    void imgCopyrightClick();
    void imgSitoClick();
    void imgEsciClick();

signals:
    void esciRichiesto();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showCardEditor(TCategoria categoria);
    CardEditorLookup m_cardEditor;
};

}
