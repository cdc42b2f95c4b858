/*
 * Qt Test suite for the webcam capture window, run over a camera with no hardware. The WebCam
 * fixture opens a 1-cent card editor and gives the window a FakeCamera, whose switchings go into a
 * shared CameraLog. It posts frames through the camera's FrameMailbox from a separate std::thread,
 * then spins the GUI event loop until the window's latestFrame matches. The tests cover layout and
 * tab order, frame delivery only while the camera is on, capture, JPEG save through scripted
 * dialogs, import into the editor named by lblMemory's text, every way of closing, and absent or
 * failing cameras.
 */
#include "archive/frmarchivio.h"
#include "archive/frmwebcam.h"
#include "archive/testwiring.h"
#include "desktop/forms/gradientbox.h"
#include "desktop/forms/picturebox.h"
#include "testsupport/builders.h"
#include "testsupport/scripteddialogs.h"
#include "testsupport/testfolder.h"

#include <QApplication>
#include <QCameraDevice>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QtTest>
#include <thread>

using namespace calvetra;
using test::solidImage;

namespace {

// The fake camera's switchings; it outlives the camera, which the window owns.
struct CameraLog {
    // Current on/off state; isActive reads it here, so the camera itself holds no copy, and
    // breakDown can clear it without a switch being recorded.
    bool active = false;
    // Holds only real changes, so a second switch-on adds nothing: on, off, on, on yields {true,
    // false, true}.
    QList<bool> switches;
};

// A camera without hardware: present or not, starting or not; the test
// posts its frames from a thread of its own, as a real camera would.
class FakeCamera : public FrameSource {
public:
    // The log is shared so the test can still read it after the window, which takes ownership of
    // the camera, has destroyed it.
    FakeCamera(std::shared_ptr<CameraLog> log, bool present, bool starts)
        : m_log(std::move(log)), m_present(present), m_starts(starts)
    {
    }

    bool hasCamera() const override { return m_present; }
    bool setActive(bool active) override
    {
        // Switching on fails, with no log entry, when the camera is absent or cannot start; for
        // example present=true, starts=false returns false. Switching off always succeeds.
        if (active && !(m_present && m_starts))
            return false;
        if (active != m_log->active)
            m_log->switches << active;
        m_log->active = active;
        return true;
    }
    bool isActive() const override { return m_log->active; }

    // Simulates a camera that stops by itself: it clears the state without adding to switches,
    // then emits failed() for the window to react to.
    void breakDown()
    {
        m_log->active = false;
        emit failed();
    }

private:
    std::shared_ptr<CameraLog> m_log;
    bool m_present;
    bool m_starts;
};

// The size of the fake camera's frames.
const QSize kFrame(640, 480);

// Compares only the centre pixel, for example (320, 240) in a 640x480 image, and accepts each
// channel within 7 of the colour, so scaling and JPEG drift still pass.
bool centreIs(const QImage &image, QColor colour)
{
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    return std::abs(c.red() - colour.red()) < 8 && std::abs(c.green() - colour.green()) < 8
           && std::abs(c.blue() - colour.blue()) < 8;
}

// The webcam window opened by the 1-cent card editor over a fake camera.
struct WebCam {
    // Members are built in declaration order, so wiring exists before editor uses it. They are
    // destroyed in reverse order, so window goes before the editor it was given.
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    Wiring wiring{test::notingOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    std::shared_ptr<CameraLog> log = std::make_shared<CameraLog>();
    // Non-owning; it points into the window's camera and is valid only while window exists.
    FakeCamera *camera = nullptr;
    // Kept apart from the camera so frames can still be posted after the window and its camera are
    // gone.
    std::shared_ptr<FrameMailbox> mailbox;
    std::unique_ptr<TfrmWebCam> window;

    // The raw pointer and the mailbox are taken from the fake before ownership moves into the
    // window, because fake is empty after the move.
    explicit WebCam(bool present = true, bool starts = true)
    {
        editor.show();
        auto fake = std::make_unique<FakeCamera>(log, present, starts);
        camera = fake.get();
        mailbox = fake->mailbox();
        window = std::make_unique<TfrmWebCam>(&editor, wiring, std::move(fake));
        // Names the editor's catalogue as the import target. The import tests show that
        // surrounding spaces are ignored but letter case is not.
        window->lblMemory->setText(QStringLiteral("cent_01"));
        window->show();
    }

    void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A frame made on the camera's own thread; false when it was dropped.
    bool frameFromTheCamera(const QImage &frame)
    {
        bool taken = false;
        // Posting runs on a thread of its own, like a real camera. join comes before taken is
        // read, so nothing reads it while the thread writes.
        std::thread camera([&] { taken = mailbox->post(frame); });
        camera.join();
        return taken;
    }

    // A frame that the window has drawn.
    bool show(const QImage &frame)
    {
        if (!frameFromTheCamera(frame))
            return false;
        // qWaitFor spins the event loop, which lets the queued frame reach the window, until the
        // drawn frame equals the posted one. It gives false if the frame was dropped or never
        // arrived in time.
        return QTest::qWaitFor([&] { return window->latestFrame() == frame; });
    }

    QString report() const { return dialogs.report(); }
};

}

class TestWebCam : public QObject {
    Q_OBJECT
private slots:
    void init();

