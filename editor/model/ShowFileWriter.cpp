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

std::string entrySection(std::size_t index) {
    char name[32];
    std::snprintf(name, sizeof name, "IMG%04zu", index);
    return name;
}

std::string withBreakMarkers(std::string text) {
    for (std::size_t pos = 0; (pos = text.find("\r\n", pos)) != std::string::npos; pos += 4)
        text.replace(pos, 2, "<BR>");
    return text;
}

} // namespace

platform::Result CShowProject::save(const std::string& versionText) {
    return save(versionText, std::time(nullptr));
}

platform::Result CShowProject::save(const std::string& versionText, std::time_t now) {
    versionText_ = versionText;
    if (!ini_.isBound()) return platform::Result::failure(textWith(962, "The show has no file name."));
    // The file holds at most the limit; a list that cannot be written whole is not saved at all.
    if (showList_.count() > static_cast<std::size_t>(kMaxShowEntries)) {
        markModified();
        return platform::Result::failure(std::string(text(963)));
    }
    ini_.truncate(kShowFileFirstLine);
    ini_.writeText(kSectionOrvane, "Internet", kSystemWebAddress);
    ini_.writeText(kSectionOrvane, "FILEVERSION", versionText_);
    writeSettings(now);
    writeShowList();
    if (platform::Result written = ini_.commit(); !written) {
        ini_.reload(); // the held content no longer matches the file
        markModified(); // nothing reached the disk: the show still needs saving
        return platform::Result::failure(textWith(962, written.message()));
    }
    setModified(false);
    notify({ShowChange::Kind::Saved});
    return platform::Result::success();
}

void CShowProject::writeSettings(std::time_t now) {
    const std::string iniFolder = platform::folderPart(ini_.path());
    for (const SettingsKey& field : settingsKeys()) {
        switch (field.kind) {
        case SettingsKeyKind::Integer:
            ini_.writeInt(kSectionSettings, field.key, settings_.*field.integer);
            break;
        case SettingsKeyKind::Text:
            ini_.writeText(kSectionSettings, field.key, settings_.*field.text);
            break;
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
        }
    }
}

void CShowProject::writeShowList() {
    const std::size_t count = showList_.count();
    if (count < 1) return;
    ini_.writeText(kSectionShowList, "NOTE", std::string(40, '#'));
    std::vector<std::string> imageValues;
    imageValues.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const CShowItem& entry = *showList_.at(i);
        const std::string section = entrySection(i);
        imageValues.push_back(platform::relativeFormForWriting(entry.image, showFolderKey_));
        ini_.writeText(section, "IMAGE", imageValues.back());
        ini_.writeText(section, "SOUND", platform::relativeFormForWriting(entry.sound, showFolderKey_));
        ini_.writeText(section, "SOUNDCLASS", entry.soundClass ? std::string(1, entry.soundClass) : "");
        ini_.writeText(section, "INFO", withBreakMarkers(entry.info));
        ini_.writeInt(section, "FADEIN", entry.fadeIn);
        ini_.writeInt(section, "FADEOUT", entry.fadeOut);
    }
    ini_.writeText(kSectionFileList, "OPTION1", listStamp(imageValues));
}

} // namespace quillet
