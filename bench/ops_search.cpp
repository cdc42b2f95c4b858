// The search window, the want list and the find in list, each through the
// window's own handler: the criteria typed into the edits and "Cerca"
// clicked, the want list's showing, the find edit typed into and its button
// clicked. The lists are held against cat of the card file they are read
// from; the find against its own target.
#include "archive/wiring.h"
#include "bench/bench.h"
#include "bench/measure.h"
#include "bench/references.h"
#include "bench/session.h"
#include "browse/frmmancolista.h"
#include "browse/frmtrova.h"
#include "browse/listgroup.h"
#include "browse/summarylistmodel.h"
#include "cards/archiviocategoria.h"
#include "cards/cardlists.h"
#include "cards/schedamoneta.h"
#include "cards/searchcriteria.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>

namespace calvetra::bench {
namespace {

constexpr int kTargetCards = 100000;

// How the list read the card file, beside cat's one reader.
QString readers(int cards)
{
    const int threads = listThreads(cards);
    return threads == 1 ? QStringLiteral("the card file read by one thread, as cat reads it")
                        : QStringLiteral("the card file read by %1 threads at once, chunk by chunk; cat reads with one")
                              .arg(threads);
}

AcrossSizes targetAtLargeCatalogue()
{
    return [](const std::vector<Row *> &rows) {
        for (Row *row : rows) {
            if (row->cards.value_or(0) < kTargetCards)
                row->meets.reset();
        }
    };
}

// A list of every card, and the want list, hold their target at every large
// catalogue, and cost the same per card at each: the largest catalogue's time
// per card at most 1.3× the first large one's.
AcrossSizes targetAtLargeCatalogues()
{
    return [](const std::vector<Row *> &rows) {
        std::optional<double> first; // µs per card of the first large catalogue
        for (Row *row : rows) {
            const int cards = row->cards.value_or(0);
            if (cards < kTargetCards) {
                row->meets.reset();
                continue;
            }
            if (!row->calvetra.time)
                continue;
            const double perCard = row->calvetra.time->median * 1000 / cards;
            QString linear = QStringLiteral("%1 µs a card").arg(perCard, 0, 'f', 3);
            if (!first) {
                first = perCard;
            } else {
                const double growth = perCard / *first;
                linear += QStringLiteral(", %1× the %2-card figure").arg(growth, 0, 'f', 2).arg(withThousands(kTargetCards));
                if (growth > 1.3 && row->meets)
                    row->meets = false;
            }
            row->note = linear + QStringLiteral("; ") + row->note;
        }
    };
}

// The criteria typed, in the window's order: the middle card's own values,
// so that the card the editor starts from is always among those listed.
QStringList criteriaOf(const TSchedaMoneta &card, int count)
{
    // None: every card is listed.
    if (count == 0)
        return {};
    // One criterion: its country, which many cards share.
    if (count == 1)
        return {QString(), QString(), card.Nazione};
    return {card.Descrizione, card.Codice,   card.Nazione, card.Anno,    card.Tipologia,
            card.Materiale,   card.Possessore, card.Rarita, card.Catalogo, card.Note};
}

Operation searchOperation(const QString &name, int count, double targetRatio)
{
    Operation op;
    op.name = name;
    op.reference = QStringLiteral("cat of the card file");
    op.calvetra = [count](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        Wiring wiring{catalogueWindowOpeners()};
        TfrmTrova window(nullptr, wiring, s.categoria().Categoria);
        window.show();
        settle();
        const QStringList typed = criteriaOf(c.middleCard, count);
        for (int i = 0; i < TfrmTrova::CriteriaCount; ++i)
            window.criterion(i)->setText(typed.value(i));
        int listed = 0;
        row.calvetra.time = timeRuns(
            s.timing(),
            [&] {
                window.btnCercaClick();
                untilAnswering();
            },
            {},
            [&] {
                listed = window.list->model()->rowCount();
                if (listed < 1)
                    throw std::runtime_error("the search listed no card");
                // Back to the criteria, as a new search starts from them.
                settle();
                window.panContainer->hide();
                window.panAvvio->show();
            },
            &row.calvetra.peakMiB);
        const QString inUse = window.lblConta->text();
        row.note = QStringLiteral("btnCercaClick with %1 %2 in use, until the window answers; %3 of %4 cards "
                                  "listed; %5; peak memory: rise during the search")
                       .arg(inUse, inUse == QLatin1String("1") ? QStringLiteral("criterion") : QStringLiteral("criteria"))
                       .arg(withThousands(listed), withThousands(c.cards), readers(c.cards));
    };
    op.machine = rawReadOfCardFile();
    op.check = [targetRatio](const Row &row) { return row.ratio() && *row.ratio() <= targetRatio; };
    if (count == 0) {
        op.target = QStringLiteral("≤ %1× cat from 100,000 cards, the same per card").arg(targetRatio);
        op.acrossSizes = targetAtLargeCatalogues();
    } else {
        op.target = QStringLiteral("≤ %1× cat at 100,000 cards").arg(targetRatio);
        op.acrossSizes = targetAtLargeCatalogue();
    }
    return op;
}

// Every card listed (no criterion) and sorted, from the file at this path.
int listEveryCard(const QString &cardFile)
{
    std::unique_ptr<ArchivioCategoria> archivio = ApriArchivio(cardFile);
    SummaryLines lines = listMatching(*archivio, CardMatch({}));
    lines.sort();
    return lines.size();
}

// A card file of empty cards, as a file that was only ever extended gives:
// every line is the same, and the sort meets nothing but ties.
Operation equalLinesOperation()
{
    Operation op;
    op.name = QStringLiteral("list of equal lines (empty cards), filled and sorted");
    op.reference = QStringLiteral("the same count of distinct cards");
    op.calvetra = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        const QString empty = s.root() + QStringLiteral("empty-cards.dat");
        {
            // Written out, not left sparse, so that both files are read from the page cache alike.
            QFile file(empty);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                throw std::runtime_error("cannot make the file of empty cards");
            const QByteArray block(TSchedaMoneta::RecordSize * 256, '\0');
            for (qint64 left = qint64(c.cards) * TSchedaMoneta::RecordSize; left > 0; left -= block.size()) {
                if (file.write(block.constData(), std::min<qint64>(left, block.size())) < 0)
                    throw std::runtime_error("cannot write the file of empty cards");
            }
        }
        row.calvetra.time = timeRuns(s.timing(), [&] {
            if (listEveryCard(empty) != c.cards)
                throw std::runtime_error("not every empty card was listed");
        });
        QFile::remove(empty);
        row.note = QStringLiteral("listMatching with no criterion and the sort, over a file of %1 empty cards (zero bytes); "
                                  "reference: the same over the catalogue's distinct cards")
                       .arg(withThousands(c.cards));
    };
    op.machine = [](Session &s, Row &row) {
        row.machine.time = timeRuns(s.timing(), [&] {
            if (listEveryCard(s.catalogue().cardFile) != s.catalogue().cards)
                throw std::runtime_error("not every card was listed");
        });
    };
    op.target = QStringLiteral("≤ 1.5× distinct cards at 100,000 cards");
    op.check = [](const Row &row) { return row.ratio() && *row.ratio() <= 1.5; };
    op.acrossSizes = targetAtLargeCatalogue();
    return op;
}

}

