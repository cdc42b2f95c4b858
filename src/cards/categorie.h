#pragma once
#include <QString>
#include <array>
#include <optional>

namespace calvetra {

// The ten catalogues, in the program's order.
enum class TCategoria {
    Euro_02,
    Euro_01,
    Cent_50,
    Cent_20,
    Cent_10,
    Cent_05,
    Cent_02,
    Cent_01,
    Altri_Valori,
    Monete_Rare,
};

inline constexpr std::array<TCategoria, 10> kCategories = {
    TCategoria::Euro_02, TCategoria::Euro_01, TCategoria::Cent_50, TCategoria::Cent_20, TCategoria::Cent_10,
    TCategoria::Cent_05, TCategoria::Cent_02, TCategoria::Cent_01, TCategoria::Altri_Valori,
    TCategoria::Monete_Rare,
};

// Everything in which the windows of one catalogue differ from another's.
struct TDescrittoreCategoria {
    TCategoria Categoria;
    QString NomeCategoria;
    QString SiglaCategoria;
    QString SuffissoArchivio;
    QString PrefissoFoto;
    QString FraseCategoria;
    QString NomeFoglio;
    QString FotoSegnaposto; // resource path of the 308 x 308 placeholder picture

    QString cardFileName() const;
    QString exportFileName() const;
    QString photoFileName(int cardNumber) const;
    QString editorCaption() const;
    QString wantListHint() const;
    QString searchCaption() const;
    QString searchPrintTitle() const;
    QString wantListCaption() const;
    QString wantListPrintTitle() const;
    QString exportCaption() const;
    QString exportHelpTitle() const;
    QString exportHelpFirstParagraph() const;
};

const TDescrittoreCategoria &descriptor(TCategoria category);

// The catalogue whose token equals the trimmed text exactly, if any.
std::optional<TCategoria> categoryFromToken(const QString &text);

}
