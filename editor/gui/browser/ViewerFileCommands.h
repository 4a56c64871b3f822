// The file commands of the viewer's and the compare window's context menu (edit, rename,
// information, copy, move, delete), given by the program: each takes the window as the parent
// of its dialogs and the image's path, does its work and says what became of the file. An
// item whose command was not given is shown disabled.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace quillet {

struct ImageFileOutcome {
    enum class Kind {
        Nothing, // cancelled or failed: the window stays as it was
        Changed, // the file's content may have changed (edited): it is shown again
        Renamed, // the file is now at newPath
        Moved,   // the file left for another folder
        Deleted, // the file went into the recycle folder or the trash
    };
    Kind kind = Kind::Nothing;
    std::string newPath;
};

struct ViewerFileCommands {
    using Command = std::function<ImageFileOutcome(QWidget* parent, const std::string& path)>;
    Command edit;        // 126, also a double click in the viewer
    Command rename;      // 116
    Command information; // 115
    Command copy;        // 112
    Command move;        // 113
    Command remove;      // 131: after the window's own question, without asking again
};

} // namespace quillet
