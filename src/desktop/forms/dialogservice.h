#pragma once
#include <QString>
#include <QUrl>

class QPrinter;
class QWidget;

namespace calvetra {

enum class MsgDlgType { Warning, Error, Information, Confirmation };
enum class MsgDlgButtons { OkCancel, YesNo };
enum class ModalResult { Ok, Cancel, Yes, No };

// A file dialog's settings. The filter is a list of entries, each a
// description and its patterns: "Immagine JPEG (*.jpg)|*.jpg|Bitmap|*.bmp";
// a last description without patterns offers every file.
struct FileDialogRequest {
    QString title;
    QString filter;
    QString defaultSuffix;
    QString fileName;    // the name or path the dialog starts with
    int filterIndex = 0; // the entry it starts on
    bool confirmOverwrite = false;
};

struct FileDialogChoice {
    QString path; // empty when cancelled
    int filterIndex = 0;
};

// The filter in the toolkit's own form ("Description (*.a *.b);;...").
QString toolkitFilter(const QString &filter);

// Everything through which the program talks to the user or to the desktop
// outside its own windows: message boxes, file dialogs and the desktop's
// opener. Tests install a scripted fake in its place.
class DialogService {
public:
    virtual ~DialogService();

    // The plain message box: a title bar without a title, no icon, one OK button.
    virtual void showMessage(QWidget *parent, const QString &text) = 0;

    // The message dialog with the title and icon of its type.
    virtual ModalResult messageDlg(QWidget *parent, const QString &text, MsgDlgType type,
                                   MsgDlgButtons buttons) = 0;

    // File dialogs; an empty path means the user cancelled.
    virtual FileDialogChoice openFile(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual FileDialogChoice saveFile(QWidget *parent, const FileDialogRequest &request) = 0;

    // The print dialog over a prepared printer (A4, one copy, collated, all
    // pages); true when the user chose to print.
    virtual bool printDialog(QWidget *parent, QPrinter &printer) = 0;

    // Hands a document, web page or mail link to the desktop; returns at once.
    virtual void openUrl(const QUrl &url) = 0;
};

// The service in use: the real one unless a test installed another.
DialogService &dialogs();

// Installs a service (not owned); nullptr puts the real one back.
void setDialogService(DialogService *service);

// The title a message dialog of this type carries.
QString titleOf(MsgDlgType type);

}
