// What the forms measure and draw once and share: the program's drawings,
// rendered once per size, and field captions, measured once per text and font.
#include "desktop/forms/drawingcache.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/picturebox.h"
#include "resources/pictures.h"

#include <QLabel>
#include <QPainter>
#include <QtTest>

using namespace calvetra;

class TestFormCache : public QObject {
    Q_OBJECT
private slots:
    void drawing_renderedOncePerSize();
    void drawing_fittedAndCentred();
    void drawing_unknownResourceIsNull();
    void picture_eachControlShowsItsOwnSize();
    void picture_showsTheDrawingAgainAfterAPhoto();
    void caption_sizedAsItsOwnText_data();
    void caption_sizedAsItsOwnText();
};

// The first two calls ask for the same path and size, so the cache must hand back the very image
// it made the first time; the 74 x 78 request is a separate entry.
void TestFormCache::drawing_renderedOncePerSize()
{
    const QString salva = picturePath(u"cmd_salva");
    const QImage first = drawings::rendered(salva, QSize(37, 39));
    const QImage again = drawings::rendered(salva, QSize(37, 39));
    const QImage larger = drawings::rendered(salva, QSize(74, 78));
    QCOMPARE(first.size(), QSize(37, 39));
    QCOMPARE(larger.size(), QSize(74, 78));
    // The same pixels, not a second rendering of them.
    QCOMPARE(again.cacheKey(), first.cacheKey());
    QVERIFY(larger.cacheKey() != first.cacheKey());

    // The third argument is a device pixel ratio: 37 x 39 at ratio 2 gives 74 x 78 pixels, yet its
    // cache key differs from the plain 74 x 78 rendering because the ratio differs.
    const QImage sharp = drawings::rendered(salva, QSize(37, 39), 2);
    QCOMPARE(sharp.size(), QSize(74, 78));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QVERIFY(sharp.cacheKey() != larger.cacheKey());
}

void TestFormCache::drawing_fittedAndCentred()
{
    // A 37 x 39 drawing in a wide box keeps its proportions, in the middle.
    const QImage wide = drawings::rendered(picturePath(u"cmd_salva"), QSize(200, 39));
    // Scaled to the box height of 39, the drawing stays 37 wide and is centred from about column
    // 81.5, so columns 5 and 194 stay transparent while column 100 carries ink.
    QCOMPARE(wide.size(), QSize(200, 39));
    QCOMPARE(qAlpha(wide.pixel(5, 20)), 0);
    QCOMPARE(qAlpha(wide.pixel(194, 20)), 0);
    QVERIFY(qAlpha(wide.pixel(100, 20)) > 0);
}

void TestFormCache::drawing_unknownResourceIsNull()
{
    // ignoreMessage takes in the warning the missing resource logs, so it is not an unexpected
    // message; an empty size and an empty path must also give a null image.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot open file")));
    QVERIFY(drawings::rendered(QStringLiteral(":/pictures/none.svg"), QSize(10, 10)).isNull());
    QVERIFY(drawings::rendered(picturePath(u"cmd_salva"), QSize()).isNull());
    QVERIFY(drawings::rendered(QString(), QSize(10, 10)).isNull());
}

void TestFormCache::picture_eachControlShowsItsOwnSize()
{
    QWidget form;
    // Both controls use the same drawing, and each gets a rendering at its own rectangle's size.
    Picture *small = placePicture(&form, "imgSmall", {0, 0, 37, 39}, QStringLiteral("cmd_salva"));
    Picture *large = placePicture(&form, "imgLarge", {0, 50, 111, 117}, QStringLiteral("cmd_salva"));
    QCOMPARE(small->image().size(), QSize(37, 39));
    QCOMPARE(large->image().size(), QSize(111, 117));

    // What a paint shows is the control's own rendering.
    form.resize(120, 170);
    // The form is 170 high, so the large control, which ends at 50 + 117 = 167, lies inside it.
    // The grab must equal the window colour with the control's image drawn once at the origin,
    // unscaled, both compared in one premultiplied format.
    const QImage painted = large->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage expected(painted.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(form.palette().window().color());
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, large->image());
    }
    QCOMPARE(painted, expected);
}

void TestFormCache::picture_showsTheDrawingAgainAfterAPhoto()
{
    QWidget form;
    Picture *p = placePicture(&form, "imgFoto", {0, 0, 37, 39}, QStringLiteral("cmd_salva"));
    // Kept so it can be compared with what is shown once the source is set again.
    const QImage drawing = p->image();
    QImage photo(37, 39, QImage::Format_RGB32);
    photo.fill(Qt::red);
    p->setImage(photo);
    QCOMPARE(p->image(), photo);
    // Setting the source back drops the photo: the image shown equals the first drawing and
    // hasImage is false again.
    p->setSource(picturePath(u"cmd_salva"));
    QCOMPARE(p->image(), drawing);
    QVERIFY(!p->hasImage());
}

void TestFormCache::caption_sizedAsItsOwnText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QFont>("font");
    const QFont normal = uiFont(QStringLiteral("Verdana"), 12);
    const QFont large = uiFont(QStringLiteral("Verdana"), 18, true);
    // The same text in two fonts, and two texts in one font, each measured
    // again after the first time.
    for (int round = 0; round < 2; ++round) {
        // The round number only keeps the repeated row names distinct.
        QTest::addRow("short, normal, %d", round) << QStringLiteral("Zecca:") << normal;
        QTest::addRow("short, large, %d", round) << QStringLiteral("Zecca:") << large;
        QTest::addRow("long, normal, %d", round) << QStringLiteral("Stato di conservazione:") << normal;
    }
}

void TestFormCache::caption_sizedAsItsOwnText()
{
    QFETCH(QString, caption);
    QFETCH(QFont, font);
    QWidget form;
    form.setFont(font);
    // Both labels inherit the form's font, so the QLabel sized by adjustSize gives the size the
    // placed caption must have, at (10, 20).
    QLabel *placed = placeCaption(&form, "lblZecca", caption, 10, 20);
    QLabel measured(caption, &form);
    measured.adjustSize();
    QCOMPARE(placed->objectName(), QStringLiteral("lblZecca"));
    QCOMPARE(placed->text(), caption);
    QCOMPARE(placed->geometry(), QRect(QPoint(10, 20), measured.size()));
}

QTEST_MAIN(TestFormCache)
#include "tst_formcache.moc"