void registerSearchAndLists(Registry &registry)
{
    registry.add(searchOperation(QStringLiteral("search, no criterion: every card listed and sorted"), 0, 1.5));
    registry.add(searchOperation(QStringLiteral("search, 1 criterion, list filled and sorted"), 1, 3));
    registry.add(searchOperation(QStringLiteral("search, 10 criteria, list filled and sorted"), 10, 3));

    registry.add(equalLinesOperation());

    Operation wanted;
    wanted.name = QStringLiteral("want list, filled and sorted");
    wanted.reference = QStringLiteral("cat of the card file");
    wanted.calvetra = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        TfrmMancolista window(nullptr, s.editor());
        window.show();
        settle();
        int listed = 0;
        row.calvetra.time = timeRuns(
            s.timing(),
            [&] {
                window.FormShow();
                untilAnswering();
            },
            {},
            [&] {
                listed = window.list->model()->rowCount();
                settle();
            },
            &row.calvetra.peakMiB);
        if (c.cards >= 1000 && listed < 1)
            throw std::runtime_error("the want list is empty");
        row.note = QStringLiteral("FormShow, as each showing runs it, on screen, until the window answers; "
                                  "%1 of %2 cards wanted; %3; "
                                  "peak memory: rise during the fill")
                       .arg(withThousands(listed), withThousands(c.cards), readers(c.cards));
    };
    wanted.machine = rawReadOfCardFile();
    wanted.target = QStringLiteral("≤ 1.5× cat from 100,000 cards, the same per card");
    wanted.check = [](const Row &row) { return row.ratio() && *row.ratio() <= 1.5; };
    wanted.acrossSizes = targetAtLargeCatalogues();
    registry.add(std::move(wanted));

    Operation find;
    find.name = QStringLiteral("find in list");
    find.calvetra = [](Session &s, Row &row) {
        const Catalogue &c = s.catalogue();
        Wiring wiring{catalogueWindowOpeners()};
        TfrmTrova window(nullptr, wiring, s.categoria().Categoria);
        window.show();
        settle();
        // No criterion: every card is listed.
        window.btnCercaClick();
        untilAnswering();
        ListGroup &list = *window.list;
        if (list.model()->rowCount() != c.cards)
            throw std::runtime_error("the list does not hold every card");
        // The code of the list's last line, typed in small letters: the find
        // runs from the top through every line before it matches.
        const QString code = c.lines.last().mid(5, 18).trimmed().toLower();
        const int expected = c.cards - 1;
        row.calvetra.time = timeRuns(
            s.timing(),
            [&] {
                list.btnTrovaClick();
                untilAnswering();
            },
            [&] {
                list.selectRow(0);
                list.lastKey().clear();
                list.txtTrova->setText(code);
            },
            [&] {
                if (list.selectedRow() != expected)
                    throw std::runtime_error("the find stopped on line " + std::to_string(list.selectedRow())
                                             + ", not on the last one");
            });
        row.note = QStringLiteral("btnTrovaClick from the first of %1 lines to the last, until the window answers")
                       .arg(withThousands(c.cards));
    };
    find.target = QStringLiteral("< 50 ms");
    find.check = medianUnder(50);
    registry.add(std::move(find));
}

}