    void form_controls_data();
    void form_controls();
    void form_textsAndTabOrder();

    void frames_fromTheCameraThreadFillThePreview();
    void frames_onlyWhileTheCameraIsOn();
    void frames_aBurstKeepsOneWithoutWaiting();

    void capture_takesWhatThePreviewShows_data();
    void capture_takesWhatThePreviewShows();

    void save_writesTheStillAsJpeg();
    void save_cancelledWritesNothing();
    void save_failureKeepsTheStillAndSaysSo();

    void import_intoThePhotoOnScreenOfTheToken();
    void import_atOnceGivesTheStillsStartPicture();
    void import_unknownTokenKeepsTheWindowOpen_data();
    void import_unknownTokenKeepsTheWindowOpen();

    void closing_switchesOffAndStopsTheFrames_data();
    void closing_switchesOffAndStopsTheFrames();
    void closing_aFrameInFlightFindsNoWindow();

    void noCamera_saysSoAndOffersNoCapture();
    void noCamera_theSystemWindowOpensAndCloses();
    void cameraThatCannotStart_saysSoInTheWindow();
    void cameraThatStopsByItself_saysSoInTheWindow();
};

void TestWebCam::init()
{
    // Tests close windows; without this, closing the last visible one could quit the application
    // mid-run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestWebCam::form_controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Each rectangle is in the coordinates of the control's parent, as QWidget::geometry reports.
    QTest::newRow("panCamera") << "panCamera" << QRect(16, 16, 382, 290);
    QTest::newRow("imgCamera") << "imgCamera" << QRect(8, 8, 366, 274);
    QTest::newRow("panTarget") << "panTarget" << QRect(408, 16, 382, 290);
    QTest::newRow("imgTarget") << "imgTarget" << QRect(8, 8, 366, 274);
    QTest::newRow("btnAccendi") << "btnAccendi" << QRect(16, 312, 382, 34);
    QTest::newRow("btnSpegni") << "btnSpegni" << QRect(16, 352, 382, 34);
    QTest::newRow("btnCattura") << "btnCattura" << QRect(408, 312, 188, 34);
    QTest::newRow("btnSalvaFotogramma") << "btnSalvaFotogramma" << QRect(603, 312, 188, 34);
    QTest::newRow("btnImportaFoto") << "btnImportaFoto" << QRect(408, 352, 188, 34);
    QTest::newRow("btnClose") << "btnClose" << QRect(603, 352, 188, 34);
}

void TestWebCam::form_controls()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    WebCam w;
    // findChild searches all descendants by objectName, so nested controls are found too.
    auto *control = w.window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

void TestWebCam::form_textsAndTabOrder()
{
    WebCam w;
    TfrmWebCam &win = *w.window;
    QCOMPARE(win.windowTitle(), QStringLiteral(" Cattura foto con webcam"));
    QCOMPARE(win.size(), QSize(807, 405));
    QCOMPARE(win.btnAccendi->text(), QStringLiteral("Accendi webcam"));
    QCOMPARE(win.btnSpegni->text(), QStringLiteral("Spegni webcam"));
    QCOMPARE(win.btnCattura->text(), QStringLiteral("Cattura foto"));
    QCOMPARE(win.btnSalvaFotogramma->text(), QStringLiteral("Salva foto su disco"));
    QCOMPARE(win.btnImportaFoto->text(), QStringLiteral("Importa foto in scheda"));
    QCOMPARE(win.btnClose->text(), QStringLiteral("Annulla"));
    QCOMPARE(win.btnCattura->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(win.lblMemory->parentWidget(), win.panCamera);
    QVERIFY(!win.lblMemory->isVisible());
    QVERIFY(!win.imgBianco->isVisible());
    QVERIFY(!win.lblCameraStatus->isVisible());
    // The hidden white picture starts equal to the preview, while the still starts with a
    // different picture.
    QCOMPARE(win.imgBianco->image(), win.imgCamera->image());
    QVERIFY(win.imgTarget->image() != win.imgCamera->image());
    QVERIFY(w.log->switches.isEmpty()); // off when the window opens

    const QList<QWidget *> order = {win.btnAccendi, win.btnCattura, win.btnSalvaFotogramma, win.btnSpegni,
                                    win.btnImportaFoto, win.btnClose};
    // Walks the focus chain from each button and skips widgets without TabFocus, such as labels
    // and pictures. The next tabbable widget must be the next button in order.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        QWidget *next = order[i]->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        QCOMPARE(next, order[i + 1]);
    }
}

void TestWebCam::frames_fromTheCameraThreadFillThePreview()
{
    WebCam w;
    w.click(w.window->btnAccendi);
    QVERIFY(w.log->active);
    QVERIFY(w.show(solidImage(Qt::red, kFrame)));
    // The preview holds the frame scaled to its control; the full frame waits for a capture.
    QCOMPARE(w.window->imgCamera->image().size(), QSize(365, 274));
    QVERIFY(centreIs(w.window->imgCamera->image(), Qt::red));
    QCOMPARE(w.window->latestFrame().size(), QSize(640, 480));
    QVERIFY(w.show(solidImage(Qt::green, kFrame)));
    QVERIFY(centreIs(w.window->imgCamera->image(), Qt::green));
    VERIFY_DIALOGS_DONE(w.dialogs);
}

void TestWebCam::frames_onlyWhileTheCameraIsOn()
{
    WebCam w;
    const QImage start = w.window->imgCamera->image();
    w.frameFromTheCamera(solidImage(Qt::red, kFrame));
    // The pause gives a queued frame time to arrive, so an unchanged picture means the frame was
    // refused, not merely late.
    QTest::qWait(20);
    QCOMPARE(w.window->imgCamera->image(), start);

    w.click(w.window->btnAccendi);
    QVERIFY(w.show(solidImage(Qt::blue, kFrame)));
    w.click(w.window->btnSpegni);
    QVERIFY(!w.log->active);
    w.frameFromTheCamera(solidImage(Qt::yellow, kFrame));
    QTest::qWait(20);
    QVERIFY(centreIs(w.window->imgCamera->image(), Qt::blue)); // the last frame stays

    // On again twice: once is enough, and the live picture comes back.
    w.click(w.window->btnAccendi);
    w.click(w.window->btnAccendi);
    // The second click finds the camera already on and records nothing.
    QCOMPARE(w.log->switches, (QList<bool>{true, false, true}));
    QVERIFY(w.show(solidImage(Qt::cyan, kFrame)));
    QVERIFY(centreIs(w.window->imgCamera->image(), Qt::cyan));
}

void TestWebCam::frames_aBurstKeepsOneWithoutWaiting()
{
    WebCam w;
    w.click(w.window->btnAccendi);
    // The window's thread draws nothing while the camera's thread posts a
    // burst: the camera never waits, and only the first frame is kept.
    int taken = 0;
    // The GUI thread is blocked in join and takes nothing, so the mailbox keeps the first frame.
    // Each later post returns false at once instead of blocking.
    std::thread camera([&] {
        for (int i = 0; i < 100; ++i)
            taken += w.mailbox->post(solidImage(QColor(i, 0, 0), QSize(32, 24))) ? 1 : 0;
    });
    camera.join();
    QCOMPARE(taken, 1);
    // Frame 0 has colour (0, 0, 0), so the frame drawn once events run is the black one.
    QTRY_COMPARE(w.window->latestFrame(), solidImage(QColor(0, 0, 0), QSize(32, 24)));
}

void TestWebCam::capture_takesWhatThePreviewShows_data()
{
    QTest::addColumn<QString>("before");
    QTest::newRow("the camera never ran: the start picture") << "never";
    QTest::newRow("the camera runs: the latest frame") << "running";
    QTest::newRow("the camera is off: the last frame") << "off";
}

void TestWebCam::capture_takesWhatThePreviewShows()
{
    QFETCH(QString, before);
    WebCam w;
    // For "never" the still must be the preview's start picture.
    QImage expected = w.window->imgCamera->image();
    if (before != "never") {
        w.click(w.window->btnAccendi);
        QVERIFY(w.show(solidImage(Qt::red, kFrame)));
        QVERIFY(w.show(solidImage(Qt::magenta, kFrame)));
        // The still is the full 640x480 frame, not the scaled preview.
        expected = solidImage(Qt::magenta, kFrame);
        if (before == "off")
            w.click(w.window->btnSpegni);
    }
    w.click(w.window->btnCattura);
    QCOMPARE(w.window->imgTarget->image(), expected);
    QCOMPARE(w.log->active, before == "running"); // capturing leaves the camera as it was
}

void TestWebCam::save_writesTheStillAsJpeg()
{
    WebCam w;
    w.click(w.window->btnAccendi);
    QVERIFY(w.show(solidImage(Qt::red, kFrame)));
    w.click(w.window->btnCattura);
    // A path inside the temporary test folder.
    const QString path = w.folder.file(QStringLiteral("Foto.jpg"));
    // The scripted save dialog answers with this path.
    w.dialogs.expectSaveFile(path);
    w.click(w.window->btnSalvaFotogramma);
    VERIFY_DIALOGS_DONE(w.dialogs);

    const FileDialogRequest asked = w.dialogs.lastFileDialog();
    QCOMPARE(asked.title, QStringLiteral("Selezionare la cartella in cui si desidera salvare il file Jpeg."));
    QCOMPARE(asked.filter, QStringLiteral("File Jpeg (*.jpg)|*.jpg"));
    QCOMPARE(asked.defaultSuffix, QStringLiteral("jpg"));
    QCOMPARE(asked.fileName, QStringLiteral("Foto.jpg"));
    QVERIFY(asked.confirmOverwrite);

    // QImageReader detects the format from the file's content, not its suffix, so "jpeg" proves a
    // real JPEG was written.
    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), QSize(640, 480));
    QVERIFY(centreIs(saved, Qt::red));
}

