#pragma once
#include "cards/categorie.h"

#include <QString>
#include <array>
#include <functional>

namespace calvetra {

class TfrmArchivio;

// The windows of a catalogue that its card editor opens for one use and
// that live in the libraries built on the card editor.
enum class CatalogueWindow { Trova, Mancolista, Slideshow, Stampa, Anteprima, Esporta, Allegati, WebCam };
inline constexpr int kCatalogueWindowCount = 8;

// How the windows find one another: each catalogue's card editor, and the
// openers of a catalogue's per-use windows. One instance, owned by the
// start-up window set and handed to the windows that need it.
class Wiring {
public:
    using Opener = std::function<void(TfrmArchivio &)>;

    // A card editor joins when it is built and leaves when it goes.
    void addCardEditor(TfrmArchivio &editor);
    void removeCardEditor(const TfrmArchivio &editor);

    TfrmArchivio *cardEditor(TCategoria category) const;
    // By the lower-case token a card editor writes into a window's lblMemory;
    // none for a token that names no catalogue.
    TfrmArchivio *cardEditor(const QString &token) const;

    void setOpener(CatalogueWindow window, Opener opener);
    // Opens the window for the editor's catalogue; an unset opener opens nothing.
    void open(CatalogueWindow window, TfrmArchivio &editor) const;

private:
    std::array<TfrmArchivio *, kCategories.size()> m_editors{};
    std::array<Opener, kCatalogueWindowCount> m_openers;
};

}
