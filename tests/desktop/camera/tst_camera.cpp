/*
 * Qt Test cases for the camera frame hand-over and the camera source setup. The hand-over cases
 * drive a test::HandCamera through its shared FrameMailbox from plain std::threads. post accepts a
 * frame only while the mailbox is free, and the frame reaches frameReady later, when this thread's
 * event loop runs, which frees the mailbox again. Other cases check that switching the source off
 * or destroying it drops a waiting frame and refuses later posts. The rest check the module search
 * folders taken from an environment variable, and that CameraFrameSource reports a camera exactly
 * when the media services list one.
 */
#include "desktop/camera/camerasource.h"
#include "desktop/camera/framesource.h"
#include "testsupport/handcamera.h"

#include <QCameraDevice>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <thread>

using namespace calvetra;

namespace {

// Builds a frame whose red channel is n modulo 256, so frame(1) and frame(7) compare unequal while
// frame(257) would equal frame(1).
QImage frame(int n)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor(n % 256, 0, 0));
    return image;
}

// What reached the source's thread.
struct Received {
    QList<QImage> frames;
    QList<QThread *> threads;

    explicit Received(FrameSource &source)
    {
        // The source is the context object, so the connection ends with the source, and a
        // cross-thread emit runs the lambda on the source's thread; the recorded thread shows
        // which thread actually ran it.
        QObject::connect(&source, &FrameSource::frameReady, &source, [this](const QImage &image) {
            frames << image;
            threads << QThread::currentThread();
        });
    }
};

}

class TestCamera : public QObject {
    Q_OBJECT
private slots:
    void handOver_oneFrameAtATimeWithoutBlockingTheCamera();
    void handOver_switchedOffWhileWaitingShowsNothing();
    void handOver_sourceGone_data();
    void handOver_sourceGone();
    void handOver_sourceGoesWhileTheCameraKeepsPosting();
    void moduleFolders_programFolderFirst_data();
    void moduleFolders_programFolderFirst();
    void systemCamera_noCameraHere();
    void systemCamera_madeByTheMediaModule();
};

void TestCamera::handOver_oneFrameAtATimeWithoutBlockingTheCamera()
{
    test::HandCamera source;
    source.setActive(true);
    Received received(source);
    std::shared_ptr<FrameMailbox> mailbox = source.mailbox();

    // The camera's thread posts a burst while this thread runs no event
    // loop: it must finish all the same, keeping only the first frame.
    int accepted = 0;
    // Only this thread writes accepted, and the join makes the count visible before the compare.
    std::thread camera([&] {
        for (int i = 1; i <= 200; ++i)
            accepted += mailbox->post(frame(i)) ? 1 : 0;
    });
    camera.join();
    QCOMPARE(accepted, 1);
    // The mailbox stays busy until the waiting frame is delivered, which is why the other 199
    // posts were refused.
    QVERIFY(mailbox->isBusy());
    QVERIFY(received.frames.isEmpty()); // handed over, not called across threads

    // QTRY_COMPARE spins the event loop, and that is what delivers the waiting frame.
    QTRY_COMPARE(received.frames.size(), 1);
    QCOMPARE(received.frames.first(), frame(1));
    QCOMPARE(received.threads.first(), QThread::currentThread());
    QVERIFY(!mailbox->isBusy());

    // Taken: the next frame goes through.
    bool taken = false;
    std::thread next([&] { taken = mailbox->post(frame(7)); });
    next.join();
    QVERIFY(taken);
    QTRY_COMPARE(received.frames.size(), 2);
    QCOMPARE(received.frames.last(), frame(7));
}

void TestCamera::handOver_switchedOffWhileWaitingShowsNothing()
{
    test::HandCamera source;
    source.setActive(true);
    Received received(source);
    QVERIFY(source.mailbox()->post(frame(1)));
    // The frame is still waiting because no events have run since the post.
    source.setActive(false);
    QCoreApplication::processEvents();
    QVERIFY(received.frames.isEmpty());
    // The mailbox is free again for when the camera comes back.
    QVERIFY(!source.mailbox()->isBusy());
}

void TestCamera::handOver_sourceGone_data()
{
    QTest::addColumn<bool>("frameWaiting");
    QTest::newRow("while a frame waits") << true;
    QTest::newRow("with nothing waiting") << false;
}

