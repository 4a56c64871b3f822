// The five pages of the "Picture Show Settings" sheet as plain data, with the rules the windows
// follow: loading from and storing into the show settings record, what a page does when it is
// first shown, which controls are enabled, and the checks that run when a page is left. The
// windows only bind controls to these members.
//
// A page that was never shown keeps exactly the values it was loaded with: the opening rules
// (clamps, sample texts, the transition mode) run only for a page the user opened, so a page
// the user never saw hands its fields back unchanged.
#pragma once

#include "editor/model/ShowSettings.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Prompter;
struct FontFaceCheck;
} // namespace platform

namespace quillet {

class CQuilletApp;

inline constexpr std::string_view kSheetHelpPage = "quillet.htm";

// The pages in tab order.
enum class SheetPage { PlayerWindow, ShowControl, InfoWindow, BackgroundSound, Transitions };
inline constexpr int kSheetPageCount = 5;

// A number field read on leaving its page: an integer within the range, or a refusal that
// names the range. (Typed text is read like the framework's exchange: blanks around it allowed.)
struct NumberRange {
    int low;
    int high;
};
std::optional<int> readNumberField(std::string_view typed, NumberRange range);
std::string numberFieldRefusal(NumberRange range);

// A page that refuses to be left: which of its number fields, and why.
struct LeaveRefusal {
    int field; // index of the field in the page's Fields struct, in its declared order
    std::string message;
};

// ---- Player window -----------------------------------------------------------------------------

inline constexpr NumberRange kWindowHeightField{260, 1536};
inline constexpr NumberRange kWindowWidthField{380, 2048};
inline constexpr NumberRange kWindowHeightStored{480, 2048};
inline constexpr NumberRange kWindowWidthStored{640, 2560};
inline constexpr int kPartialScreenChoice = 3;
inline constexpr int kDesignCount = 8;
inline constexpr int kLayoutButtonCount = 3;

struct PlayerWindowPage {
    int sizeChoice = 0; // 0 100 %, 1 90 %, 2 80 % full screen, 3 partial screen
    int height = 480;
    int width = 640;
    bool copyrightOn = false;
    std::string copyrightText;
    int design = 0; // 0..7, "Design-1" .. "Design-8"
    int layout = 0; // 0..2 on the page; 3 from a record checks no layout button
    bool useCanvasColor = false;
    ColorRef bgColor = 0;
    ColorRef canvasColor = 0;
};
struct PlayerWindowFields {
    std::string height; // field 0
    std::string width;  // field 1
};

void openPlayerWindowPage(PlayerWindowPage& page);
inline bool partialSizeEnabled(const PlayerWindowPage& page) {
    return page.sizeChoice == kPartialScreenChoice;
}
// The layout button that shows a layout, -1 for none (a layout the page has no button for).
int checkedLayoutButton(int layout);
PlayerWindowFields playerWindowFields(const PlayerWindowPage& page);
// Height first, then width; on success both are taken and clamped to what the player accepts.
std::optional<LeaveRefusal> leavePlayerWindowPage(PlayerWindowPage& page,
                                                  const PlayerWindowFields& fields);
// The player's arguments for the design preview: "/T" with SKIN (four digits at least), the
// background colour and, with the canvas box on, the canvas colour.
std::vector<std::string> designPreviewArguments(const PlayerWindowPage& page);

// ---- Show control ------------------------------------------------------------------------------

inline constexpr NumberRange kSecondsField{1, 65};
inline constexpr std::size_t kImagePasswordLength = 16;

struct ShowControlPage {
    bool timerOn = true;
    int seconds = 5;
    std::string title;
    bool repeat = false;
    bool autoExit = false;
    bool autoClose = false;
    bool showErrors = false;
    bool showPath = false;
    int fileNameForm = 2; // 0 name, 1 name + extension, 2 path + name + extension
    bool printScreenOff = false;
    std::string imagePassword; // secret: never shown in clear
    bool ownSplash = false;
    std::string splashFile;
    bool contextMenu = false; // no visible control: carried through
    bool showButtons = true;  // no control
    int buttonPos = 0;        // no control
    std::string projectFolder;
};
struct ShowControlFields {
    std::string seconds; // field 0
};

void openShowControlPage(ShowControlPage& page);
ShowControlFields showControlFields(const ShowControlPage& page);
// The project-file check of the splash image. It may ask once; afterwards the path is inside
// the folder or empty, so a second check of the same path asks nothing.
void checkSplashFile(ShowControlPage& page, const CQuilletApp& app, platform::Prompter& prompter);
// The splash check, then the seconds (checked also while the timer box is off).
std::optional<LeaveRefusal> leaveShowControlPage(ShowControlPage& page,
                                                 const ShowControlFields& fields,
                                                 const CQuilletApp& app,
                                                 platform::Prompter& prompter);
// The "PW..." dialog's OK: at most 16 characters are kept; an empty text removes the password.
void setImagePassword(ShowControlPage& page, std::string_view entered);
// At most this many characters (not bytes) of the text.
std::string firstCharacters(std::string_view text, std::size_t count);

// ---- Info window -------------------------------------------------------------------------------

inline constexpr NumberRange kInfoWidthField{100, 1600};
inline constexpr NumberRange kInfoHeightField{30, 400};

struct InfoWindowPage {
    int width = 0;
    int height = 0;
    bool autoOpen = false;
    bool pauseTimer = false;
    bool tooltip = true;
    bool saveFont = true; // starts on at every opening of the sheet
    bool saveFontEnabled = true;
    ColorRef textColor = 0;
    std::string fontName = "Arial";
    int fontSize = -12; // points, as stored
    int fontWeight = 400;
    bool italic = false;
};
struct InfoWindowFields {
    std::string width;  // field 0
    std::string height; // field 1
};

InfoWindowFields infoWindowFields(const InfoWindowPage& page);
std::optional<LeaveRefusal> leaveInfoWindowPage(InfoWindowPage& page,
                                                const InfoWindowFields& fields);

// What the font dialog gave back on OK.
struct FontChoice {
    std::string family;
    int pointSizeTenths = 120;
    int weight = 400;
    bool italic = false;
};
// The family the font dialog opens on for the stored one: the stored family when the dialog
// lists it, else the family the desktop shows in its place (shownInstead) when listed, else the
// stored family as it is. Names compare without regard to case, as fontconfig's do; the
// listed spelling is returned.
std::string fontDialogStartFamily(std::string_view stored, std::string_view shownInstead,
                                  const std::vector<std::string>& listed);
// The family OK stores: the stored one while the user kept the family the dialog opened on (a
// family shown through a substitute stays what the show names), else the picked family
// without a foundry suffix.
std::string fontFamilyToStore(std::string_view stored, std::string_view openedOn,
                              std::string_view picked);

// Whether the chosen face can go into the show folder.
enum class FontSavability { Savable, NotAvailable, NotTrueType, LicenceRestricted };
// The verdict of the face check: a face put in place of the family is not available; then the
// TrueType test comes before the licence.
FontSavability fontSavabilityOf(const platform::FontFaceCheck& face);
// Takes the font dialog's choice: says why a face cannot be saved, sets the save-font box
// (on and enabled only for a savable face) and takes name, size (whole points), weight, italic.
void takeFontChoice(InfoWindowPage& page, const FontChoice& choice, FontSavability savability,
                    platform::Prompter& prompter);

// ---- Background sound --------------------------------------------------------------------------

struct BackgroundSoundPage {
    bool muteWhileImageSound = false;
    bool loop = false;
    std::string file;
    std::string projectFolder;
};
// The project-file check of the sound file; an empty field is never checked.
void checkSoundFile(BackgroundSoundPage& page, const CQuilletApp& app,
                    platform::Prompter& prompter);
inline constexpr std::string_view kSoundFileFilter =
    "Sound Files (*.wav *.mid *.mp2 *.mp3);;wav Files (*.wav);;mid Files (*.mid);;mp2 Files "
    "(*.mp2);;mp3 Files (*.mp3)";

// ---- Transitions -------------------------------------------------------------------------------

inline constexpr int kFadeOutListCount = 14; // effects 1..14
inline constexpr int kFadeInListCount = 22;  // effects 1..22, the cover effects included
inline constexpr int kAllEffectsInTurn = 23;

struct TransitionPage {
    int mode = 0; // 0 none, 1 all in turn, 2 the chosen pair
    int fadeIn = 1;
    int fadeOut = 1;
};

// A cover effect fades in over the old picture, so it comes without a fade-out.
constexpr bool isCoverEffect(int effect) {
    return effect >= 15 && effect <= 22;
}
void openTransitionPage(TransitionPage& page);
inline bool effectListsEnabled(const TransitionPage& page) {
    return page.mode == 2;
}
// The selected list row of an effect (effect - 1), -1 for none.
int effectListRow(int effect);
std::vector<std::string> fadeInListNames(char language);
std::vector<std::string> fadeOutListNames(char language);
// A fade-in chosen in its list; a cover effect clears the fade-out.
void chooseFadeIn(TransitionPage& page, int row);
// The pair the page stores: from the mode and the two list rows (-1 when none is selected).
void leaveTransitionPage(TransitionPage& page, int mode, int fadeInRow, int fadeOutRow);

// ---- The sheet ---------------------------------------------------------------------------------

struct SheetPages {
    PlayerWindowPage playerWindow;
    ShowControlPage showControl;
    InfoWindowPage infoWindow;
    BackgroundSoundPage sound;
    TransitionPage transitions;
};

SheetPages loadSheetPages(const ShowSettings& settings, const std::string& projectFolder);
// The pages' members back into the record; fields no page shows pass through unchanged.
void storeSheetPages(const SheetPages& pages, ShowSettings& settings);

} // namespace quillet
