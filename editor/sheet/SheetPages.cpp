/*
 * Turns a show's settings into the plain data of the sheet's pages and back, and holds each page's
 * open, field and leave logic. loadSheetPages copies ShowSettings into the page structs. The open
 * functions adjust those raw values for display, and the field functions turn numbers into edit
 * texts. The leave functions parse those texts through readNumberField and give back the index of
 * the first bad field with its range message. storeSheetPages writes every page back into
 * ShowSettings.
 */
#include "editor/sheet/SheetPages.h"

#include "editor/app/CQuilletApp.h"
#include "editor/res/Strings.h"
#include "platform/font/FontCheck.h"
#include "platform/text/Text.h"
#include "platform/ui/Prompter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace quillet {
namespace {

// Only spaces and tabs are stripped. An all-blank field becomes empty and readNumberField refuses
// it.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Reads the fields in order; the first one that fails is the refusal.
template <std::size_t N>
std::optional<LeaveRefusal> readFields(const std::array<std::string_view, N>& typed,
                                       const std::array<NumberRange, N>& ranges,
                                       std::array<int, N>& values) {
    // Values before a failing field are already in values, but every caller returns the refusal
    // without using them, so a refused page keeps its old numbers.
    for (std::size_t i = 0; i < N; ++i) {
        const std::optional<int> value = readNumberField(typed[i], ranges[i]);
        // The refusal holds the position of the field in the order given, with the message for
        // that field's range.
        if (!value) return LeaveRefusal{static_cast<int>(i), numberFieldRefusal(ranges[i])};
        values[i] = *value;
    }
    return std::nullopt;
}

int clampTo(int value, NumberRange range) {
    return std::clamp(value, range.low, range.high);
}

bool isOn(std::int32_t value) {
    return value != 0;
}

} // namespace

std::optional<int> readNumberField(std::string_view typed, NumberRange range) {
    typed = trimmed(typed);
    // from_chars takes no plus sign, so a leading one is dropped first: "+7" reads as 7.
    if (!typed.empty() && typed.front() == '+') typed.remove_prefix(1);
    int value = 0;
    const char* end = typed.data() + typed.size();
    const auto [stop, error] = std::from_chars(typed.data(), end, value);
    // The whole trimmed text must be the number. "12a" stops at 'a' and is refused, and so is a
    // value outside int, which from_chars reports as an error.
    if (typed.empty() || error != std::errc() || stop != end) return std::nullopt;
    // Both bounds are inclusive. With low 1 and high 60, the values 1 and 60 pass, while 0 and 61
    // are refused.
    if (value < range.low || value > range.high) return std::nullopt;
    return value;
}

std::string numberFieldRefusal(NumberRange range) {
    // The message takes the range's low bound, then its high bound, as its two placeholders.
    return textWith(kIntegerOutOfRange, {std::to_string(range.low), std::to_string(range.high)});
}

// ---- Player window -----------------------------------------------------------------------------

void openPlayerWindowPage(PlayerWindowPage& page) {
    if (!page.copyrightOn) page.copyrightText = std::string(text(kCopyrightSample));
    // Stored sizes outside the stored ranges are pulled to the nearest bound before the page shows
    // them.
    page.height = clampTo(page.height, kWindowHeightStored);
    page.width = clampTo(page.width, kWindowWidthStored);
}

int checkedLayoutButton(int layout) {
    // A layout outside 0 to kLayoutButtonCount - 1 checks no button (-1).
    return layout >= 0 && layout < kLayoutButtonCount ? layout : -1;
}

PlayerWindowFields playerWindowFields(const PlayerWindowPage& page) {
    // Height comes first, as in leavePlayerWindowPage, so refusal index 0 is the height field and
    // 1 is the width field.
    return {std::to_string(page.height), std::to_string(page.width)};
}

