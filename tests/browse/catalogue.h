#pragma once
// A catalogue for the list and slide-show suites: its own program folder,
// scripted dialogs, and the 1-cent card editor the windows write into.
#include "archive/frmarchivio.h"
#include "archive/testwiring.h"
#include "browse/listgroup.h"
#include "cards/archiviofoto.h"
#include "cards/categorie.h"
#include "cards/schedamoneta.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/picturebox.h"
#include "platform/files.h"
#include "testsupport/builders.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListView>
#include <QPushButton>
#include <QtTest>

namespace calvetra::test {

// The colour in the middle of a picture.
inline QColor middle(const QImage &image)
{
    return image.isNull() ? QColor() : QColor(image.pixel(image.width() / 2, image.height() / 2));
}

struct Catalogue {
    TestFolder folder;
    ScriptedDialogs dialogs;
    Wiring wiring{test::notingOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};

    // The card editor shown, as when a window of its catalogue is opened from it.
    explicit Catalogue(bool editorShown = true)
    {
        if (editorShown)
            editor.show();
    }

    const TDescrittoreCategoria &descriptor() const { return editor.descriptor(); }
    QString cardFile() const { return folder.file(descriptor().cardFileName()); }

    // The card file with these cards, then any stray bytes.
    void write(const QList<TSchedaMoneta> &cards, const QByteArray &tail = QByteArray()) const
    {
        QByteArray bytes;
        for (const TSchedaMoneta &c : cards)
            bytes += c.encode();
        folder.write(descriptor().cardFileName(), bytes + tail);
    }

    // A folder where the card file should be: it can be neither opened nor created.
    void blockCardFile() const
    {
        QFile::remove(cardFile());
        QVERIFY(QDir().mkpath(cardFile()));
    }

    QString photoPath(int card) const { return PercorsoFoto(descriptor(), QString::number(card)); }

    // A photo in a format the decoder reads by its content, exact to the pixel.
    void writePhoto(int card, const QImage &image) const
    {
        makeFolder(photoFolder());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "PNG"));
        QFile file(photoPath(card));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
    }

    QString report() const { return dialogs.report(); }
};

// The order in which Tab reaches these widgets, starting from the first.
inline QList<QWidget *> tabOrder(const QList<QWidget *> &widgets)
{
    QList<QWidget *> order;
    QWidget *w = widgets.first();
    for (int guard = 0; guard < 1000 && order.size() < widgets.size(); ++guard, w = w->nextInFocusChain()) {
        if (widgets.contains(w) && !order.contains(w))
            order << w;
    }
    return order;
}

// The list controls stand where both list windows have them.
inline void checkListGroup(const ListGroup &list)
{
    const struct {
        QWidget *control;
        QRect geometry;
    } boxes[] = {
        {list.shpLente, {8, 104, 81, 57}},      {list.imgLente, {16, 112, 64, 41}},
        {list.shpSfondo, {96, 104, 729, 57}},   {list.txtTrova, {112, 122, 593, 22}},
        {list.btnTrova, {710, 117, 105, 30}},   {list.shpLista, {8, 168, 817, 313}},
        {list.lstRecords, {16, 176, 801, 273}}, {list.btnStampa, {675, 488, 150, 30}},
        {list.btnChiudi, {8, 488, 150, 30}},
    };
    for (const auto &box : boxes)
        QCOMPARE(box.control->geometry(), box.geometry);
    QCOMPARE(list.lblRigo01->pos(), QPoint(8, 66));
    QCOMPARE(list.lblRigo02->pos(), QPoint(8, 82));
    QCOMPARE(list.lblRigo03->pos(), QPoint(16, 456));
    QCOMPARE(list.lblRigo01->text(), QStringLiteral("Immettere una o più parole consecutive presenti nella scheda in "
                                                   "elenco da cercare e premere il pulsante Trova."));
    QCOMPARE(list.lblRigo02->text(), QStringLiteral("Per spostarsi sulla voce successiva contenente la stessa "
                                                   "chiave di ricerca, fare di nuovo clic su Trova."));
    QCOMPARE(list.lblRigo03->text(),
             QStringLiteral("Per richiamare i dati di una scheda, selezionarla con un doppio clic."));
    QVERIFY(list.lblRigo03->styleSheet().contains(QStringLiteral("#dc143c")));
    QCOMPARE(list.btnTrova->text(), QStringLiteral("Trova"));
    QCOMPARE(list.btnStampa->text(), QStringLiteral("Stampa"));
    QCOMPARE(list.btnChiudi->text(), QStringLiteral("Chiudi"));
    QCOMPARE(list.btnTrova->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(list.txtTrova->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(list.txtTrova->font().pixelSize(), 12);
    QVERIFY(list.txtTrova->font().bold());
    QCOMPARE(list.lstRecords->font().family(), QStringLiteral("Courier New"));
    QCOMPARE(list.lstRecords->font().pixelSize(), 12);
    QCOMPARE(list.lstRecords->palette().color(QPalette::Text), QColor(Qt::black));
}

// Double-clicks a line of the list as the user does.
inline void doubleClickRow(QListView *view, int row)
{
    const QRect line = view->visualRect(view->model()->index(row, 0));
    QVERIFY(line.isValid());
    const QPoint at(20, line.center().y());
    // The first click selects the line; the second press is the double-click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}
