// Reading a show file into a CShowProject.
#include "editor/model/CShowProject.h"

#include "editor/model/ShowConstants.h"
#include "editor/model/ShowFileCodec.h"
#include "editor/model/ShowFileLayout.h"
#include "platform/text/Paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace quillet {
namespace {

std::string entrySection(int index) {
    char name[16];
    // Index 7 gives "IMG0007". Four digits cover 0..9999, the range readShowList walks.
    std::snprintf(name, sizeof name, "IMG%04d", index);
    return name;
}

// A path value: by the bytes the file holds when a file of exactly that name exists (a name in
// another encoding), else by its text.
std::string readPath(const CIniFile& ini, std::string_view section, std::string_view key,
                     std::string_view folder, platform::PathReading reading,
                     platform::CaseFoldedFolders* folders = nullptr) {
    const std::string text = ini.readText(section, key, "");
    // The text and the raw stored bytes both go to storedPathForReading, which decides which one
    // names the path.
    return platform::storedPathForReading(text, ini.readStoredBytes(section, key), folder, reading,
                                          folders);
}

} // namespace

platform::Result CShowProject::load() {
    // The recognition of an open and this load share one parse of the file.
    if (platform::Result readable = ini_.read(); !readable) return readable;
    // Reset comes first, so any value the reads below do not set holds its new-show value.
    resetToNewShowValues();
    versionText_ = ini_.readText(kSectionOrvane, "FILEVERSION", "");
    readSettings();
    notify({ShowChange::Kind::SettingsChanged});
    // The announce before readShowList and the notify after it bracket the rebuild of the entries.
    announce({ShowChange::Kind::EntriesReset});
    readShowList();
    notify({ShowChange::Kind::EntriesReset});
    // A freshly loaded show counts as unmodified. loaded_ is set last, and only on success.
    setModified(false);
    loaded_ = true;
    return platform::Result::success();
}

void CShowProject::readSettings() {
    const std::string iniFolder = platform::folderPart(ini_.path());
    for (const SettingsKey& field : settingsKeys()) {
        switch (field.kind) {
        case SettingsKeyKind::Integer:
            // A missing key takes the table's read default.
            settings_.*field.integer = ini_.readInt(kSectionSettings, field.key, field.readDefault);
            break;
        case SettingsKeyKind::Text:
        case SettingsKeyKind::Stamp: {
            settings_.*field.text = ini_.readText(kSectionSettings, field.key, field.textDefault);
            // A full path (USERSPLASHIMAGE) whose exact bytes name a file is taken by them.
            const std::string stored = ini_.readStoredBytes(kSectionSettings, field.key);
            // The stored bytes replace the text only when they differ from it, form an absolute
            // path and name an existing file.
            if (stored != settings_.*field.text && platform::isAbsolutePath(stored) &&
                platform::isExistingFile(stored))
                settings_.*field.text = stored;
            break;
        }
        case SettingsKeyKind::Color: {
            const std::string key(field.key);
            settings_.*field.color = makeColor(ini_.readInt(kSectionSettings, key + "_R", 0),
                                               ini_.readInt(kSectionSettings, key + "_G", 0),
                                               ini_.readInt(kSectionSettings, key + "_B", 0));
            break;
        }
        case SettingsKeyKind::Password:
            // A value whose length is not a multiple of four decodes to an empty password.
            settings_.*field.text =
                decodeImagePassword(ini_.readText(kSectionSettings, field.key, ""));
            break;
        case SettingsKeyKind::SoundFile:
            // The sound path is joined plainly with the folder of the show file itself.
            settings_.*field.text = readPath(ini_, kSectionSettings, field.key, iniFolder,
                                             platform::PathReading::PlainJoin);
            break;
        case SettingsKeyKind::TextIfSet:
            settings_.*field.text = ini_.readText(kSectionSettings, field.key, field.textDefault);
            break;
        case SettingsKeyKind::AlwaysOne:
            // INFO_FONT_USE is read by nobody; it is only written.
            break;
        }
    }
    // Clamped after the loop: 120 becomes 100 and 30 becomes 50.
    settings_.sizeRatio = std::clamp(settings_.sizeRatio, 50, 100);
}

void CShowProject::readShowList() {
    showList_.clear();
    skippedEntries_.clear();
    // Every folder the entries name is listed once for the whole read (names that differ in
    // case from the files).
    platform::CaseFoldedFolders folders;
    // The first section with an empty IMAGE ends the list, so a gap stops reading and later
    // sections are never seen.
    for (int n = 0; n < kMaxShowEntries; ++n) {
        const std::string section = entrySection(n);
        const std::string imageValue = ini_.readText(section, "IMAGE", "");
        if (imageValue.empty()) break;
        const std::string image =
            platform::storedPathForReading(imageValue, ini_.readStoredBytes(section, "IMAGE"),
                                           showFolder_, platform::PathReading::Full, &folders);
        const std::string sound =
            readPath(ini_, section, "SOUND", showFolder_, platform::PathReading::Full, &folders);
        const char soundClass = soundClassFromText(ini_.readText(section, "SOUNDCLASS", ""));
        std::string info = ini_.readText(section, "INFO", "");
        const std::int32_t fadeIn = ini_.readInt(section, "FADEIN", 0);
        const std::int32_t fadeOut = ini_.readInt(section, "FADEOUT", 0);
        // A missing file or wrong type is recorded with the position it would have taken, the
        // count kept so far. Reading then goes on with the next section.
        if (!platform::isExistingFile(image) || !isShowEntryType(image)) {
            skippedEntries_.push_back({showList_.count(), image});
            continue;
        }
        showList_.add(image, std::move(info), sound, soundClass, fadeIn, fadeOut);
    }
}

} // namespace quillet