std::optional<LeaveRefusal> leavePlayerWindowPage(PlayerWindowPage& page,
                                                  const PlayerWindowFields& fields) {
    std::array<int, 2> values{};
    // The texts are checked against the field ranges. The wider stored ranges apply only after
    // both pass, and nothing on the page changes when either is refused.
    if (auto refusal = readFields<2>({fields.height, fields.width},
                                     {kWindowHeightField, kWindowWidthField}, values))
        return refusal;
    // What the field accepts below the player's minimum is stored as that minimum.
    page.height = clampTo(values[0], kWindowHeightStored);
    page.width = clampTo(values[1], kWindowWidthStored);
    return std::nullopt;
}

std::vector<std::string> designPreviewArguments(const PlayerWindowPage& page) {
    // Builds one "/T" argument: the skin code as at least four zero-padded digits, the background
    // colour, and the canvas colour only with the canvas box on. Both colours are unsigned
    // decimals. For example, skin 12 with bgColor 255 and no canvas gives "/T0012,255".
    const int skin = encodeSkin(page.design, page.layout);
    char buffer[64];
    if (page.useCanvasColor)
        std::snprintf(buffer, sizeof buffer, "/T%04d,%u,%u", skin, unsigned(page.bgColor),
                      unsigned(page.canvasColor));
    else
        std::snprintf(buffer, sizeof buffer, "/T%04d,%u", skin, unsigned(page.bgColor));
    return {buffer};
}

// ---- Show control ------------------------------------------------------------------------------

void openShowControlPage(ShowControlPage& page) {
    // A timer that is off (stored as 0 or less) opens as 5 seconds. One above the field's high
    // bound opens as 60.
    if (page.seconds <= 0) page.seconds = 5;
    if (page.seconds > kSecondsField.high) page.seconds = 60;
}

ShowControlFields showControlFields(const ShowControlPage& page) {
    return {std::to_string(page.seconds)};
}

void checkSplashFile(ShowControlPage& page, const CQuilletApp& app, platform::Prompter& prompter) {
    app.checkProjectFile(page.projectFolder, page.splashFile, prompter);
}

std::optional<LeaveRefusal> leaveShowControlPage(ShowControlPage& page,
                                                 const ShowControlFields& fields,
                                                 const CQuilletApp& app,
                                                 platform::Prompter& prompter) {
    // The splash file is checked first, even when the own-splash box is off. So the check runs,
    // with anything it reports, even when the seconds are then refused.
    checkSplashFile(page, app, prompter);
    std::array<int, 1> values{};
    if (auto refusal = readFields<1>({fields.seconds}, {kSecondsField}, values)) return refusal;
    page.seconds = values[0];
    return std::nullopt;
}

std::string firstCharacters(std::string_view text, std::size_t count) {
    // Counts UTF-8 characters: bytes of the form 10xxxxxx continue a character and are not
    // counted. The text is cut at the lead byte of character count + 1. With count 2, "aé b"
    // (bytes a, C3, A9, space, b) cuts at byte 3 and keeps "aé". A text with count characters or
    // fewer comes back whole.
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool continuation = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (!continuation && characters++ == count) return std::string(text.substr(0, i));
    }
    return std::string(text);
}

void setImagePassword(ShowControlPage& page, std::string_view entered) {
    // The limit counts characters, not bytes, so a multi-byte character is never split.
    page.imagePassword = firstCharacters(entered, kImagePasswordLength);
}

// ---- Info window -------------------------------------------------------------------------------

InfoWindowFields infoWindowFields(const InfoWindowPage& page) {
    // Width comes first here, unlike the player window, so refusal index 0 is the width field.
    return {std::to_string(page.width), std::to_string(page.height)};
}

std::optional<LeaveRefusal> leaveInfoWindowPage(InfoWindowPage& page,
                                                const InfoWindowFields& fields) {
    std::array<int, 2> values{};
    if (auto refusal = readFields<2>({fields.width, fields.height},
                                     {kInfoWidthField, kInfoHeightField}, values))
        return refusal;
    page.width = values[0];
    page.height = values[1];
    return std::nullopt;
}

