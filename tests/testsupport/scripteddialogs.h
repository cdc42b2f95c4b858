#pragma once
#include "desktop/forms/dialogservice.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>

namespace calvetra::test {

// What the program asked of the dialog service, in order.
struct DialogCall {
    enum Kind { Message, MessageDlg, OpenFile, SaveFile, PrintDialog, OpenUrl };
    Kind kind;
    QString text; // message text, dialog title, or the URL
    MsgDlgType type = MsgDlgType::Information;
    MsgDlgButtons buttons = MsgDlgButtons::OkCancel;
    QString filter;
};

// A dialog service answering from a script. Each expected call is queued with
// its answer; a call that the script did not expect (or of another kind) is
// recorded as unexpected and answered with Cancel / an empty file name.
// Installed for its lifetime.
class ScriptedDialogs final : public DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    void expectMessage(const QString &text = {});
    void expectMessageDlg(ModalResult answer, const QString &text = {});
    void expectOpenFile(const QString &answer);
    void expectSaveFile(const QString &answer);
    // The print dialog: accepted, printing to the given PDF file, or cancelled
    // when the path is empty.
    void expectPrintDialog(const QString &pdfPath);
    void expectOpenUrl();

    // Runs while a message box would be open (to look at the windows then).
    void onNextDialog(std::function<void()> action);

    const QList<DialogCall> &calls() const { return m_calls; }
    QStringList messages() const;
    QStringList unexpected() const { return m_unexpected; }
    // True when every expected call came and nothing else did.
    bool done() const { return m_script.isEmpty() && m_unexpected.isEmpty(); }
    QString report() const;

    void showMessage(QWidget *parent, const QString &text) override;
    ModalResult messageDlg(QWidget *parent, const QString &text, MsgDlgType type, MsgDlgButtons buttons) override;
    FileDialogChoice openFile(QWidget *parent, const FileDialogRequest &request) override;
    FileDialogChoice saveFile(QWidget *parent, const FileDialogRequest &request) override;

    // The settings of the last file dialog asked for.
    FileDialogRequest lastFileDialog() const { return m_lastFileDialog; }
    bool printDialog(QWidget *parent, QPrinter &printer) override;
    void openUrl(const QUrl &url) override;

private:
    struct Step {
        DialogCall::Kind kind;
        QString text; // expected text; empty means any
        ModalResult answer = ModalResult::Ok;
        QString fileAnswer;
    };
    bool take(DialogCall::Kind kind, const QString &text, Step *step);
    FileDialogChoice fileDialog(DialogCall::Kind kind, const FileDialogRequest &request);

    QList<Step> m_script;
    QList<DialogCall> m_calls;
    QStringList m_unexpected;
    std::function<void()> m_onNext;
    FileDialogRequest m_lastFileDialog;
};

}

// Fails the running test unless the dialogs (a ScriptedDialogs) went as
// scripted, naming each dialog that was asked unexpectedly and each that was
// expected but never came.
#define VERIFY_DIALOGS_DONE(dialogs)                                                                    \
    QVERIFY2(dialogs.done(), qPrintable(QStringLiteral("the dialogs did not go as scripted:\n") + dialogs.report()))
