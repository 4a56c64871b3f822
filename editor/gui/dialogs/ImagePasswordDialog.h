// Dialog 158 "Password": the password of a show's or a folder's scrambled images, masked.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace quillet {

// The password as it counts (its first 16 characters); nullopt on Cancel.
std::optional<std::string> askImagePassword(QWidget* parent);

} // namespace quillet
