#pragma once
#include "cards/categorie.h"

#include <QString>
#include <array>
#include <functional>
#include <type_traits>
#include <utility>

namespace calvetra {

class TfrmArchivio;

// How the windows find one another: each catalogue's card editor, and the
// openers of the per-use windows that live in the libraries built on the
// card editor. One instance, owned by the start-up window set and handed to
// the windows that need it.
class Wiring {
public:
    // Opens a window for the editor's catalogue. It must be given: there is
    // no empty one, and one built from an empty function is refused.
    class Opener {
    public:
        using Function = std::function<void(TfrmArchivio &)>;

        template <class F>
            requires(!std::is_same_v<std::remove_cvref_t<F>, Opener> && std::is_constructible_v<Function, F>)
        Opener(F &&open)
            : m_open(std::forward<F>(open))
        {
            refuseEmpty();
        }

        void operator()(TfrmArchivio &editor) const { m_open(editor); }

    private:
        void refuseEmpty() const;

        Function m_open;
    };

    // The whole set, given at once: leaving one out does not compile.
    struct Openers {
        Opener trova;
        Opener mancolista;
        Opener slideshow;
        Opener stampa;
        Opener anteprima;
        Opener esporta;
    };

    explicit Wiring(Openers openers);

    Wiring(const Wiring &) = delete;
    Wiring &operator=(const Wiring &) = delete;

    // A card editor joins when it is built and leaves when it goes.
    void addCardEditor(TfrmArchivio &editor);
    void removeCardEditor(const TfrmArchivio &editor);

    TfrmArchivio *cardEditor(TCategoria category) const;
    // By the lower-case token a card editor writes into a window's lblMemory;
    // none for a token that names no catalogue.
    TfrmArchivio *cardEditor(const QString &token) const;

    const Openers &openers() const { return m_openers; }

private:
    std::array<TfrmArchivio *, kCategories.size()> m_editors{};
    Openers m_openers;
};

}