void TestWebCam::save_cancelledWritesNothing()
{
    WebCam w;
    // An empty answer stands for the user cancelling the dialog.
    w.dialogs.expectSaveFile(QString());
    w.click(w.window->btnSalvaFotogramma);
    VERIFY_DIALOGS_DONE(w.dialogs);
    QCOMPARE(QDir(w.folder.path()).entryList(QDir::Files), QStringList());
}

void TestWebCam::save_failureKeepsTheStillAndSaysSo()
{
    WebCam w;
    w.click(w.window->btnAccendi);
    QVERIFY(w.show(solidImage(Qt::red, kFrame)));
    w.click(w.window->btnCattura);
    const QString path = w.folder.file(QStringLiteral("Foto.jpg"));
    // A directory at the chosen path makes writing the file fail.
    QDir().mkpath(path); // a folder where the file should be
    w.dialogs.expectSaveFile(path);
    // The failure must raise exactly this message, answered with Ok.
    w.dialogs.expectMessageDlg(ModalResult::Ok, TfrmWebCam::saveFailedMessage());
    w.click(w.window->btnSalvaFotogramma);
    VERIFY_DIALOGS_DONE(w.dialogs);
    QCOMPARE(w.dialogs.calls().last().type, MsgDlgType::Warning);
    // A failed save leaves the captured still untouched.
    QCOMPARE(w.window->imgTarget->image(), solidImage(Qt::red, kFrame));
}

