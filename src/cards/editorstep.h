#pragma once
#include "cards/schedamoneta.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace calvetra {

// The card editor's rules over its card-number label, apart from the window:
// where a navigation command goes and what a save does. The label is the
// editor's only record of where it stands: empty (after trimming) for a new
// card, otherwise the number of the card on screen.

// Whether the label stands for a new card, one that is not in the card file.
bool isNewCard(const QString &label);

enum class CardMove { First, Previous, Next, Last };

// One navigation command, from the label and the number of whole cards in
// the file.
struct MoveStep {
    enum Kind {
        Stay,           // no card is read and nothing is said
        ShowCard,       // read `card` and show it with its photo
        EmptyCatalogue, // the file holds no card: say so
        AccessError,    // the label names no card that can be read
    };
    Kind kind = Stay;
    qint64 card = 0;
    // The label's text as soon as the file is open, when the command changes
    // it before reading (Next from a new card counts from "0", and Next over
    // a file without cards empties it); it stays so if the read then fails.
    std::optional<QString> label;
};

MoveStep moveStep(CardMove move, const QString &label, qint64 cards);

// A save of the card on screen (its controls' texts as they stand, untrimmed)
// from the label, decided before the card file is touched.
struct SaveStep {
    enum Kind {
        MissingField, // a required field is empty: warn, focus it, open no file
        Overwrite,    // write `record` over card `card`, or append it if the file no longer reaches it
        Append,       // write `record` as a new card after the last one
        AccessError,  // the label holds no card number: the access error once the file is open
    };
    Kind kind = MissingField;
    int field = -1;    // MissingField: the descriptive field, in record order
    QString warning;   // MissingField
    qint64 card = 0;   // Overwrite
    QByteArray record; // Overwrite, Append: the card's record, coded once
};

SaveStep saveStep(const TSchedaMoneta &onScreen, const QString &label);

// A save whose record reached the disk as card `written`, appended as a new
// card or overwritten in place: the label then shows that number, and the
// message says which way the save went (a card that the file no longer
// reached was appended, whatever the label showed). A save that fails leaves
// the label as it was and says nothing but the access error.
struct SavedCard {
    QString label;
    QString message;
};

SavedCard savedCard(qint64 written, bool appended);

}
