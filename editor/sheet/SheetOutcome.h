// How the settings sheet meets the document: the folder its project-file checks keep files in,
// and what OK hands back.
#pragma once

#include "editor/model/ShowSettings.h"

#include <string>

namespace quillet {

class CQuilletApp;
class CQuilletDoc;

// The show's folder in show mode; otherwise, or when it has none, the image folder; the home
// folder when that is empty too.
std::string sheetProjectFolder(const CQuilletApp& app, const CQuilletDoc& doc);

// OK: the edited settings become the show's, which counts as modified even when nothing
// differs; the save-font box goes to the document for its next saves.
void acceptSheet(CQuilletDoc& doc, const ShowSettings& edited, bool saveFont);

} // namespace quillet
