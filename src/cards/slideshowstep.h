#pragma once
#include <QString>

namespace calvetra {

// One tick of the slide show, from the text of its position label (the
// number of the card on screen; empty before the first tick, "0" once the
// show has passed the last card) and the number of cards in the file.
struct SlideStep {
    enum Kind {
        EmptyCatalogue, // no card at all: the show ends
        ShowCard,       // show `card`
        StartAgain,     // past the last card: the picture stays, the next tick shows card 1
    };
    Kind kind;
    qint64 card = 0;
};

SlideStep advanceSlide(const QString &position, qint64 cards);

// The card the next photo change will show once `shown` is on screen (0 when
// the file holds none): worth preparing ahead.
qint64 cardAfter(qint64 shown, qint64 cards);

}