void TestCamera::handOver_sourceGone()
{
    QFETCH(bool, frameWaiting);
    auto source = std::make_unique<test::HandCamera>();
    source->setActive(true);
    Received received(*source);
    std::shared_ptr<FrameMailbox> mailbox = source->mailbox();
    QVERIFY(mailbox->post(frame(1)));
    // With nothing waiting, the first delivery completes before the source is destroyed.
    if (!frameWaiting)
        QTRY_COMPARE(received.frames.size(), 1);
    source.reset();
    QCoreApplication::processEvents(); // a waiting hand-over finds nobody
    // Once the source is gone, every post fails, whether or not a frame was waiting when it went.
    QVERIFY(!mailbox->post(frame(2)));
}

void TestCamera::handOver_sourceGoesWhileTheCameraKeepsPosting()
{
    auto source = std::make_unique<test::HandCamera>();
    source->setActive(true);
    Received received(*source);
    std::shared_ptr<FrameMailbox> mailbox = source->mailbox();
    std::atomic<bool> stop{false};
    std::atomic<int> afterClose{0};
    std::atomic<bool> closed{false};
    std::thread camera([&] {
        for (int i = 0; !stop; ++i) {
            const bool accepted = mailbox->post(frame(i));
            // closed is set only after reset returns, so only posts accepted after destruction
            // count; a post racing the reset itself is not counted.
            if (closed && accepted)
                ++afterClose;
        }
    });
    QTRY_VERIFY(received.frames.size() >= 5);
    source.reset(); // while the camera's thread posts
    closed = true;
    // Gives the camera thread 20 ms of posting against the closed mailbox.
    QTest::qWait(20);
    stop = true;
    camera.join();
    QCOMPARE(afterClose.load(), 0);
}

void TestCamera::moduleFolders_programFolderFirst_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("testFolder");
    QTest::addColumn<QStringList>("after");
    // Unnamed, the program's folder is the only one: a program copied out
    // of the build never loads the build's module.
    QTest::newRow("no folder named") << false << QString() << QStringList();
    // An empty name must give the same list as no name at all.
    QTest::newRow("named empty") << true << QString() << QStringList();
    QTest::newRow("build folder named") << true << QStringLiteral("/build folder/Calvetra")
                                        << QStringList{QStringLiteral("/build folder/Calvetra")};
}

void TestCamera::moduleFolders_programFolderFirst()
{
    QFETCH(bool, named);
    QFETCH(QString, testFolder);
    QFETCH(QStringList, after);
    // The variable is saved first and restored right after the call, so later cases see the
    // environment unchanged.
    const QByteArray saved = qgetenv(kTestCameraModuleFolderVariable);
    const bool wasSet = qEnvironmentVariableIsSet(kTestCameraModuleFolderVariable);
    if (named)
        qputenv(kTestCameraModuleFolderVariable, testFolder.toUtf8());
    else
        qunsetenv(kTestCameraModuleFolderVariable);
    const QStringList folders = cameraModuleFolders();
    if (wasSet)
        qputenv(kTestCameraModuleFolderVariable, saved);
    else
        qunsetenv(kTestCameraModuleFolderVariable);
    // The program's folder always comes first; a non-empty named folder follows it.
    QCOMPARE(folders, QStringList{QCoreApplication::applicationDirPath()} + after);
}

void TestCamera::systemCamera_noCameraHere()
{
    // The expectations below hold only on a machine without video inputs.
    if (!QMediaDevices::videoInputs().isEmpty())
        QSKIP("a camera is connected to this machine");
    CameraFrameSource source;
    QVERIFY(!source.hasCamera());
    QVERIFY(!source.setActive(true));
    QVERIFY(!source.isActive());
    // Switching off succeeds even when switching on failed.
    QVERIFY(source.setActive(false));
}

void TestCamera::systemCamera_madeByTheMediaModule()
{
    // Without the module every machine would seem to have no camera; with
    // it the source sees what the media services see.
    CameraFrameSource source;
    // Reads the process's memory map, so this check needs /proc, as on Linux.
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(maps.readAll().contains("/calvetra-camera.so"));
    QCOMPARE(source.hasCamera(), !QMediaDevices::videoInputs().isEmpty());
}

QTEST_GUILESS_MAIN(TestCamera)
#include "tst_camera.moc"
