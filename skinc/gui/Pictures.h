// Pictures for the windows: files decoded by the platform decoders (the same sizes the checks
// see), and the compiler's own pictures drawn by code (built-in buttons, samples, placeholder).
#pragma once

#include <QImage>
#include <QPixmap>

#include <string>
#include <string_view>

namespace tessel::gui {

// Empty when the file cannot be read as a picture.
QImage loadPicture(const std::string& path);

// The player's built-in button of the glyph ("first", "back", ... "speakeron").
QImage builtinButton(std::string_view glyph);
// The built-in 640 x 480 picture the position picker shows when the background cannot be used.
QImage builtinBackground();
// The built-in volume bar (background with its slide bar).
QImage builtinVolumeBar();
// Shown where a preview cannot show its picture.
QImage placeholderPicture(int width, int height);

enum class Sample { Background, Canvas, StatusBar, InfoArea, Logo, Spacing };
// A small picture of the player window with the element marked.
QImage samplePicture(Sample sample);

} // namespace tessel::gui
