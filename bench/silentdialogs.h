#pragma once
#include "desktop/forms/dialogservice.h"

namespace calvetra::bench {

// A dialog service that never blocks: every message is answered with its
// affirmative button, file dialogs and the print dialog are cancelled, and
// nothing reaches the desktop. Installed for its lifetime.
class SilentDialogs final : public DialogService {
public:
    SilentDialogs() { setDialogService(this); }
    ~SilentDialogs() override { setDialogService(nullptr); }

    void showMessage(QWidget *, const QString &) override {}
    ModalResult messageDlg(QWidget *, const QString &, MsgDlgType, MsgDlgButtons buttons) override
    {
        return buttons == MsgDlgButtons::YesNo ? ModalResult::Yes : ModalResult::Ok;
    }
    FileDialogChoice openFile(QWidget *, const FileDialogRequest &) override { return {}; }
    FileDialogChoice saveFile(QWidget *, const FileDialogRequest &) override { return {}; }
    bool printDialog(QWidget *, QPrinter &) override { return false; }
    void openUrl(const QUrl &) override {}
};

}