std::string fontDialogStartFamily(std::string_view stored, std::string_view shownInstead,
                                  const std::vector<std::string>& listed) {
    // The stored name is tried first, then shownInstead. Each is compared without case against
    // every listed family after plainFamilyName, and the listed spelling is returned. With no
    // match, or both names empty, the stored name comes back as it is.
    for (const std::string_view wanted : {stored, shownInstead}) {
        if (wanted.empty()) continue;
        for (const std::string& family : listed)
            if (platform::equalsNoCase(platform::plainFamilyName(family), wanted)) return family;
    }
    return std::string(stored);
}

std::string fontFamilyToStore(std::string_view stored, std::string_view openedOn,
                              std::string_view picked) {
    // A family left as the dialog opened keeps the stored name unchanged, even when the match came
    // only through case or plainFamilyName. With an empty stored name, the picked family is always
    // stored in its plain form.
    if (picked == openedOn && !stored.empty()) return std::string(stored);
    return platform::plainFamilyName(picked);
}

FontSavability fontSavabilityOf(const platform::FontFaceCheck& face) {
    // The checks run in this order. A face that is not TrueType and is also restricted reports
    // NotTrueType, and an unavailable face reports only that.
    if (!face.available) return FontSavability::NotAvailable;
    if (!face.trueType) return FontSavability::NotTrueType;
    if (face.embeddingRestricted) return FontSavability::LicenceRestricted;
    return FontSavability::Savable;
}

void takeFontChoice(InfoWindowPage& page, const FontChoice& choice, FontSavability savability,
                    platform::Prompter& prompter) {
    StringId reason = kFontReasonNotTrueType;
    switch (savability) {
    case FontSavability::Savable:
        break;
    case FontSavability::NotAvailable:
        reason = kFontReasonNotAvailable;
        break;
    case FontSavability::NotTrueType:
        reason = kFontReasonNotTrueType;
        break;
    case FontSavability::LicenceRestricted:
        reason = kFontReasonLicence;
        break;
    }
    const bool savable = savability == FontSavability::Savable;
    // The choice is taken even when it cannot be saved. The warning names the family and the
    // reason, and the save-font box is turned off and disabled.
    if (!savable)
        prompter.showMessage(textWith(kFontCannotBeSaved, {choice.family, text(reason)}),
                             platform::MessageKind::Warning);
    page.saveFont = savable;
    page.saveFontEnabled = savable;
    page.fontName = choice.family;
    // The size comes in tenths of a point and is kept in whole points, cut toward zero: 115
    // becomes 11.
    page.fontSize = choice.pointSizeTenths / 10;
    page.fontWeight = choice.weight;
    page.italic = choice.italic;
}

// ---- Background sound --------------------------------------------------------------------------

void checkSoundFile(BackgroundSoundPage& page, const CQuilletApp& app,
                    platform::Prompter& prompter) {
    // An empty sound file is not checked, unlike the splash file, which leaveShowControlPage
    // always checks.
    if (page.file.empty()) return;
    app.checkProjectFile(page.projectFolder, page.file, prompter);
}

// ---- Transitions -------------------------------------------------------------------------------

void openTransitionPage(TransitionPage& page) {
    // A stored fade-in of 0 means no transition (mode 0), and kAllEffectsInTurn means every effect
    // in turn (mode 1). In both modes the lists open on effect 1. Any other fade-in is a chosen
    // effect (mode 2) and keeps its numbers.
    if (page.fadeIn == 0 || page.fadeIn == kAllEffectsInTurn) {
        page.mode = page.fadeIn == 0 ? 0 : 1;
        page.fadeIn = 1;
        page.fadeOut = 1;
    } else {
        page.mode = 2;
    }
    // The fade-out list has no cover effects.
    if (isCoverEffect(page.fadeOut)) page.fadeOut = 0;
}

int effectListRow(int effect) {
    // List rows start at effect 1: effect 5 is row 4, and effect 0 (none) selects no row.
    return effect >= 1 ? effect - 1 : -1;
}

namespace {
std::vector<std::string> effectNames(int count, char language) {
    std::vector<std::string> names;
    // Row r names the id kTransitionNone + r + 1, which matches effectListRow and the row + 1 of
    // chooseFadeIn and leaveTransitionPage.
    for (int effect = 1; effect <= count; ++effect)
        names.emplace_back(textIn(static_cast<StringId>(kTransitionNone + effect), language));
    return names;
}
} // namespace

