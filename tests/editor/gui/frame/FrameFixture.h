// What the main window's tests stand on: a program on a temporary home whose image folder holds
// three pictures.
#pragma once

#include "editor/app/CQuilletApp.h"
#include "tests/support/TestFiles.h"

#include <QString>

#include <initializer_list>
#include <string_view>

namespace quillet::frame_tests {

inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The pictures are written in the given order (their creation times follow it).
struct Program {
    explicit Program(std::initializer_list<const char*> pictures = {"a.jpg", "b.jpg", "c.JPG"}) {
        testing_support::writeFile(dir / "bin" / "quillet", "");
        for (const char* name : pictures)
            testing_support::writeFile(dir / "pics" / name, "x");
        app.start({});
        app.setImageFolder(dir.str("pics"));
    }
    testing_support::TempDir dir;
    CQuilletApp app{dir.str("bin/quillet")};
};

} // namespace quillet::frame_tests
