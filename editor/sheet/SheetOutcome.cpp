/*
 * Links the settings sheet to the document: it picks the folder for the sheet's file checks, and
 * on OK it stores the edited settings and the save-font choice.
 */
#include "editor/sheet/SheetOutcome.h"

#include "editor/app/CQuilletApp.h"
#include "editor/doc/CQuilletDoc.h"

namespace quillet {

std::string sheetProjectFolder(const CQuilletApp& app, const CQuilletDoc& doc) {
    return app.currentFolder(doc.show().showFolder());
}

void acceptSheet(CQuilletDoc& doc, const ShowSettings& edited, bool saveFont) {
    doc.show().setSettings(edited);
    doc.show().setModified(true);
    doc.setSaveFont(saveFont);
}

} // namespace quillet
