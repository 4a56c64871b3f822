// STUB of the "Save Picture Show" dialog, written by the main window's branch so that Save As
// works before the settings branch lands: a file dialog in place of the dialog.
#pragma once

#include "editor/doc/CQuilletDoc.h"

#include <optional>
#include <string>

class QWidget;

namespace quillet {

class CQuilletApp;

std::optional<SaveAsChoice> askSaveShow(QWidget* parent, CQuilletApp& app,
                                        const std::string& folder);

} // namespace quillet
