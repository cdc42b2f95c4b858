// A 1-cent card editor in a process of its own, over the program folder
// given as its first argument, saving new cards one after another as a user
// of a second running copy of the program would. Card i is described as
// "TAG i", and its photo is a picture whose size names the card (see
// photoSizeOf), so that the file and the photo store can be checked after
// two such processes saved into one folder at once.
//
// It says "ready" on its standard output once the editor is built and starts
// saving at the first line read from its standard input, so that the test
// starts both at the same moment. Exit status 0 when every save was reported
// done, 1 when any dialog other than the insertion came.
#include "appendingeditor.h"

#include "archive/frmarchivio.h"
#include "archive/testwiring.h"
#include "cards/messaggi.h"
#include "desktop/forms/picturebox.h"
#include "platform/programfolder.h"
#include "testsupport/scripteddialogs.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <cstdio>

using namespace calvetra;

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: appendingeditor PROGRAM_FOLDER TAG COUNT\n");
        return 2;
    }
    testing::setProgramFolderOverride(QString::fromLocal8Bit(argv[1]));
    const QString tag = QString::fromLatin1(argv[2]);
    const int count = QByteArray(argv[3]).toInt();
    QApplication app(argc, argv);

    test::ScriptedDialogs dialogs;
    Wiring wiring{test::notingOpeners()};
    TfrmArchivio editor{TCategoria::Cent_01, wiring};
    editor.show();

    std::printf("ready\n");
    std::fflush(stdout);
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 2;

    const QString inserted = QStringLiteral("La scheda corrente è stata inserita in archivio.");
    for (int i = 1; i <= count; ++i) {
        QTest::mouseClick(editor.command(QStringLiteral("cmdNuovo")), Qt::LeftButton);
        editor.txtDescrizione->setText(test::appendedDescription(tag, i));
        editor.txtCodice->setText(QStringLiteral("IT-01"));
        editor.txtNazione->setText(QStringLiteral("Italia"));
        editor.txtAnno->setText(QStringLiteral("2002"));
        QImage photo(test::photoSizeOf(tag, i), QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        editor.setPhoto(photo);
        dialogs.expectMessageDlg(ModalResult::Ok, inserted);
        QTest::mouseClick(editor.command(QStringLiteral("cmdSalva")), Qt::LeftButton);
        if (!dialogs.done()) {
            std::fprintf(stderr, "save %d of %s: %s\n", i, argv[2], qPrintable(dialogs.report()));
            return 1;
        }
    }
    return 0;
}
