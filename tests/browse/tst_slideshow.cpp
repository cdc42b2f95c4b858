/*
 * Drives TfrmSlideshow through Qt Test against a Catalogue fixture. It checks the form's layout,
 * the order in which card photos appear, how missing, damaged or replaced photos and a shortened
 * card file are handled, and how the empty-catalogue message, access errors and clicks end the
 * show. Show opens the window for the fixture's editor with a chosen timer interval. Most tests
 * call TimerTimer directly to step one tick at a time, while a few pass a short interval and let
 * the real timer run under QTRY macros. Each test builds its own Catalogue and writes cards and
 * photos before opening the show, so nothing carries over between tests.
 */
#include "browse/frmslideshow.h"
#include "browse/slide.h"
#include "cards/messaggi.h"
#include "catalogue.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

using namespace calvetra;
using namespace calvetra::test;

namespace {

// The slide show of the fixture's catalogue, shown as its card editor opens it.
struct Show {
    // Built for the fixture's editor in category Cent_01, which gives the object name checked in
    // form().
    TfrmSlideshow window;

    // The default of 6000 ms matches the interval form() expects; tests that need real ticks pass
    // 10 or 20 ms so that several intervals fit inside a QTRY wait.
    explicit Show(Catalogue &c, int interval = 6000)
        : window(&c.editor, TCategoria::Cent_01)
    {
        window.Timer->setInterval(interval);
        window.show();
    }

    // True only while no photo is loaded and imgFoto still shows imgBianco's picture, which is
    // what the show displays before the first tick and for unreadable photos.
    bool blank() const { return !window.imgFoto->hasImage() && window.imgFoto->source() == window.imgBianco->source(); }
    // Photos are written as solid colours, so the centre pixel identifies which card is on screen;
    // with no image this returns an invalid QColor, which never equals a real colour.
    QColor colour() const { return window.imgFoto->hasImage() ? middle(window.imgFoto->image()) : QColor(); }
    QString position() const { return window.lblPosizione->text(); }
};

// Card i gets code C-i and text Moneta i, so writePhoto(i) belongs to it; for example, cards(3)
// gives C-1, C-2 and C-3 in file order.
QList<TSchedaMoneta> cards(int count)
{
    QList<TSchedaMoneta> list;
    for (int i = 1; i <= count; ++i)
        list << coin(QStringLiteral("C-%1").arg(i), QStringLiteral("Moneta %1").arg(i));
    return list;
}

// A modal box of the toolkit, open for a while: a timer left running would tick under it.
void holdAModalBox()
{
    // exec() runs a nested event loop for about 200 ms; at a 10 ms interval that is the twenty
    // intervals timerOffUnderTheMessage relies on.
    QMessageBox box;
    box.setText(QStringLiteral("modal"));
    // Parenting the single shot to the box ties it to the box's lifetime; accepting the box ends
    // exec().
    QTimer::singleShot(200, &box, &QDialog::accept);
    box.exec();
}

}

class TestSlideshow : public QObject {
    Q_OBJECT
private slots:
    void form();
    void sequence_cardsInOrderThenAgain();
    void sequence_runsOnItsTimer();
    void slide_decodedAtThePictureSize();
    void slide_unreadablePhotosShowBlank();
    void slide_photoChangedAfterItWasPrepared();
    void fileShortenedWhileRunning();
    void emptyCatalogue_messageThenClose();
    void accessError_once_data();
    void accessError_once();
    void timerOffUnderTheMessage();
    void click_closes();
};

