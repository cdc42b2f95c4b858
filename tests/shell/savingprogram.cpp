// The whole program as the user starts it, over the program folder given as
// its argument: it saves a new card from the 1-cent card editor and quits.
// Exit status 0 when the save was refused with the access error, 1 when
// anything else was asked; a program ended by a signal has no exit status.
#include "archive/frmarchivio.h"
#include "cards/messaggi.h"
#include "desktop/forms/picturebox.h"
#include "platform/programfolder.h"
#include "shell/startup.h"
#include "testsupport/scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>
#include <cstdio>

using namespace calvetra;

namespace {

void saveANewCard()
{
    TfrmArchivio *editor = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmArchivio_Cent_01"))
            editor = qobject_cast<TfrmArchivio *>(w);
    }
    if (!editor) {
        std::fprintf(stderr, "no 1-cent card editor\n");
        QCoreApplication::exit(1);
        return;
    }
    editor->show();
    editor->txtDescrizione->setText(QStringLiteral("Moneta"));
    editor->txtCodice->setText(QStringLiteral("IT-01"));
    editor->txtNazione->setText(QStringLiteral("Italia"));
    editor->txtAnno->setText(QStringLiteral("2002"));

    test::ScriptedDialogs dialogs;
    dialogs.expectMessageDlg(ModalResult::Ok, ErroreAccessoArchivio());
    QTest::mouseClick(editor->command(QStringLiteral("cmdSalva")), Qt::LeftButton);
    if (!dialogs.done())
        std::fprintf(stderr, "%s\n", qPrintable(dialogs.report()));
    QCoreApplication::exit(dialogs.done() ? 0 : 1);
}

// Runs once the program's application object exists; the card editor is
// driven once the program's event loop turns.
void driveTheProgram()
{
    QTimer::singleShot(0, saveANewCard);
}

}

Q_COREAPP_STARTUP_FUNCTION(driveTheProgram)

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: savingprogram PROGRAM_FOLDER\n");
        return 2;
    }
    testing::setProgramFolderOverride(QString::fromLocal8Bit(argv[1]));
    char *programArgs[] = {argv[0], nullptr};
    return runCalvetra(1, programArgs);
}
