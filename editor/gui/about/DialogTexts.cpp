/*
 * Splits the trimmed build text at its first blank: " Quillet 3.20 beta " gives "Quillet" and
 * "3.20 beta".
 */
#include "editor/gui/about/DialogTexts.h"

namespace quillet {

ProductVersion productVersion(std::string_view buildText) {
    const QString text = qs(buildText).trimmed();
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank < 0) return {text, QString()};
    return {text.left(blank), text.mid(blank + 1).trimmed()};
}

} // namespace quillet
