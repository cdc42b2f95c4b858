#pragma once
#include "archive/wiring.h"
#include "cards/categorie.h"

#include <array>
#include <functional>
#include <memory>

namespace calvetra {

class TfrmArchivio;
class TfrmAvvio;
class TfrmCambiaPassword;
class TfrmPassword;

// How the card editors open the windows of the libraries built on theirs.
Wiring::Openers catalogueWindowOpeners();

// The long-lived windows, created at start-up in the program's order with
// the login window first, and wired to one another. Windows opened for one
// use are created by their openers when needed.
class WindowSet {
public:
    // What ends the program (the application's quit unless a test says otherwise).
    explicit WindowSet(std::function<void()> terminate = {});
    ~WindowSet();

    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;

    TfrmPassword *frmPassword() const { return m_password.get(); }
    TfrmAvvio *frmAvvio() const { return m_avvio.get(); }
    TfrmCambiaPassword *frmCambiaPassword() const { return m_cambiaPassword.get(); }
    TfrmArchivio *frmArchivio(TCategoria category) const;
    Wiring &wiring() { return m_wiring; }

    // Shows the login window, the only visible window at start.
    void start();

private:
    // Declared first: the windows leave it as they go.
    Wiring m_wiring;
    std::unique_ptr<TfrmPassword> m_password;
    std::unique_ptr<TfrmAvvio> m_avvio;
    std::unique_ptr<TfrmCambiaPassword> m_cambiaPassword;
    std::array<std::unique_ptr<TfrmArchivio>, kCategories.size()> m_archivi;
    std::function<void()> m_terminate;
};

// The whole program: software rendering, the application object, Italian
// texts of the toolkit, the regional formats, the windows and the event loop.
int runCalvetra(int argc, char **argv);

}
