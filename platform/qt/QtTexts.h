// Qt's own texts (the standard buttons OK, Cancel, Help, Yes, No, and the file dialog) in the
// program's build language.
#pragma once

namespace platform {

// Installs Qt's translation for the language ('G': German) into the running application, where
// Debian's translation package is installed; English needs none. Call once, after the
// application object exists.
void installQtTexts(char language);

} // namespace platform
