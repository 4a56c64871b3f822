// Small helpers the program's little windows share: texts of the string table as QStrings, and
// the version the About and Support windows name.
#pragma once

#include "editor/res/Strings.h"

#include <QString>

#include <string_view>

namespace quillet {

inline QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline QString qtext(StringId id) {
    return qtext(text(id));
}

// The product name and its version, from the build text ("Quillet" and "3.20" of
// "Quillet 3.20"); the whole text is the name when it has no blank.
struct ProductVersion {
    QString product;
    QString version;
};
ProductVersion productVersion(std::string_view buildText);

} // namespace quillet
