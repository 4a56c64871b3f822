/*
 * Turns a skin project into the player's INI configuration and stores it in the project folder.
 * playerConfigBytes fills an IniDocument section by section: canvas, info area and status bar
 * (each repeated for three layouts), then buttons, slider and logo. writePlayerConfig writes those
 * bytes, and padToResourceSize pads them for the resource form. The time stamp is passed in, so
 * the bytes depend only on the arguments.
 */
#include "skinc/build/PlayerConfig.h"

#include "platform/file/AtomicFile.h"
#include "platform/ini/IniDocument.h"
#include "platform/player/SharedWithPlayer.h"
#include "platform/text/Paths.h"

#include <cstdio>
#include <system_error>

namespace tessel {
namespace {

constexpr std::string_view kDesignResource = "DESIGN-1";

// Integers are stored as their decimal text, for example -5 as "-5".
void put(platform::IniDocument& doc, std::string_view section, std::string_view key, int value) {
    doc.writeString(section, key, std::to_string(value));
}

// %.2i pads to two digits with zeros. tm_mon counts from 0 and tm_year from 1900, hence the +1 and
// +1900. For example, tm_mon 2 is written as 03, and hour 9, minute 7 as "09:07".
std::string timeStamp(const std::tm& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2i.%.2i.%4i - %.2i:%.2i", t.tm_mday, t.tm_mon + 1,
                  t.tm_year + 1900, t.tm_hour, t.tm_min);
    return text;
}

} // namespace

std::string playerConfigBytes(const CSkinProject& project, const std::tm& localTime) {
    platform::IniDocument doc;
    doc.writeString("Orvane", "INTERNET", platform::kSystemWebAddress);
    doc.writeString("Orvane", "TIME", timeStamp(localTime));
    // The background, each button and the slider all name the same resource, kDesignResource.
    doc.writeString("BACKGROUND", "RESOURCE", kDesignResource);
    doc.writeString("BACKGROUND", "LAYOUT", "1");
    // The player has three layouts; a skin places its elements the same in each.
    for (const char* section : {"CANVAS-1", "CANVAS-2", "CANVAS-3"}) {
        put(doc, section, "LEFT", project.canvas.x1);
        put(doc, section, "TOP", project.canvas.y1);
        put(doc, section, "RIGHT", project.canvas.x2);
        put(doc, section, "BOTTOM", project.canvas.y2);
        doc.writeString(section, "BGCOLOR", formatSkinColor(project.canvasColor));
    }
    for (const char* section : {"INFO_WND-1", "INFO_WND-2", "INFO_WND-3"}) {
        put(doc, section, "ENABLE", project.infoAreaOn ? 1 : 0);
        doc.writeString(section, "TYPE", "INTERNAL");
        put(doc, section, "LEFT", project.infoArea.x1);
        put(doc, section, "TOP", project.infoArea.y1);
        put(doc, section, "RIGHT", project.infoArea.x2);
        put(doc, section, "BOTTOM", project.infoArea.y2);
        doc.writeString(section, "TEXTCOLOR", formatSkinColor(project.infoTextColor));
    }
    for (const char* section : {"STATUS-1", "STATUS-2", "STATUS-3"}) {
        put(doc, section, "ENABLE", project.statusBarOn ? 1 : 0);
        put(doc, section, "LEFT", project.statusBar.x1);
        put(doc, section, "TOP", project.statusBar.y1);
        put(doc, section, "RIGHT", project.statusBar.x2);
        put(doc, section, "BOTTOM", project.statusBar.y2);
        doc.writeString(section, "TEXTCOLOR", formatSkinColor(project.statusTextColor));
    }
    // Each button writes under its own section name; two buttons sharing a section would overwrite
    // each other's keys.
    for (const CSkinButton& button : project.buttons) {
        doc.writeString(button.section, "RESOURCE", kDesignResource);
        put(doc, button.section, "LEFT", button.left);
        put(doc, button.section, "TOP", button.top);
    }
    doc.writeString("SLIDER", "RESOURCE", kDesignResource);
    put(doc, "SLIDER", "LEFT", project.sliderLeft);
    put(doc, "SLIDER", "TOP", project.sliderTop);
    put(doc, "LOGO", "TYPE", project.logoType);
    put(doc, "LOGO", "LEFT", project.logoLeft);
    put(doc, "LOGO", "TOP", project.logoTop);
    put(doc, "LOGO", "CENTER", project.logoCentered ? 1 : 0);
    return doc.toBytes();
}

platform::Result writePlayerConfig(const CSkinProject& project, const std::tm& localTime) {
    const auto path = platform::toFsPath(platform::joinPath(project.folder, kPlayerConfigFileName));
    std::error_code ec;
    // The removal's error is ignored, including when no file exists yet; only a failed write is
    // reported.
    std::filesystem::remove(path, ec);
    std::string error;
    if (!platform::writeFileAtomically(path, playerConfigBytes(project, localTime), &error))
        return platform::Result::failure(error);
    return platform::Result::success();
}

std::string padToResourceSize(std::string bytes) {
    // 20 bytes become (20/16+1)*16 = 32; 32 bytes become 48, so a length already on a multiple
    // still gains 16 blanks.
    bytes.resize((bytes.size() / 16 + 1) * 16, ' ');
    return bytes;
}

std::tm currentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the reentrant POSIX form; if it fails, the zero-initialised tm is returned.
    localtime_r(&now, &local);
    return local;
}

} // namespace tessel