void TestWebCam::import_intoThePhotoOnScreenOfTheToken()
{
    WebCam w;
    // A second editor on the same wiring, which the token "euro_02" names as the import target.
    TfrmArchivio euro(TCategoria::Euro_02, w.wiring);
    euro.show();
    euro.lblPosizione->setText(QStringLiteral("12"));
    const QImage cardPhoto = w.editor.photo();
    // The spaces check that the token is trimmed before it is matched.
    w.window->lblMemory->setText(QStringLiteral("  euro_02 "));
    w.click(w.window->btnAccendi);
    QVERIFY(w.show(solidImage(Qt::red, kFrame)));
    w.click(w.window->btnCattura);
    w.click(w.window->btnImportaFoto);

    // The photo's position label is left as it was.
    QCOMPARE(euro.photo(), solidImage(Qt::red, kFrame)); // at its full size
    QCOMPARE(euro.lblPosizione->text(), QStringLiteral("12"));
    QCOMPARE(w.editor.photo(), cardPhoto); // the owner is not the catalogue the token names
    // A successful import switches the camera off and hides the window.
    QVERIFY(!w.log->active);
    QVERIFY(!w.window->isVisible());
    // The photo store is written only when the card is saved.
    QVERIFY(!QFileInfo::exists(w.folder.file(QStringLiteral("Foto_Monete"))));
    VERIFY_DIALOGS_DONE(w.dialogs);
}

