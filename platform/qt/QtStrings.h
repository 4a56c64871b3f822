// Texts between the program's code, which holds UTF-8 in std::string, and Qt's QString. Every
// program's windows use these two (Quillet's, Tessel's and the player's).
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// The UTF-8 text as a QString.
inline QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The QString as UTF-8.
inline std::string ss(const QString& text) {
    return text.toStdString();
}

} // namespace platform
