// A Tessel skin on screen: its pictures decoded from OrvaneRes.dll and drawn where
// PlayerConfig.ini places them.
#pragma once

#include "player/DesignLayout.h"
#include "player/SkinLayout.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace orvane {

struct LoadedSkin {
    SkinConfig config;
    std::map<std::string, QImage, std::less<>> images; // by resource name
    SkinPictureSizes sizes;
};

// Reads the skin in the folder; nullptr with error when it has none.
std::shared_ptr<const LoadedSkin> loadSkin(const std::filesystem::path& folder, std::string& error);

// The window's layout for the skin: canvas, status line and the buttons with their actions.
DesignLayout skinLayout(const LoadedSkin& skin, int width, int height);

struct SkinPaintState {
    int hovered = -1; // index into the layout's buttons
    int pressed = -1;
    QString status;
    QString info;     // the info text drawn in the skin's info area; null when it is closed
    int volume = 100; // 0 .. 100: where the volume bar's knob stands
    bool muted = false;
};

// The volume (0 .. 100) for a point on the volume bar; nullopt when the point is not on it.
std::optional<int> skinVolumeAt(const LoadedSkin& skin, int width, int height, int x, int y);

// The background picture, stretched over the window; the rest is drawn over the canvas.
void paintSkinBackground(QPainter& painter, const LoadedSkin& skin, int width, int height);
// Buttons, volume bar, logo, status line and the info area.
void paintSkin(QPainter& painter, const LoadedSkin& skin, int width, int height,
               const SkinPaintState& state);

} // namespace orvane