std::vector<std::string> fadeInListNames(char language) {
    // The fade-in and fade-out lists differ only in length; both start at effect 1.
    return effectNames(kFadeInListCount, language);
}

std::vector<std::string> fadeOutListNames(char language) {
    return effectNames(kFadeOutListCount, language);
}

void chooseFadeIn(TransitionPage& page, int row) {
    page.fadeIn = row + 1;
    // A cover effect as fade-in leaves no fade-out: the fade-out becomes 0.
    if (isCoverEffect(page.fadeIn)) page.fadeOut = 0;
}

void leaveTransitionPage(TransitionPage& page, int mode, int fadeInRow, int fadeOutRow) {
    page.mode = mode;
    // Modes 0 and 1 ignore the rows and store 0 or kAllEffectsInTurn in both numbers. Any other
    // mode stores row + 1, or 0 when a row is -1 (nothing selected).
    if (mode == 0) {
        page.fadeIn = page.fadeOut = 0;
    } else if (mode == 1) {
        page.fadeIn = page.fadeOut = kAllEffectsInTurn;
    } else {
        // Fade-out is set before fade-in so the cover check that follows can still clear it.
        page.fadeOut = fadeOutRow < 0 ? 0 : fadeOutRow + 1;
        page.fadeIn = fadeInRow < 0 ? 0 : fadeInRow + 1;
        if (isCoverEffect(page.fadeIn)) page.fadeOut = 0;
    }
}

// ---- The sheet ---------------------------------------------------------------------------------

namespace {

int sizeChoiceOf(const ShowSettings& s) {
    // Windowed play gives kPartialScreenChoice whatever the ratio. Full screen at 100, 90 or 80
    // percent gives choices 0, 1 and 2, and any other ratio gives 0.
    if (!isOn(s.fullScreen)) return kPartialScreenChoice;
    switch (s.sizeRatio) {
    case 100:
        return 0;
    case 90:
        return 1;
    case 80:
        return 2;
    default:
        return 0; // the page's default
    }
}

void storeSizeChoice(int choice, ShowSettings& s) {
    static constexpr std::array<int, 4> kRatio{100, 90, 80, 100};
    // The choice is clamped to 0 to 3 first, so -1 is stored like 0 and 7 like 3. Only the choice
    // equal to kPartialScreenChoice turns full screen off.
    const int index = std::clamp(choice, 0, 3);
    s.fullScreen = index == kPartialScreenChoice ? 0 : 1;
    s.sizeRatio = kRatio[static_cast<std::size_t>(index)];
}

PlayerWindowPage loadPlayerWindow(const ShowSettings& s) {
    PlayerWindowPage page;
    page.sizeChoice = sizeChoiceOf(s);
    page.width = s.width;
    page.height = s.height;
    page.bgColor = s.bgColor;
    page.copyrightText = s.cpr;
    page.copyrightOn = !s.cpr.empty();
    page.useCanvasColor = isOn(s.useCanvasColor);
    page.canvasColor = s.canvasColor;
    const DesignAndLayout skin = decodeSkin(s.skin);
    page.design = skin.design;
    page.layout = skin.layout;
    return page;
}

ShowControlPage loadShowControl(const ShowSettings& s, const std::string& projectFolder) {
    ShowControlPage page;
    page.autoExit = isOn(s.autoExit);
    page.showButtons = isOn(s.showButtons);
    page.contextMenu = isOn(s.contextMenu);
    page.showErrors = isOn(s.showError);
    page.repeat = isOn(s.wrap);
    page.buttonPos = s.buttonPos;
    // The timer box is on for a positive stored timer. The raw seconds are copied as they are, and
    // openShowControlPage adjusts them.
    page.timerOn = s.timer > 0;
    page.seconds = s.timer;
    page.printScreenOff = isOn(s.opt1);
    page.imagePassword = s.imagePassword;
    page.title = s.title;
    page.showPath = isOn(s.showPath);
    page.fileNameForm = s.showFileType;
    page.autoClose = isOn(s.autoClose);
    page.ownSplash = isOn(s.userSplash);
    page.splashFile = s.userSplashImage;
    // loadSheetPages gives the sound page the same folder, so both file checks look in one place.
    page.projectFolder = projectFolder;
    return page;
}

InfoWindowPage loadInfoWindow(const ShowSettings& s) {
    InfoWindowPage page;
    page.width = s.infoWidth;
    page.height = s.infoHeight;
    page.autoOpen = isOn(s.infoAutoOpen);
    page.pauseTimer = isOn(s.infoTextStopTimer);
    page.tooltip = isOn(s.toolTipInfo);
    page.textColor = s.infoTextColor;
    page.fontName = s.infoFontName;
    page.fontSize = s.infoFontSize;
    page.fontWeight = s.infoFontStyle;
    page.italic = isOn(s.infoFontItalic);
    return page;
}

} // namespace

