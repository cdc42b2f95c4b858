/*
 * The Qt implementation of DialogService, which dialogs() returns unless a replacement was
 * installed with setDialogService. File filters arrive in the pipe-separated form
 * "description|patterns|description|patterns…" and toolkitFilter turns them into Qt's "description
 * (patterns);;…" form, one entry per description. Every dialog keeps a KeyboardReturn alive, made
 * from its parent before the dialog is built and held until the call returns. File dialogs report
 * the chosen file together with the index of the chosen filter entry.
 */
#include "desktop/forms/dialogservice.h"

#include "desktop/forms/keyboardreturn.h"
#include "platform/text.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace calvetra {
namespace {

// Declared ahead because QtDialogService's open and save methods call it; it is defined after the
// class.
FileDialogChoice run(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode);

// The entries' descriptions, in order.
QStringList filterDescriptions(const QString &filter)
{
    // Descriptions sit at the even positions; for example "Testo|*.txt|Tutti|*.*" gives "Testo"
    // and "Tutti".
    const QStringList parts = filter.split(u'|');
    QStringList descriptions;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        descriptions << parts.at(i).simplified();
    return descriptions;
}

class QtDialogService final : public DialogService {
public:
    void showMessage(QWidget *parent, const QString &text) override
    {
        const KeyboardReturn keyboard(parent);
        QMessageBox box(parent);
        // An empty title would be filled with the application's name.
        box.setWindowTitle(QStringLiteral(" "));
        box.setIcon(QMessageBox::NoIcon);
        box.setTextFormat(Qt::PlainText);
        // Plain text, so markup-like characters in a message are shown as typed.
        box.setText(withDisplayLineBreaks(text));
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
    }

    ModalResult messageDlg(QWidget *parent, const QString &text, MsgDlgType type,
                           MsgDlgButtons buttons) override
    {
        const KeyboardReturn keyboard(parent);
        QMessageBox box(parent);
        box.setWindowTitle(titleOf(type));
        switch (type) {
        case MsgDlgType::Warning: box.setIcon(QMessageBox::Warning); break;
        case MsgDlgType::Error: box.setIcon(QMessageBox::Critical); break;
        case MsgDlgType::Information: box.setIcon(QMessageBox::Information); break;
        case MsgDlgType::Confirmation: box.setIcon(QMessageBox::Question); break;
        }
        box.setTextFormat(Qt::PlainText);
        box.setText(withDisplayLineBreaks(text));
        // Any button set other than YesNo shows OK and Cancel.
        if (buttons == MsgDlgButtons::YesNo) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
        } else {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
        }
        // Any result that is not one of the three buttons, such as closing the box, counts as
        // Cancel.
        switch (box.exec()) {
        case QMessageBox::Ok: return ModalResult::Ok;
        case QMessageBox::Yes: return ModalResult::Yes;
        case QMessageBox::No: return ModalResult::No;
        default: return ModalResult::Cancel;
        }
    }

    FileDialogChoice openFile(QWidget *parent, const FileDialogRequest &request) override
    {
        return run(parent, request, QFileDialog::AcceptOpen);
    }

    FileDialogChoice saveFile(QWidget *parent, const FileDialogRequest &request) override
    {
        return run(parent, request, QFileDialog::AcceptSave);
    }

    bool printDialog(QWidget *parent, QPrinter &printer) override
    {
        const KeyboardReturn keyboard(parent);
        QPrintDialog dialog(&printer, parent);
        // Printing to a file is allowed, while page-range and current-page choices are turned off.
        dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
        return dialog.exec() == QDialog::Accepted;
    }

    void openUrl(const QUrl &url) override
    {
        // The outcome is not the program's business: nothing is waited for or reported.
        QDesktopServices::openUrl(url);
    }
};

FileDialogChoice run(QWidget *parent, const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    const KeyboardReturn keyboard(parent);
    QFileDialog dialog(parent, request.title);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The entries read as their descriptions alone: those already name their patterns.
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    // Split back into a list whose positions match the entries of the request's filter.
    const QStringList filters = toolkitFilter(request.filter).split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    // An index out of range is ignored and the dialog keeps its own choice.
    if (request.filterIndex >= 0 && request.filterIndex < filters.size())
        dialog.selectNameFilter(filters.at(request.filterIndex));
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Overwrite is confirmed only when the request asks for it.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancelling, or accepting with no file, gives an empty choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // With the details hidden the dialog may name the chosen entry by its description alone.
    const QString chosen = dialog.selectedNameFilter();
    // The full entry text is tried first, then the description alone. If neither matches, the
    // index stays -1.
    qsizetype index = filters.indexOf(chosen);
    if (index < 0)
        index = filterDescriptions(request.filter).indexOf(chosen.simplified());
    return {dialog.selectedFiles().constFirst(), int(index)};
}

// A reference to the stored pointer, so setDialogService can replace it; null means the Qt
// service.
DialogService *&installed()
{
    static DialogService *service = nullptr;
    return service;
}

}

DialogService::~DialogService() = default;

DialogService &dialogs()
{
    // Made at the first call and kept for the rest of the process; an installed service takes
    // precedence over it.
    static QtDialogService real;
    DialogService *service = installed();
    return service ? *service : real;
}

// Only the pointer is stored, so the service must outlive its use; null brings back the Qt
// service.
void setDialogService(DialogService *service)
{
    installed() = service;
}

// For example, "Testo|*.txt;*.log|Tutti" becomes "Testo (*.txt *.log);;Tutti (*)".
QString toolkitFilter(const QString &filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        // An entry that is a description alone names no pattern: every file.
        QString patterns = i + 1 < parts.size() ? parts.at(i + 1) : QStringLiteral("*");
        // Patterns are separated by semicolons in the request form and by blanks in Qt's form.
        patterns.replace(u';', u' ');
        entries << parts.at(i) + QStringLiteral(" (") + patterns.simplified() + u')';
    }
    return entries.join(QStringLiteral(";;"));
}

QString titleOf(MsgDlgType type)
{
    switch (type) {
    case MsgDlgType::Warning: return QStringLiteral("Attenzione");
    case MsgDlgType::Error: return QStringLiteral("Errore");
    case MsgDlgType::Information: return QStringLiteral("Informazione");
    case MsgDlgType::Confirmation: return QStringLiteral("Conferma");
    }
    // Reached only for a value outside the enumeration, which gets an empty title.
    return QString();
}

}
