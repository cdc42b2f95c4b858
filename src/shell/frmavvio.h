#pragma once
#include "cards/categorie.h"

#include <QWidget>

namespace calvetra {

class Picture;
class Wiring;

// The main menu: one picture per catalogue and five small picture commands.
class TfrmAvvio : public QWidget {
    Q_OBJECT
public:
    // Finds each catalogue's card editor through the wiring.
    explicit TfrmAvvio(Wiring &wiring, QWidget *parent = nullptr);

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
    void exitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void showCardEditor(TCategoria category);
    Wiring &m_wiring;
};

}