// Each page is filled straight from the stored settings. The open functions of the player window,
// show control and transitions pages adjust these values in a separate step.
SheetPages loadSheetPages(const ShowSettings& s, const std::string& projectFolder) {
    SheetPages pages;
    pages.playerWindow = loadPlayerWindow(s);
    pages.showControl = loadShowControl(s, projectFolder);
    pages.infoWindow = loadInfoWindow(s);
    pages.sound = {isOn(s.bgsMute), isOn(s.bgsRepeat), s.bgsFile, projectFolder};
    // Only the two stored numbers are loaded; openTransitionPage derives the mode from them.
    pages.transitions.fadeIn = s.fadeIn;
    pages.transitions.fadeOut = s.fadeOut;
    return pages;
}

void storeSheetPages(const SheetPages& pages, ShowSettings& s) {
    const PlayerWindowPage& wn = pages.playerWindow;
    storeSizeChoice(wn.sizeChoice, s);
    s.width = wn.width;
    s.height = wn.height;
    s.bgColor = wn.bgColor;
    s.cpr = wn.copyrightOn ? wn.copyrightText : std::string();
    s.useCanvasColor = wn.useCanvasColor ? 1 : 0;
    s.canvasColor = wn.canvasColor;
    s.skin = encodeSkin(wn.design, wn.layout);

    const ShowControlPage& ctrl = pages.showControl;
    s.autoExit = ctrl.autoExit;
    s.showButtons = ctrl.showButtons;
    s.contextMenu = ctrl.contextMenu;
    s.showError = ctrl.showErrors;
    s.wrap = ctrl.repeat;
    s.buttonPos = ctrl.buttonPos;
    // The seconds are kept only while the timer box is on. Off stores 0, which loadShowControl
    // reads back as timer off.
    s.timer = ctrl.timerOn ? ctrl.seconds : 0;
    s.opt1 = ctrl.printScreenOff;
    s.imagePassword = ctrl.imagePassword;
    s.title = ctrl.title;
    s.showPath = ctrl.showPath;
    s.showFileType = ctrl.fileNameForm;
    s.autoClose = ctrl.autoClose;
    s.userSplash = ctrl.ownSplash;
    s.userSplashImage = ctrl.splashFile;

    const InfoWindowPage& info = pages.infoWindow;
    s.infoWidth = info.width;
    s.infoHeight = info.height;
    s.infoAutoOpen = info.autoOpen;
    s.infoTextStopTimer = info.pauseTimer;
    s.toolTipInfo = info.tooltip;
    s.infoTextColor = info.textColor;
    s.infoFontName = info.fontName;
    s.infoFontSize = info.fontSize;
    s.infoFontStyle = info.fontWeight;
    s.infoFontItalic = info.italic;

    s.bgsMute = pages.sound.muteWhileImageSound;
    s.bgsRepeat = pages.sound.loop;
    s.bgsFile = pages.sound.file;
    // No mode is stored: fade numbers of 0 and kAllEffectsInTurn stand for modes 0 and 1, as
    // leaveTransitionPage writes them.
    s.fadeIn = pages.transitions.fadeIn;
    s.fadeOut = pages.transitions.fadeOut;
}

} // namespace quillet
