#include "cards/slideshowstep.h"

#include "platform/text.h"

namespace calvetra {

SlideStep advanceSlide(const QString &position, qint64 cards)
{
    if (cards <= 0)
        return {SlideStep::EmptyCatalogue};
    const qint64 shown = trimControls(position).toLongLong(); // empty (or anything but a number) reads as 0
    if (shown >= 0 && shown < cards)
        return {SlideStep::ShowCard, shown + 1};
    // After the last card, and past it when the file was replaced by a shorter
    // one while the show runs: start again from the first card.
    return {SlideStep::StartAgain};
}

qint64 cardAfter(qint64 shown, qint64 cards)
{
    if (cards <= 0)
        return 0;
    return shown >= 0 && shown < cards ? shown + 1 : 1;
}

}