void TestSlideshow::form()
{
    Catalogue c;
    Show s(c);
    TfrmSlideshow &w = s.window;
    QCOMPARE(w.objectName(), QStringLiteral("frmSlideshow_Cent_01"));
    QCOMPARE(w.windowTitle(), QStringLiteral(" Slide Show Calvetra"));
    QVERIFY(w.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(w.windowState() & Qt::WindowMaximized);
    // The photo area is the primary screen less 60 px in width and 90 px in height, centred in the
    // window; a 1920x1080 screen, for example, gives 1860x990.
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QSize shown(screen.width() - 60, screen.height() - 90);
    QCOMPARE(w.panContainer->size(), shown);
    QCOMPARE(w.imgFoto->size(), shown);
    QCOMPARE(w.panContainer->geometry().center(), w.rect().center());
    QCOMPARE(w.imgBianco->size(), QSize(680, 483));
    QVERIFY(w.imgBianco->isHidden() && w.cmdAvanti->isHidden() && w.lblPosizione->isHidden());
    // Before the first tick nothing is shown: blank picture, empty position text, timer already
    // running.
    QVERIFY(s.blank());
    QVERIFY(w.lblPosizione->text().isEmpty());
    QCOMPARE(w.Timer->interval(), 6000);
    QVERIFY(w.Timer->isActive());
    // Opening the show neither reads nor creates the card file; only a tick does, as
    // emptyCatalogue_messageThenClose shows by finding the file afterwards.
    QVERIFY(!QFileInfo::exists(c.cardFile()));
}

void TestSlideshow::sequence_cardsInOrderThenAgain()
{
    Catalogue c;
    c.write(cards(3));
    c.writePhoto(1, solidImage(Qt::red));
    c.writePhoto(2, solidImage(Qt::green));
    c.writePhoto(3, solidImage(Qt::blue));
    Show s(c);
    QVERIFY(s.blank());
    // Blank, 1, 2, 3, 3 once more, then 1, 2, 3 again.
    const struct {
        const char *position;
        Qt::GlobalColor colour;
    } ticks[] = {{"1", Qt::red}, {"2", Qt::green}, {"3", Qt::blue}, {"0", Qt::blue},
                 {"1", Qt::red}, {"2", Qt::green}, {"3", Qt::blue}, {"0", Qt::blue}};
    // Each direct TimerTimer call advances exactly one step without waiting on the timer, which
    // stays active through the wrap-around.
    for (const auto &tick : ticks) {
        s.window.TimerTimer();
        QCOMPARE(s.position(), QString::fromLatin1(tick.position));
        QCOMPARE(s.colour(), QColor(tick.colour));
    }
    // No dialog is expected, so done() fails if the wrap to position 0 raised a message.
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QVERIFY(s.window.Timer->isActive());
}

void TestSlideshow::sequence_runsOnItsTimer()
{
    Catalogue c;
    c.write(cards(2));
    c.writePhoto(1, solidImage(Qt::red));
    c.writePhoto(2, solidImage(Qt::green));
    // With two cards and a 20 ms interval, seeing 1, 2, 0 and then 1 again proves the real timer
    // drives the same sequence as the manual ticks.
    Show s(c, 20);
    QTRY_COMPARE(s.position(), QStringLiteral("1"));
    QTRY_COMPARE(s.position(), QStringLiteral("2"));
    QCOMPARE(s.colour(), QColor(Qt::green));
    QTRY_COMPARE(s.position(), QStringLiteral("0"));
    QTRY_COMPARE(s.position(), QStringLiteral("1"));
    // Closing the window must stop the timer.
    s.window.close();
    QVERIFY(!s.window.Timer->isActive());
}

void TestSlideshow::slide_decodedAtThePictureSize()
{
    Catalogue c;
    c.write(cards(1));
    c.writePhoto(1, solidImage(Qt::red, QSize(4000, 2000)));
    Show s(c);
    s.window.TimerTimer();
    const QSize bounds = s.window.imgFoto->size();
    const QImage slide = s.window.imgFoto->image();
    // The slide is scaled to fit imgFoto while keeping its aspect ratio; 4000x2000 in 1860x990,
    // for example, becomes 1860x930.
    QCOMPARE(slide.size(), QSize(4000, 2000).scaled(bounds, Qt::KeepAspectRatio));
    QCOMPARE(middle(slide), QColor(Qt::red));
    // Called directly, decodeSlide fits 4000x2000 into 100x100 as 100x50, and returns a null image
    // for card 2, which has no photo file.
    QCOMPARE(decodeSlide(c.photoPath(1), QSize(100, 100)).size(), QSize(100, 50));
    QVERIFY(decodeSlide(c.photoPath(2), QSize(100, 100)).isNull());
}

void TestSlideshow::slide_unreadablePhotosShowBlank()
{
    Catalogue c;
    c.write(cards(4));
    c.writePhoto(1, solidImage(Qt::red));
    // Card 2 has no photo; card 3's is damaged.
    c.writePhoto(3, solidImage(Qt::blue));
    // Card 3's photo is overwritten with bytes that do not form a readable picture.
    QFile damaged(c.photoPath(3));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("\xFF\xD8\xFF\xE0 not a picture");
    damaged.close();
    c.writePhoto(4, solidImage(Qt::green));
    Show s(c);
    // Four ticks step through cards 1 to 4: the position still advances over the unreadable ones,
    // which show blank, and no dialog is raised.
    s.window.TimerTimer();
    QCOMPARE(s.colour(), QColor(Qt::red));
    s.window.TimerTimer();
    QCOMPARE(s.position(), QStringLiteral("2"));
    QVERIFY(s.blank());
    s.window.TimerTimer();
    QCOMPARE(s.position(), QStringLiteral("3"));
    QVERIFY(s.blank());
    s.window.TimerTimer();
    QCOMPARE(s.colour(), QColor(Qt::green));
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
}

void TestSlideshow::slide_photoChangedAfterItWasPrepared()
{
    Catalogue c;
    c.write(cards(3));
    c.writePhoto(1, solidImage(Qt::red));
    c.writePhoto(2, solidImage(Qt::green));
    c.writePhoto(3, solidImage(Qt::blue));
    Show s(c);
    s.window.TimerTimer(); // card 1 on screen, card 2 prepared
    QTest::qWait(200);     // long enough for the worker to have read it
    // Card 2's photo is deleted after being read ahead, and its tick must show blank rather than
    // the image prepared in advance.
    QFile::remove(c.photoPath(2));
    s.window.TimerTimer();
    QVERIFY(s.blank());
    // Card 3 is prepared by now; its photo is then replaced by another.
    QTest::qWait(200);
    // The blue photo is replaced by a 60x30 yellow one, and the tick must show yellow, not the
    // prepared blue.
    c.writePhoto(3, solidImage(Qt::yellow, QSize(60, 30)));
    s.window.TimerTimer();
    QCOMPARE(s.colour(), QColor(Qt::yellow));
}

void TestSlideshow::fileShortenedWhileRunning()
{
    Catalogue c;
    c.write(cards(3));
    c.writePhoto(1, solidImage(Qt::red));
    c.writePhoto(2, solidImage(Qt::green));
    Show s(c);
    s.window.TimerTimer();
    s.window.TimerTimer();
    QCOMPARE(s.position(), QStringLiteral("2"));
    // The file is rewritten with one card while the show stands at position 2.
    c.write(cards(1));
    // Past the last card: start again, the photo on screen staying one more interval.
    s.window.TimerTimer();
    QCOMPARE(s.position(), QStringLiteral("0"));
    QCOMPARE(s.colour(), QColor(Qt::green));
    // The restart then shows card 1 from the shortened file.
    s.window.TimerTimer();
    QCOMPARE(s.position(), QStringLiteral("1"));
    QCOMPARE(s.colour(), QColor(Qt::red));
}

void TestSlideshow::emptyCatalogue_messageThenClose()
{
    Catalogue c;
    Show s(c);
    // The expectation is set after the window opens but before the tick, since only the first tick
    // reads the file and raises the message.
    c.dialogs.expectMessageDlg(ModalResult::Ok, MessaggioArchivioVuoto());
    s.window.TimerTimer();
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    // The message is of type Information with Ok and Cancel buttons; answering Ok hides the window
    // and stops the timer, and the position text stays empty.
    const DialogCall &call = c.dialogs.calls().first();
    QCOMPARE(call.kind, DialogCall::MessageDlg);
    QCOMPARE(call.type, MsgDlgType::Information);
    QCOMPARE(call.buttons, MsgDlgButtons::OkCancel);
    QVERIFY(!s.window.isVisible());
    QVERIFY(!s.window.Timer->isActive());
    QVERIFY(s.position().isEmpty());
    // The missing card file was created empty.
    QVERIFY(QFileInfo(c.cardFile()).isFile());
}

void TestSlideshow::accessError_once_data()
{
    // The card file is blocked either before the show starts or after one successful tick.
    QTest::addColumn<bool>("fromTheStart");
    QTest::newRow("from the first tick") << true;
    QTest::newRow("during the show") << false;
}

void TestSlideshow::accessError_once()
{
    QFETCH(bool, fromTheStart);
    Catalogue c;
    c.write(cards(2));
    c.writePhoto(1, solidImage(Qt::red));
    if (fromTheStart)
        c.blockCardFile();
    Show s(c, 10);
    if (!fromTheStart) {
        // Stopping the timer keeps a real tick from running between the manual tick and blocking
        // the file; it is restarted once the file is blocked.
        s.window.Timer->stop();
        s.window.TimerTimer();
        QCOMPARE(s.colour(), QColor(Qt::red));
        c.blockCardFile();
        s.window.Timer->start();
    }
    c.dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    // This waits for the first dialog; the further 100 ms, ten intervals, lets a repeated error
    // appear, which done() would then report as unexpected.
    QTRY_COMPARE(c.dialogs.calls().size(), 1);
    QTest::qWait(100);
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QCOMPARE(c.dialogs.calls().first().type, MsgDlgType::Error);
    QVERIFY(!s.window.Timer->isActive());
    // The window stays, on the picture it showed; a click closes it.
    QVERIFY(s.window.isVisible());
    if (fromTheStart)
        QVERIFY(s.blank());
    else
        QCOMPARE(s.colour(), QColor(Qt::red));
}

void TestSlideshow::timerOffUnderTheMessage()
{
    Catalogue c;
    // An empty card list is written, so the first real tick raises the empty-catalogue message.
    c.write(QList<TSchedaMoneta>{});
    Show s(c, 10);
    c.dialogs.expectMessageDlg(ModalResult::Ok, MessaggioArchivioVuoto());
    bool timerActiveUnderTheBox = true;
    // The hook runs as the scripted dialog appears: it records whether the timer is still running,
    // then holds a real modal box for 200 ms while the 10 ms timer would otherwise fire.
    c.dialogs.onNextDialog([&] {
        timerActiveUnderTheBox = s.window.Timer->isActive();
        holdAModalBox();
    });
    // The scripted Ok closes the window once the hook returns.
    QTRY_VERIFY(!s.window.isVisible());
    QVERIFY(!timerActiveUnderTheBox);
    // Twenty intervals passed under the box: no second step, no second message.
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
    QCOMPARE(c.dialogs.calls().size(), 1);
}

void TestSlideshow::click_closes()
{
    Catalogue c;
    {
        // During the first interval: no card is read.
        Show s(c);
        // A click on the picture during the first interval closes the show and stops the timer
        // before any card file exists.
        QTest::mouseClick(s.window.imgFoto, Qt::LeftButton);
        QVERIFY(!s.window.isVisible());
        QVERIFY(!s.window.Timer->isActive());
        QVERIFY(!QFileInfo::exists(c.cardFile()));
    }
    c.write(cards(1));
    c.writePhoto(1, solidImage(Qt::red));
    Show s(c);
    s.window.TimerTimer();
    // After a tick, a click on the container's corner closes the show too, with no dialog.
    QTest::mouseClick(s.window.panContainer, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QVERIFY(!s.window.isVisible());
    QVERIFY2(c.dialogs.done(), qPrintable(c.report()));
}

QTEST_MAIN(TestSlideshow)
#include "tst_slideshow.moc"
