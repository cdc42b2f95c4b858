/*
 * Keeps one card editor pointer per category, indexed by the category's value, together with the
 * openers given at construction. Lookups by category or by token return the registered editor, or
 * null.
 */
#include "archive/wiring.h"

#include "archive/frmarchivio.h"

#include <stdexcept>

namespace calvetra {

void Wiring::Opener::refuseEmpty() const
{
    // An Opener made from an empty function throws here, while it is being built.
    if (!m_open)
        throw std::invalid_argument("a window opener must open something");
}

Wiring::Wiring(Openers openers)
    : m_openers(std::move(openers))
{
}

void Wiring::addCardEditor(TfrmArchivio &editor)
{
    // A second editor for the same category replaces the first.
    m_editors[std::size_t(editor.descriptor().Categoria)] = &editor;
}

void Wiring::removeCardEditor(const TfrmArchivio &editor)
{
    TfrmArchivio *&slot = m_editors[std::size_t(editor.descriptor().Categoria)];
    // Cleared only if the slot still holds this editor, so an editor registered later for the same
    // category is kept.
    if (slot == &editor)
        slot = nullptr;
}

TfrmArchivio *Wiring::cardEditor(TCategoria category) const
{
    // Whoever asks for an editor reads or writes its card: its controls must exist.
    TfrmArchivio *editor = m_editors[std::size_t(category)];
    if (editor)
        editor->buildControls();
    return editor;
}

TfrmArchivio *Wiring::cardEditor(const QString &token) const
{
    const std::optional<TCategoria> category = categoryFromToken(token);
    // A token that maps to no category gives null.
    return category ? cardEditor(*category) : nullptr;
}

}
