#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace calvetra {

class GradientBox;
class Picture;
class TfrmArchivio;
class Wiring;

// The attachments window of every catalogue: three slots, each the name of a
// file in the attachment store and its description. A picked file is copied
// into the store at once; the six values reach the card editor that the
// category token in lblMemory names only when applied.
class TfrmAllegaCartella : public QDialog {
    Q_OBJECT
public:
    // The wiring finds the card editor to apply into.
    TfrmAllegaCartella(QWidget *owner, const Wiring &wiring);

    // The slots start from the card editor's six hidden labels, trimmed.
    void showAttachmentsOf(const TfrmArchivio &editor);

    static constexpr int SlotCount = 3;

    QWidget *panContainer;
    GradientBox *shpSfondo;
    Picture *imgLogo;
    GradientBox *shpFile01, *shpFile02, *shpFile03;
    QLabel *lblCampo01, *lblCampo02, *lblCampo03, *lblCampo04, *lblCampo05, *lblCampo06;
    QLineEdit *txtFile01, *txtFile02, *txtFile03;
    Picture *imgCancella01, *imgCancella02, *imgCancella03;
    QPushButton *btnSfoglia01, *btnSfoglia02, *btnSfoglia03;
    QPushButton *btnApri01, *btnApri02, *btnApri03;
    QLineEdit *txtDesc01, *txtDesc02, *txtDesc03;
    QPushButton *btnAnnulla;
    QPushButton *btnApplica;
    QLabel *lblMemory;

    // The messages of the failures the window reports.
    static QString copyFailedMessage();
    static QString nameRefusedMessage();
    static QString notInStoreMessage();

public slots:
    void btnSfoglia01Click();
    void btnSfoglia02Click();
    void btnSfoglia03Click();
    void btnApri01Click();
    void btnApri02Click();
    void btnApri03Click();
    void imgCancella01Click();
    void imgCancella02Click();
    void imgCancella03Click();
    void txtFile01Change();
    void txtFile02Change();
    void txtFile03Change();
    void btnApplicaClick();
    void btnAnnullaClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // One slot's controls; slot i is slot number i + 1 of the form.
    struct Slot {
        QLineEdit *file;
        QLineEdit *description;
        QPushButton *open;
    };

    void buildForm(); // frmallegacartella_form.cpp
    void pick(int slot);
    void openStored(int slot);
    void followName(int slot);
    void warn(const QString &text);

    const Wiring &m_wiring;
    std::array<Slot, SlotCount> m_slots{};
};

}
