/*
 * Builds the ten catalogues' descriptors once, from a fixed table of UTF-8 texts, and derives each
 * catalogue's file names and window texts from its suffix, photo prefix and phrase. descriptor
 * indexes the table by the enum's value, so the table's rows must stay in the enum's order.
 * categoryFromToken searches the same table by token.
 */
#include "cards/categorie.h"

#include "platform/text.h"
#include "resources/pictures.h"

namespace calvetra {
namespace {

// Turns one row of literals into a descriptor. Only the placeholder name is turned into a path,
// through picturePath.
TDescrittoreCategoria row(TCategoria c, const char *name, const char *token, const char *suffix,
                          const char *prefix, const char *phrase, const char *sheet, const char *placeholder)
{
    return TDescrittoreCategoria{c,
                                 QString::fromUtf8(name),
                                 QString::fromUtf8(token),
                                 QString::fromUtf8(suffix),
                                 QString::fromUtf8(prefix),
                                 QString::fromUtf8(phrase),
                                 QString::fromUtf8(sheet),
                                 picturePath(QString::fromUtf8(placeholder))};
}

const std::array<TDescrittoreCategoria, 10> &rows()
{
    // A function-local static, so the table is built on the first call and shared by every later
    // one. Row i must describe the i-th enumerator, since descriptor reads rows by position.
    static const std::array<TDescrittoreCategoria, 10> table = {
        row(TCategoria::Euro_02, "Euro_02", "euro_02", "Euro_02", "Moneta_Euro_02_", "da 2 euro",
            "Catalogo Monete 2 Euro", "placeholder_euro_02"),
        row(TCategoria::Euro_01, "Euro_01", "euro_01", "Euro_01", "Moneta_Euro_01_", "da 1 euro",
            "Catalogo Monete 1 Euro", "placeholder_euro_01"),
        row(TCategoria::Cent_50, "Cent_50", "cent_50", "Cent_50", "Moneta_Cent_50_", "da 50 centesimi",
            "Catalogo Monete 50 Cent", "placeholder_cent_50"),
        row(TCategoria::Cent_20, "Cent_20", "cent_20", "Cent_20", "Moneta_Cent_20_", "da 20 centesimi",
            "Catalogo Monete 20 Cent", "placeholder_cent_20"),
        row(TCategoria::Cent_10, "Cent_10", "cent_10", "Cent_10", "Moneta_Cent_10_", "da 10 centesimi",
            "Catalogo Monete 10 Cent", "placeholder_cent_10"),
        row(TCategoria::Cent_05, "Cent_05", "cent_05", "Cent_05", "Moneta_Cent_05_", "da 5 centesimi",
            "Catalogo Monete 5 Cent", "placeholder_cent_05"),
        row(TCategoria::Cent_02, "Cent_02", "cent_02", "Cent_02", "Moneta_Cent_02_", "da 2 centesimi",
            "Catalogo Monete 2 Cent", "placeholder_cent_02"),
        row(TCategoria::Cent_01, "Cent_01", "cent_01", "Cent_01", "Moneta_Cent_01_", "da 1 centesimo",
            "Catalogo Monete 1 Cent", "placeholder_cent_01"),
        row(TCategoria::Altri_Valori, "Altri_Valori", "altri_valori", "Altri_Valori", "Moneta_Altri_Valori_",
            "di altri valori", "Catalogo Monete Altri Valori", "placeholder_altri"),
        row(TCategoria::Monete_Rare, "Monete_Rare", "monete_rare", "Rare", "Moneta_Rara_", "rare",
            "Catalogo Monete Rare", "placeholder_rare"),
    };
    return table;
}

}

const TDescrittoreCategoria &descriptor(TCategoria category)
{
    // The enumerators run from 0 to 9 without gaps, so each value is a row's index: Cent_50, the
    // third, reads row 2.
    return rows()[static_cast<std::size_t>(category)];
}

std::optional<TCategoria> categoryFromToken(const QString &text)
{
    const QString token = trimControls(text);
    // The comparison is exact and case-sensitive: "cent_50" finds Cent_50, while "Cent_50" matches
    // no token and gives nullopt.
    for (TCategoria c : kCategories) {
        if (descriptor(c).SiglaCategoria == token)
            return c;
    }
    return std::nullopt;
}

QString TDescrittoreCategoria::cardFileName() const
{
    // Monete_Rare's suffix is "Rare", so its card file is "Archivio_Monete_Rare.pro", not one
    // named after the catalogue's name.
    return QStringLiteral("Archivio_Monete_") + SuffissoArchivio + QStringLiteral(".pro");
}

QString TDescrittoreCategoria::exportFileName() const
{
    return QStringLiteral("Archivio_Monete_") + SuffissoArchivio + QStringLiteral(".xls");
}

QString TDescrittoreCategoria::photoFileName(int cardNumber) const
{
    // The number is written without padding: card 7 of Monete_Rare is "Moneta_Rara_7.jpg".
    return PrefissoFoto + QString::number(cardNumber) + QStringLiteral(".jpg");
}

QString TDescrittoreCategoria::editorCaption() const
{
    // The other-values catalogue alone drops the "di" of its phrase here.
    if (Categoria == TCategoria::Altri_Valori)
        return QStringLiteral(" Calvetra - Catalogo monete altri valori");
    // For example, Euro_02 gives " Calvetra - Catalogo monete da 2 euro", with the leading space
    // that every window caption here keeps.
    return QStringLiteral(" Calvetra - Catalogo monete ") + FraseCategoria;
}

QString TDescrittoreCategoria::wantListHint() const
{
    return QStringLiteral("Visualizza la mancolista delle monete ") + FraseCategoria + u'.';
}

QString TDescrittoreCategoria::searchCaption() const
{
    return QStringLiteral(" Trova monete ") + FraseCategoria + QStringLiteral(" in catalogo");
}

QString TDescrittoreCategoria::searchPrintTitle() const
{
    // Print titles, unlike the window captions, start with no space: Monete_Rare gives "Catalogo
    // monete rare".
    return QStringLiteral("Catalogo monete ") + FraseCategoria;
}

QString TDescrittoreCategoria::wantListCaption() const
{
    return QStringLiteral(" Mancolista monete ") + FraseCategoria;
}

QString TDescrittoreCategoria::wantListPrintTitle() const
{
    return QStringLiteral("Mancolista monete ") + FraseCategoria;
}

QString TDescrittoreCategoria::exportCaption() const
{
    return QStringLiteral(" Esporta catalogo monete ") + FraseCategoria + QStringLiteral(" in Microsoft Excel");
}

QString TDescrittoreCategoria::exportHelpTitle() const
{
    return QStringLiteral("Esportazione catalogo monete ") + FraseCategoria + QStringLiteral(" in Microsoft Excel.");
}

QString TDescrittoreCategoria::exportHelpFirstParagraph() const
{
    // Only the phrase varies; the rest of the paragraph is the same for every catalogue.
    return QStringLiteral("Il pulsante Esporta archivio consente di esportare il catalogo delle monete ") + FraseCategoria
        + QStringLiteral(" in un foglio di lavoro di Microsoft Excel, che potrà essere aperto con qualsiasi software "
                         "in grado di gestire i file in formato XLS (ad esempio, con Open Office, Libre Office o "
                         "Microsoft Office).");
}

}
