#include "shell/startup.h"

#include "archive/frmarchivio.h"
#include "browse/frmmancolista.h"
#include "browse/frmslideshow.h"
#include "browse/frmtrova.h"
#include "desktop/forms/formbuilder.h"
#include "desktop/forms/perusewindow.h"
#include "output/frmanteprima.h"
#include "output/frmexp.h"
#include "output/frmstampa.h"
#include "platform/files.h"
#include "platform/formats.h"
#include "platform/heap.h"
#include "resources/pictures.h"
#include "shell/frmavvio.h"
#include "shell/frmcambiapassword.h"
#include "shell/frmpassword.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>

namespace calvetra {

Wiring::Openers catalogueWindowOpeners()
{
    return {
        .trova = [](TfrmArchivio &editor) { editor.openByToken<TfrmTrova>(noSetup, editor.descriptor().Categoria); },
        .mancolista = [](TfrmArchivio &editor) { openPerUse<TfrmMancolista>(&editor, noSetup, editor); },
        .slideshow =
            [](TfrmArchivio &editor) { openPerUse<TfrmSlideshow>(&editor, noSetup, editor.descriptor().Categoria); },
        .stampa = [](TfrmArchivio &editor) { openPerUse<TfrmStampa>(&editor, noSetup, editor); },
        .anteprima = [](TfrmArchivio &editor) { openPerUse<TfrmAnteprima>(&editor, noSetup, editor); },
        .esporta = [](TfrmArchivio &editor) { openPerUse<TfrmExp>(&editor, noSetup, editor.descriptor().Categoria); },
    };
}

WindowSet::WindowSet(std::function<void()> terminate)
    : m_wiring(catalogueWindowOpeners()),
      m_terminate(terminate ? std::move(terminate) : [] { QCoreApplication::quit(); })
{
    m_password = std::make_unique<TfrmPassword>();
    m_avvio = std::make_unique<TfrmAvvio>(m_wiring);
    m_cambiaPassword = std::make_unique<TfrmCambiaPassword>();
    for (TCategoria c : kCategories)
        m_archivi[std::size_t(c)] = std::make_unique<TfrmArchivio>(c, m_wiring);

    TfrmPassword *login = m_password.get();
    TfrmAvvio *menu = m_avvio.get();
    TfrmCambiaPassword *change = m_cambiaPassword.get();

    QObject::connect(login, &TfrmPassword::accessGranted, menu, [menu] { showMaximised(menu); });
    QObject::connect(login, &TfrmPassword::changePasswordRequested, change, [change] { change->show(); });
    QObject::connect(login, &TfrmPassword::exitRequested, login, [this] { m_terminate(); });
    QObject::connect(change, &TfrmCambiaPassword::closed, login, [login] {
        login->txtPassword->clear();
        login->show();
        login->FormShow();
    });
    QObject::connect(menu, &TfrmAvvio::exitRequested, menu, [this] { m_terminate(); });

    for (const auto &editor : m_archivi)
        QObject::connect(editor.get(), &TfrmArchivio::closed, menu, [menu] { showMaximised(menu); });
}

TfrmArchivio *WindowSet::frmArchivio(TCategoria categoria) const
{
    // Through the wiring, as every window that reaches a card editor's card.
    return m_wiring.cardEditor(categoria);
}

WindowSet::~WindowSet() = default;

void WindowSet::start()
{
    m_password->show();
}

namespace {

QtMessageHandler g_earlierHandler = nullptr;

// The toolkit ends with a core dump when it finds no display to open: the
// user is told in plain words instead.
void noDisplayHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (g_earlierHandler)
            g_earlierHandler(type, context, message);
        return;
    }
    std::fputs("Calvetra cannot start: it found no display to show its windows on.\n"
               "It needs an X display (DISPLAY); on a Wayland desktop that is XWayland, "
               "which GNOME and KDE provide.\n",
               stderr);
    std::_Exit(1);
}

// Where no platform is named, the windows go to the X display when there is
// one (XWayland on a Wayland desktop): a Wayland window cannot be placed, and
// ours stand where their forms put them. Only this process is told: the
// programs it opens choose for themselves.
bool preferX11Display()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

}

int runCalvetra(int argc, char **argv)
{
    // A write past a file-size limit fails and is reported; it does not end the program.
    ignoreFileSizeSignal();
    keepFreedHeap();
    // Render in software, decided before any window or canvas exists.
    QCoreApplication::setAttribute(Qt::AA_UseSoftwareOpenGL);
    const bool platformChosen = preferX11Display();
    g_earlierHandler = qInstallMessageHandler(noDisplayHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_earlierHandler);
    if (platformChosen)
        qunsetenv("QT_QPA_PLATFORM");
    QApplication::setApplicationName(QStringLiteral("Calvetra"));
    // The coin of the menu entry, on every window.
    QApplication::setWindowIcon(QIcon(picturePath(u"calvetra_icon")));
    // Hiding or closing a window never ends the program by itself; the exit commands do.
    QApplication::setQuitOnLastWindowClosed(false);

    // The program speaks Italian whatever the system's language.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    takeRegionalSettings(QLocale::system());

    WindowSet windows;
    windows.start();
    return app.exec();
}

}
