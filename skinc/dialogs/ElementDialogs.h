// The element dialogs' members as plain data, with the rules the windows apply: opening values
// from the project (file references as full paths), the checks of "Browse..." and OK, and the
// store back into the project, where every newly chosen file passes the project's file rule
// (copied into the project folder, kept by its bare name). The windows only bind controls to
// these members. Messages go through the prompter.
#pragma once

#include "skinc/dialogs/ImageChecks.h"
#include "skinc/dialogs/PositionPicker.h"
#include "skinc/project/CSkinProject.h"

#include "platform/ui/Prompter.h"

#include <string>

namespace tessel {

// Takes a chosen file into the field when it passes the role's checks; otherwise shows why
// (when there is a reason to show) and leaves the field as it was.
bool chooseImage(ImageRole role, std::string& field, const std::string& chosenPath,
                 platform::Prompter& prompter, const ImageMeasure& measure = measureImageFile);

// Background ("Background Image").
struct BackgroundData {
    std::string file; // full path
};
BackgroundData openBackground(const CSkinProject& project);
// OK without a file shows 237 and keeps the dialog open.
bool backgroundOk(const BackgroundData& data, platform::Prompter& prompter);
void storeBackground(const BackgroundData& data, CSkinProject& project,
                     platform::Prompter& prompter);

// Canvas: distances of the canvas from the four window edges.
struct CanvasData {
    SkinRect distances;
};
CanvasData openCanvas(const CSkinProject& project);
void pickCanvasLeftTop(CanvasData& data, SkinPoint picked);
// Only a pick in a right or bottom zone (a negative value) changes that distance.
void pickCanvasRightBottom(CanvasData& data, SkinPoint picked);
void storeCanvas(const CanvasData& data, CSkinProject& project);

// Status bar and info area: on/off and two corners.
struct AreaData {
    bool on = true;
    SkinRect rect;
};
AreaData openStatusBar(const CSkinProject& project);
AreaData openInfoArea(const CSkinProject& project);
void pickAreaLeftTop(AreaData& data, SkinPoint picked);
void pickAreaRightBottom(AreaData& data, SkinPoint picked);
// The status bar's four edits follow its on/off choice; the info area's stay enabled.
inline bool statusBarEditsEnabled(const AreaData& data) {
    return data.on;
}
// The status bar's width; a left edge counted from the left and a right edge counted from the
// right are both inside the 640-pixel window.
int statusBarWidth(const SkinRect& rect);
// The width checks of OK with the status bar on: crossed edges and under 50 pixels keep the
// dialog open, under 100 pixels only warns.
bool statusBarOk(const AreaData& data, platform::Prompter& prompter);
void storeStatusBar(const AreaData& data, CSkinProject& project);
void storeInfoArea(const AreaData& data, CSkinProject& project);

// One push button: position and the three state images (full paths).
struct ButtonData {
    int left = 0;
    int top = 0;
    std::string idle;
    std::string over;
    std::string down;
};
ButtonData openButton(const CSkinProject& project, std::size_t index);
// After the idle image was chosen: a name like "star_I.BMP" (any case, not at the name's
// start) fills the empty over and pressed fields with "star_f.bmp" and "star_d.bmp" of the same
// folder when those exist, found without regard to case.
void completeButtonNames(ButtonData& data);
// The dialog always stores its button with the project's own images (design 1).
void storeButton(const ButtonData& data, CSkinProject& project, std::size_t index,
                 platform::Prompter& prompter);

// The speaker pair: one position and one design for both, the images of each.
struct SpeakerData {
    int design = 0;
    int left = 0;
    int top = 0;
    ButtonData off; // its position is the shared one
    ButtonData on;
};
SpeakerData openSpeakers(const CSkinProject& project);
// The button dialog for one of the pair opens on the shared position.
ButtonData speakerButton(const SpeakerData& data, bool speakerOn);
// Its OK: the images of that button, the shared position, own design.
void takeSpeakerButton(SpeakerData& data, bool speakerOn, const ButtonData& button);
void storeSpeakers(const SpeakerData& data, CSkinProject& project, platform::Prompter& prompter);

// Volume control bar.
struct VolumeBarData {
    int left = 0;
    int top = 0;
    std::string background;
    std::string slide;
};
VolumeBarData openVolumeBar(const CSkinProject& project);
void storeVolumeBar(const VolumeBarData& data, CSkinProject& project, platform::Prompter& prompter);

// Logo: none (0), user logo (2); type 1 is passed through untouched.
struct LogoData {
    int type = 0;
    std::string file;
    int left = 0;
    int top = 0;
    bool centered = false;
};
inline constexpr int kNoLogo = 0;
inline constexpr int kUserLogo = 2;
// A user logo without a file opens as "No logo".
LogoData openLogo(const CSkinProject& project);
// A chosen file also selects "User logo".
bool chooseLogo(LogoData& data, const std::string& chosenPath, platform::Prompter& prompter,
                const ImageMeasure& measure = measureImageFile);
// File, browse, centre and position controls follow "User logo"; x is off while centred.
inline bool logoControlsEnabled(const LogoData& data) {
    return data.type == kUserLogo;
}
inline bool logoXEnabled(const LogoData& data) {
    return logoControlsEnabled(data) && !data.centered;
}
// Logos up to 300 x 100 are previewed; larger ones are not.
bool logoPreviewed(platform::PixelSize size);
void storeLogo(const LogoData& data, CSkinProject& project, platform::Prompter& prompter);

} // namespace tessel
