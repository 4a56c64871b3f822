// The toolbar's icons: the desktop theme's icon by its freedesktop name, else one we draw.
#pragma once

#include "editor/doc/CommandTable.h"

#include <QIcon>

namespace quillet {

QIcon commandIcon(const CommandInfo& command);

} // namespace quillet
