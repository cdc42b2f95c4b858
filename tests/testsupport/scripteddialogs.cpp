/*
 * A dialog service that answers from a script the test writes first. The expect calls queue Steps.
 * Each service call first appends a DialogCall to the log, then takes the next Step through take,
 * which also runs any pending onNextDialog action. A call that does not fit is recorded as
 * unexpected and gets Cancel, an empty choice or false. report lists those calls together with the
 * Steps never taken.
 */
#include "testsupport/scripteddialogs.h"

#include <QPrinter>

namespace calvetra::test {
namespace {
QString kindName(DialogCall::Kind kind)
{
    switch (kind) {
    case DialogCall::Message: return QStringLiteral("message");
    case DialogCall::MessageDlg: return QStringLiteral("message dialog");
    case DialogCall::OpenFile: return QStringLiteral("open dialog");
    case DialogCall::SaveFile: return QStringLiteral("save dialog");
    case DialogCall::PrintDialog: return QStringLiteral("print dialog");
    case DialogCall::OpenUrl: return QStringLiteral("open url");
    }
    // Reached only for a value outside the enum.
    return QString();
}
}

ScriptedDialogs::ScriptedDialogs()
{
    // The constructor installs this object and the destructor clears the service, so the scripted
    // answers hold only while it lives.
    setDialogService(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    setDialogService(nullptr);
}

void ScriptedDialogs::expectMessage(const QString &text)
{
    // The default empty text matches any message, since take compares texts only when the step's
    // text is not empty.
    m_script.append({DialogCall::Message, text, ModalResult::Ok, QString()});
}

void ScriptedDialogs::expectMessageDlg(ModalResult answer, const QString &text)
{
    m_script.append({DialogCall::MessageDlg, text, answer, QString()});
}

void ScriptedDialogs::expectOpenFile(const QString &answer)
{
    m_script.append({DialogCall::OpenFile, QString(), ModalResult::Ok, answer});
}

void ScriptedDialogs::expectSaveFile(const QString &answer)
{
    m_script.append({DialogCall::SaveFile, QString(), ModalResult::Ok, answer});
}

void ScriptedDialogs::expectPrintDialog(const QString &pdfPath)
{
    // An empty path scripts a cancel, and printDialog then returns false without touching the
    // printer.
    m_script.append({DialogCall::PrintDialog, QString(), pdfPath.isEmpty() ? ModalResult::Cancel : ModalResult::Ok,
                     pdfPath});
}

void ScriptedDialogs::expectOpenUrl()
{
    m_script.append({DialogCall::OpenUrl, QString(), ModalResult::Ok, QString()});
}

void ScriptedDialogs::onNextDialog(std::function<void()> action)
{
    m_onNext = std::move(action);
}

QStringList ScriptedDialogs::messages() const
{
    QStringList texts;
    for (const DialogCall &c : m_calls) {
        if (c.kind == DialogCall::Message || c.kind == DialogCall::MessageDlg)
            texts << c.text;
    }
    return texts;
}

QString ScriptedDialogs::report() const
{
    QStringList lines = m_unexpected;
    for (const Step &s : m_script)
        lines << QStringLiteral("expected but not asked: %1 %2").arg(kindName(s.kind), s.text);
    return lines.join(u'\n');
}

bool ScriptedDialogs::take(DialogCall::Kind kind, const QString &text, Step *step)
{
    // The action is moved out and cleared before it runs, so it fires once, and a dialog it shows
    // itself finds nothing pending.
    if (m_onNext) {
        auto action = std::move(m_onNext);
        m_onNext = nullptr;
        action();
    }
    // Only the front of the script is looked at, so calls must come in the scripted order. A
    // mismatch leaves the script as it was, and its step stays for a later call.
    if (m_script.isEmpty() || m_script.first().kind != kind
        || (!m_script.first().text.isEmpty() && m_script.first().text != text)) {
        m_unexpected << QStringLiteral("unexpected %1: %2").arg(kindName(kind), text);
        return false;
    }
    *step = m_script.takeFirst();
    return true;
}

void ScriptedDialogs::showMessage(QWidget *, const QString &text)
{
    // The result of take is ignored: a message needs no answer, only the log entry and the script
    // moving on.
    m_calls.append({DialogCall::Message, text, MsgDlgType::Information, MsgDlgButtons::OkCancel, QString()});
    Step step;
    take(DialogCall::Message, text, &step);
}

ModalResult ScriptedDialogs::messageDlg(QWidget *, const QString &text, MsgDlgType type, MsgDlgButtons buttons)
{
    m_calls.append({DialogCall::MessageDlg, text, type, buttons, QString()});
    Step step;
    // For example, expectMessageDlg(ModalResult::Yes) followed by any message dialog returns Yes;
    // with nothing scripted it returns Cancel.
    return take(DialogCall::MessageDlg, text, &step) ? step.answer : ModalResult::Cancel;
}

FileDialogChoice ScriptedDialogs::fileDialog(DialogCall::Kind kind, const FileDialogRequest &request)
{
    m_lastFileDialog = request;
    // The log keeps the title and filter, but take gets an empty text, so a file step matches on
    // its kind alone.
    m_calls.append({kind, request.title, MsgDlgType::Information, MsgDlgButtons::OkCancel, request.filter});
    Step step;
    if (!take(kind, QString(), &step))
        return {};
    // The filter index is handed back as the request gave it.
    return {step.fileAnswer, request.filterIndex};
}

FileDialogChoice ScriptedDialogs::openFile(QWidget *, const FileDialogRequest &request)
{
    return fileDialog(DialogCall::OpenFile, request);
}

FileDialogChoice ScriptedDialogs::saveFile(QWidget *, const FileDialogRequest &request)
{
    return fileDialog(DialogCall::SaveFile, request);
}

bool ScriptedDialogs::printDialog(QWidget *, QPrinter &printer)
{
    m_calls.append({DialogCall::PrintDialog, QString(), MsgDlgType::Information, MsgDlgButtons::OkCancel, QString()});
    Step step;
    if (!take(DialogCall::PrintDialog, QString(), &step) || step.answer != ModalResult::Ok)
        return false;
    // On acceptance the printer writes a PDF to the scripted path, which the test can then read.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(step.fileAnswer);
    return true;
}

void ScriptedDialogs::openUrl(const QUrl &url)
{
    m_calls.append({DialogCall::OpenUrl, url.toString(), MsgDlgType::Information, MsgDlgButtons::OkCancel, QString()});
    Step step;
    take(DialogCall::OpenUrl, QString(), &step);
}

}