void TestWebCam::import_atOnceGivesTheStillsStartPicture()
{
    WebCam w;
    const QImage start = w.window->imgTarget->image();
    // Importing with no capture hands over the still's start picture.
    w.click(w.window->btnImportaFoto);
    QCOMPARE(w.editor.photo(), start);
    QVERIFY(!w.window->isVisible());
}

void TestWebCam::import_unknownTokenKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("token");
    // Neither value matches a catalogue, because case counts and the placeholder text names none.
    QTest::newRow("another letter case") << "CENT_01";
    QTest::newRow("the design text") << "lblMemory";
}

void TestWebCam::import_unknownTokenKeepsTheWindowOpen()
{
    QFETCH(QString, token);
    WebCam w;
    const QImage cardPhoto = w.editor.photo();
    w.window->lblMemory->setText(token);
    w.click(w.window->btnAccendi);
    QVERIFY(w.show(solidImage(Qt::red, kFrame)));
    w.click(w.window->btnCattura);
    w.click(w.window->btnImportaFoto);
    QCOMPARE(w.editor.photo(), cardPhoto);
    QVERIFY(w.window->isVisible());
    QVERIFY(!w.log->active);
}

void TestWebCam::closing_switchesOffAndStopsTheFrames_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Annulla") << "cancel";
    QTest::newRow("Esc") << "escape";
    QTest::newRow("closed") << "close";
    QTest::newRow("imported") << "import";
}

void TestWebCam::closing_switchesOffAndStopsTheFrames()
{
    QFETCH(QString, how);
    WebCam w;
    const QImage cardPhoto = w.editor.photo();
    w.click(w.window->btnAccendi);
    QVERIFY(w.show(solidImage(Qt::red, kFrame)));
    // Four ways out: the Annulla button, Esc, a programmatic close, and a successful import.
    if (how == "cancel")
        w.click(w.window->btnClose);
    else if (how == "escape")
        QTest::keyClick(w.window.get(), Qt::Key_Escape);
    else if (how == "close")
        w.window->close();
    else
        w.click(w.window->btnImportaFoto);
    QVERIFY(!w.window->isVisible());
    QVERIFY(!w.log->active);
    // Only importing changes the card's photo.
    QCOMPARE(w.editor.photo() == cardPhoto, how != "import");

    // The camera switched on again behind the window's back draws nothing.
    w.camera->setActive(true);
    w.frameFromTheCamera(solidImage(Qt::green, kFrame));
    QTest::qWait(20);
    QCOMPARE(w.window->latestFrame(), solidImage(Qt::red, kFrame));
}

