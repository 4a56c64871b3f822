// Writing a CShowProject as its show file.
#include "editor/model/CShowProject.h"

#include "editor/model/ShowConstants.h"
#include "editor/model/ShowFileCodec.h"
#include "editor/model/ShowFileLayout.h"
#include "editor/res/Strings.h"
#include "platform/text/Paths.h"

#include <cstdio>
#include <vector>

namespace quillet {
namespace {

// Section name of the entry at index, zero-padded to at least four digits: index 7 gives "IMG0007"
// and index 12345 gives "IMG12345"; the 32-byte buffer holds the digits of any size_t.
std::string entrySection(std::size_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG%04zu", index);
    return name;
}

// Every line break becomes a marker: CR LF, and a lone CR or LF (the dialog's edit gives LF).
std::string withBreakMarkers(std::string_view text) {
    // A CR directly followed by LF counts as one break, but LF followed by CR counts as two: a, CR
    // LF, b, LF CR, c gives a<BR>b<BR><BR>c.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            out += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        out += "<BR>";
    }
    return out;
}

} // namespace

// Takes the current time for the save stamp; the other overload lets the caller fix that time.
platform::Result CShowProject::save(const std::string& versionText) {
    return save(versionText, std::time(nullptr));
}

platform::Result CShowProject::save(const std::string& versionText, std::time_t now) {
    // The version text is kept even when one of the checks below ends the save.
    versionText_ = versionText;
    if (!ini_.isBound())
        return platform::Result::failure(textWith(kShowNotSaved, text(kShowHasNoFileName)));
    // The file holds at most the limit; a list that cannot be written whole is not saved at all.
    if (showList_.count() > static_cast<std::size_t>(kMaxShowEntries)) {
        // Marking the show modified keeps it counted as unsaved, so the user is asked again.
        markModified();
        return platform::Result::failure(std::string(text(kShowOverLimitNotSaved)));
    }
    // The held content is cut back at kShowFileFirstLine before the sections are written again.
    ini_.truncate(kShowFileFirstLine);
    ini_.writeText(kSectionOrvane, "Internet", kSystemWebAddress);
    ini_.writeText(kSectionOrvane, "FILEVERSION", versionText_);
    // Settings go in before the list; both only change the held content until commit writes it to
    // the file.
    writeSettings(now);
    writeShowList();
    if (platform::Result written = ini_.commit(); !written) {
        ini_.reload();  // the held content no longer matches the file
        markModified(); // nothing reached the disk: the show still needs saving
        return platform::Result::failure(textWith(kShowNotSaved, written.message()));
    }
    // Only a successful commit clears the flag and sends listeners the Saved notice.
    setModified(false);
    notify({ShowChange::Kind::Saved});
    return platform::Result::success();
}

void CShowProject::writeSettings(std::time_t now) {
    // Sound paths in the settings are made relative to the show file's own folder, while the
    // list's paths below are made relative to showFolder_.
    const std::string iniFolder = platform::folderPart(ini_.path());
    // One write per entry of settingsKeys, chosen by its kind and reading the member that its
    // pointer names.
    for (const SettingsKey& field : settingsKeys()) {
        switch (field.kind) {
        case SettingsKeyKind::Integer:
            ini_.writeInt(kSectionSettings, field.key, settings_.*field.integer);
            break;
        case SettingsKeyKind::Text:
            ini_.writeText(kSectionSettings, field.key, settings_.*field.text);
            break;
        // A colour becomes three integer keys with the suffixes _R, _G and _B: the default bgColor
        // of 160, 160, 160 writes 160 under each.
        case SettingsKeyKind::Color: {
            const std::string key(field.key);
            const ColorRef color = settings_.*field.color;
            ini_.writeInt(kSectionSettings, key + "_R", redOf(color));
            ini_.writeInt(kSectionSettings, key + "_G", greenOf(color));
            ini_.writeInt(kSectionSettings, key + "_B", blueOf(color));
            break;
        }
        case SettingsKeyKind::Password:
            ini_.writeText(kSectionSettings, field.key, encodeImagePassword(settings_.*field.text));
            break;
        case SettingsKeyKind::Stamp:
            // Writing the stamp also replaces settings_.saveStamp, so after the save the record in
            // memory matches the file.
            settings_.saveStamp = saveStamp(now);
            ini_.writeText(kSectionSettings, field.key, settings_.saveStamp);
            break;
        case SettingsKeyKind::SoundFile:
            ini_.writeText(kSectionSettings, field.key,
                           platform::relativeFormForWriting(settings_.*field.text, iniFolder));
            break;
        case SettingsKeyKind::AlwaysOne:
            ini_.writeInt(kSectionSettings, field.key, 1);
            break;
        case SettingsKeyKind::TextIfSet:
            // An empty value writes no key at all.
            if (!(settings_.*field.text).empty())
                ini_.writeText(kSectionSettings, field.key, settings_.*field.text);
            break;
        }
    }
}

void CShowProject::writeShowList() {
    const std::size_t count = showList_.count();
    // An empty list writes none of the list sections, not even the NOTE line or the stamp.
    if (count < 1) return;
    ini_.writeText(kSectionShowList, "NOTE", std::string(40, '#'));
    std::vector<std::string> imageValues;
    imageValues.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CShowItem& entry = *showList_.at(i);
        const std::string section = entrySection(i);
        // Each image's value is collected in list order as written, for the stamp at the end.
        imageValues.push_back(platform::relativeFormForWriting(entry.image, showFolder_));
        ini_.writeText(section, "IMAGE", imageValues.back());
        ini_.writeText(section, "SOUND",
                       platform::relativeFormForWriting(entry.sound, showFolder_));
        ini_.writeText(section, "SOUNDCLASS", soundClassText(entry.soundClass));
        ini_.writeText(section, "INFO", withBreakMarkers(entry.info));
        ini_.writeInt(section, "FADEIN", entry.fadeIn);
        ini_.writeInt(section, "FADEOUT", entry.fadeOut);
    }
    // The stamp goes over the bytes the file holds, so it is worked out once every name is in.
    ini_.writeText(kSectionFileList, "OPTION1",
                   listStamp(imageValues,
                             [this](std::string_view text) { return ini_.bytesAsWritten(text); }));
}

} // namespace quillet
