#include "cards/editorstep.h"

#include "platform/text.h"

#include <array>

namespace calvetra {
namespace {

// The card number the label shows; none when it is not a number.
std::optional<qint64> numberIn(const QString &trimmedLabel)
{
    bool ok = false;
    const qint64 n = trimmedLabel.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

MoveStep to(MoveStep::Kind kind, qint64 card = 0, std::optional<QString> label = std::nullopt)
{
    MoveStep step;
    step.kind = kind;
    step.card = card;
    step.label = std::move(label);
    return step;
}

MoveStep show(qint64 card, qint64 cards, std::optional<QString> label = std::nullopt)
{
    // A card before the first or after the last has no record to read.
    if (card < 1 || card > cards)
        return to(MoveStep::AccessError, 0, std::move(label));
    return to(MoveStep::ShowCard, card, std::move(label));
}

MoveStep next(const QString &label, qint64 cards)
{
    // The label is read before the count, so a label that is not a number
    // fails even over a file without cards.
    std::optional<QString> newLabel;
    qint64 n = 0;
    if (label.isEmpty()) {
        newLabel = QStringLiteral("0");
    } else if (const auto number = numberIn(label)) {
        n = *number;
    } else {
        return to(MoveStep::AccessError);
    }
    if (cards == 0)
        return to(MoveStep::EmptyCatalogue, 0, QString());
    // At the last card, or past the end of the file: nothing to move to.
    if (n >= cards)
        return to(MoveStep::Stay);
    return show(n + 1, cards, newLabel);
}

MoveStep previous(const QString &label, qint64 cards)
{
    // Tested before the count: it holds over a file just created, too.
    if (label == QLatin1String("1"))
        return to(MoveStep::Stay);
    if (cards == 0)
        return to(MoveStep::EmptyCatalogue);
    // A new card goes to card 1, as if the label showed 2.
    const std::optional<qint64> n = label.isEmpty() ? 2 : numberIn(label);
    if (!n || *n < 2)
        return to(MoveStep::AccessError);
    return show(*n - 1, cards);
}

struct RequiredField {
    int field; // in record order
    const char16_t *warning;
};

const std::array<RequiredField, 4> kRequired = {{
    {0, u"Attenzione: per salvare la scheda è necessario indicare la descrizione della moneta."},
    {1, u"Attenzione: per salvare la scheda è necessario indicare il codice della moneta."},
    {2, u"Attenzione: per salvare la scheda è necessario indicare la nazione della moneta."},
    {3, u"Attenzione: per salvare la scheda è necessario indicare l'anno di conio della moneta."},
}};

}

bool isNewCard(const QString &label)
{
    return trimControls(label).isEmpty();
}

MoveStep moveStep(CardMove move, const QString &label, qint64 cards)
{
    const QString trimmed = trimControls(label);
    switch (move) {
    case CardMove::First:
        return cards == 0 ? to(MoveStep::EmptyCatalogue) : show(1, cards);
    case CardMove::Last:
        return cards == 0 ? to(MoveStep::EmptyCatalogue) : show(cards, cards);
    case CardMove::Next:
        return next(trimmed, cards);
    case CardMove::Previous:
        return previous(trimmed, cards);
    }
    return {};
}

SaveStep saveStep(const TSchedaMoneta &onScreen, const QString &label)
{
    for (const RequiredField &required : kRequired) {
        const CardField &f = cardFields()[std::size_t(required.field)];
        if (trimControls(onScreen.*f.member).isEmpty()) {
            SaveStep step;
            step.field = required.field;
            step.warning = QString::fromUtf16(required.warning);
            return step;
        }
    }
    SaveStep step;
    const QString trimmed = trimControls(label);
    if (trimmed.isEmpty()) {
        step.kind = SaveStep::Append;
    } else if (const auto n = numberIn(trimmed); n && *n >= 1) {
        step.kind = SaveStep::Overwrite;
        step.card = *n;
    } else {
        // Not a number, or no card's: no record has its place there.
        step.kind = SaveStep::AccessError;
        return step;
    }
    step.record = onScreen.encode();
    return step;
}

SavedCard savedCard(qint64 written, bool appended)
{
    return {QString::number(written),
            appended ? QStringLiteral("La scheda corrente è stata inserita in archivio.")
                     : QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio.")};
}

}
