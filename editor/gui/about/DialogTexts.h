// What the About and Support windows share: the version they name (their texts come from the
// kit every dialog uses, editor/gui/common/QtText.h).
#pragma once

#include "editor/gui/common/QtText.h"
#include "editor/res/Strings.h"

#include <QString>

#include <string_view>

namespace quillet {

// The product name and its version, from the build text ("Quillet" and "3.20" of
// "Quillet 3.20"); the whole text is the name when it has no blank.
struct ProductVersion {
    QString product;
    QString version;
};
ProductVersion productVersion(std::string_view buildText);

} // namespace quillet