void TestWebCam::closing_aFrameInFlightFindsNoWindow()
{
    WebCam w;
    w.click(w.window->btnAccendi);
    // The frame is accepted but not yet drawn, since no events have run.
    QVERIFY(w.frameFromTheCamera(solidImage(Qt::red, kFrame))); // handed over, not yet drawn
    // Destroying the window switches the camera off, as the log shows, before the pending frame is
    // delivered.
    w.window.reset();
    QCOMPARE(w.log->switches, (QList<bool>{true, false}));
    // Running events now delivers the frame left in flight while no window exists.
    QCoreApplication::processEvents();
    // Once the window is gone the mailbox refuses every new frame.
    QVERIFY(!w.frameFromTheCamera(solidImage(Qt::green, kFrame)));
}

void TestWebCam::noCamera_saysSoAndOffersNoCapture()
{
    // No camera at all: the window must say so and disable capture.
    WebCam w(false);
    const QImage cardPhoto = w.editor.photo();
    QVERIFY(w.window->lblCameraStatus->isVisible());
    QCOMPARE(w.window->lblCameraStatus->text(), TfrmWebCam::noCameraMessage());
    // Every button except the close button is disabled.
    for (QPushButton *b : {w.window->btnAccendi, w.window->btnSpegni, w.window->btnCattura,
                           w.window->btnSalvaFotogramma, w.window->btnImportaFoto})
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    QVERIFY(w.window->btnClose->isEnabled());
    // Clicking a disabled button does nothing, so the card keeps its photo.
    w.click(w.window->btnImportaFoto);
    QCOMPARE(w.editor.photo(), cardPhoto);
    w.click(w.window->btnClose);
    QVERIFY(!w.window->isVisible());
    VERIFY_DIALOGS_DONE(w.dialogs); // no message box
}

void TestWebCam::noCamera_theSystemWindowOpensAndCloses()
{
    // The window is built without a FrameSource here; the test runs only when QMediaDevices lists
    // no video input.
    if (!QMediaDevices::videoInputs().isEmpty())
        QSKIP("a camera is connected to this machine");
    test::TestFolder folder;
    test::ScriptedDialogs dialogs;
    Wiring wiring{test::notingOpeners()};
    TfrmArchivio editor(TCategoria::Cent_01, wiring);
    editor.show();
    TfrmWebCam window(&editor, wiring);
    window.show();
    // Waits until the window is really on screen before checking its status line.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.lblCameraStatus->text(), TfrmWebCam::noCameraMessage());
    QVERIFY(window.lblCameraStatus->isVisible());
    QVERIFY(!window.btnAccendi->isEnabled());
    QVERIFY(!window.btnCattura->isEnabled());
    QTest::mouseClick(window.btnClose, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    VERIFY_DIALOGS_DONE(dialogs);
}

void TestWebCam::cameraThatCannotStart_saysSoInTheWindow()
{
    // The camera is present but refuses to start.
    WebCam w(true, false);
    QVERIFY(!w.window->lblCameraStatus->isVisible());
    w.click(w.window->btnAccendi);
    QVERIFY(w.window->lblCameraStatus->isVisible());
    QCOMPARE(w.window->lblCameraStatus->text(), TfrmWebCam::cameraFailedMessage());
    // Capture still takes what the preview shows.
    QVERIFY(w.window->btnCattura->isEnabled());
    VERIFY_DIALOGS_DONE(w.dialogs);
}

void TestWebCam::cameraThatStopsByItself_saysSoInTheWindow()
{
    WebCam w;
    w.click(w.window->btnAccendi);
    QVERIFY(w.show(solidImage(Qt::red, kFrame)));
    QVERIFY(!w.window->lblCameraStatus->isVisible());
    // A failure while running keeps the last frame on screen and shows the status line.
    w.camera->breakDown();
    QCOMPARE(w.window->lblCameraStatus->text(), TfrmWebCam::cameraFailedMessage());
    QVERIFY(w.window->lblCameraStatus->isVisible());
    QVERIFY(centreIs(w.window->imgCamera->image(), Qt::red));
    // On again: the line goes with the live picture back.
    w.click(w.window->btnAccendi);
    // Switching on successfully hides the failure line again.
    QVERIFY(!w.window->lblCameraStatus->isVisible());
    VERIFY_DIALOGS_DONE(w.dialogs);
}

// QTEST_MAIN creates the QApplication the widgets need. The moc include is required because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestWebCam)
#include "tst_webcam.moc"
