// quillet-cli show FILE: the show as the editor reads it, as JSON.
#include "editor/cli/CliSupport.h"
#include "editor/cli/Commands.h"
#include "editor/res/Strings.h"

#include "editor/model/CShowProject.h"
#include "editor/model/ShowFileCodec.h"
#include "editor/model/ShowFileLayout.h"
#include "platform/ui/Prompter.h"

#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

namespace quillet::cli {
namespace {

// Walks the settings key table and reads each value through the member pointer the entry holds for
// its kind, so the JSON keys follow the table's names and order.
nlohmann::ordered_json settingsAsJson(const ShowSettings& settings) {
    nlohmann::ordered_json out;
    for (const SettingsKey& field : settingsKeys()) {
        const std::string key(field.key);
        switch (field.kind) {
        case SettingsKeyKind::Integer:
            out[key] = settings.*field.integer;
            break;
        case SettingsKeyKind::Text:
        case SettingsKeyKind::Stamp:
        case SettingsKeyKind::SoundFile:
            out[key] = settings.*field.text;
            break;
        case SettingsKeyKind::Color: {
            const ColorRef color = settings.*field.color;
            // A colour becomes three keys: key "Back" gives "Back_R", "Back_G" and "Back_B".
            out[key + "_R"] = redOf(color);
            out[key + "_G"] = greenOf(color);
            out[key + "_B"] = blueOf(color);
            break;
        }
        case SettingsKeyKind::TextIfSet:
            // TextIfSet keys are left out of the JSON entirely when their text is empty.
            if (!(settings.*field.text).empty()) out[key] = settings.*field.text;
            break;
        case SettingsKeyKind::Password:
            break; // reported decoded under "password", never as its stored form
        case SettingsKeyKind::AlwaysOne:
            // AlwaysOne writes 1 whatever the settings hold.
            out[key] = 1;
            break;
        }
    }
    // The decoded password is added after every table key.
    out["password"] = settings.imagePassword;
    return out;
}

} // namespace

int showCommand(CliArgs& args) {
    // "--yes" is handed to the prompter used while opening. "--no" is taken only so that it is not
    // counted as an unknown option.
    const bool yes = args.takeFlag("--yes");
    args.takeFlag("--no");
    const auto files = args.positionals();
    if (files.size() != 1 || !args.unknownOptions().empty()) {
        std::cerr << text(kCliUsageShow) << '\n';
        return 2;
    }
    platform::CommandLinePrompter prompter(yes);
    CShowProject project;
    if (!openShowFile(files[0], prompter, project)) return 1;

    nlohmann::ordered_json out;
    out["version"] = project.versionText();
    out["settings"] = settingsAsJson(project.settings());
    // entries is a reference into out, so the pushes below fill out's own array.
    auto& entries = out["entries"] = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < project.showList().count(); ++i) {
        const CShowItem& entry = *project.showList().at(i);
        entries.push_back({{"image", entry.image},
                           {"sound", entry.sound},
                           {"info", entry.info},
                           {"soundClass", soundClassText(entry.soundClass)},
                           {"fadeIn", entry.fadeIn},
                           {"fadeOut", entry.fadeOut}});
    }
    // Indent 2 makes the output readable. The replace handler writes U+FFFD for bytes that are not
    // valid UTF-8 instead of throwing, since texts from the file may hold any bytes.
    std::cout << out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    return 0;
}

} // namespace quillet::cli
