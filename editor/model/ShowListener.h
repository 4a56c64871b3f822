// Change notices of a show. Every change of a CShowProject reaches its listeners, so that the
// grid, a window's item model or the title bar follow the show instead of keeping copies of it.
// Notices arrive on the thread that changed the show, after the change; changes of the list's
// structure are also announced just before they happen (a Qt item model needs both).
#pragma once

#include <cstddef>

namespace quillet {

struct ShowChange {
    enum class Kind {
        EntriesInserted, // entries [first, first + count) are new
        EntriesRemoved,  // entries [first, first + count) of the list before the change are gone
        EntriesMoved,    // entries [first, first + count) now start at destination
        EntryChanged,    // entry first has new values (image, info, sound, class, fades)
        EntriesReset,    // the whole list was replaced (load, import, clear)
        SettingsChanged, // the settings record
        FileBound,       // the show's file name or binding changed (new, save as, open)
        Saved,           // the show file was written
        ModifiedChanged, // the modified flag flipped
    };
    Kind kind;
    std::size_t first = 0;
    std::size_t count = 0;
    // EntriesMoved: the index of the first moved entry in the list after the move.
    std::size_t destination = 0;

    bool changesStructure() const {
        return kind == Kind::EntriesInserted || kind == Kind::EntriesRemoved ||
               kind == Kind::EntriesMoved || kind == Kind::EntriesReset;
    }
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    // Before a change of the list's structure, with the description the notice will carry.
    virtual void showAboutToChange(const ShowChange&) {}
    // After every change. A listener must not change the show from inside a notice.
    virtual void showChanged(const ShowChange& change) = 0;
};

} // namespace quillet
