// The player's own settings, kept by the player for its user whatever show it presents (the
// show's settings are in the show file): in the settings store under the key "Orvane".
#pragma once

namespace orvane {

// Whether pictures are shown at their own size instead of fitted to the canvas.
bool picturesAtOwnSize();
// Remembers the choice; false when the settings store could not be written.
bool rememberPicturesAtOwnSize(bool ownSize);

} // namespace orvane
