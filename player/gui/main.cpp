// orvane: presents a show file or a folder of images, or previews a design.
#include "player/PictureSource.h"
#include "player/PlayerCommandLine.h"
#include "player/PlayerSettings.h"
#include "player/Playlist.h"
#include "player/TraceLog.h"
#include "player/gui/PlayerWindow.h"
#include "player/gui/ScreenSaverInhibit.h"
#include "player/res/Strings.h"

#include "editor/files/UserSettingsLocation.h"
#include "platform/file/AtomicFile.h"
#include "platform/player/InstalledSkins.h"
#include "platform/system/RunningProgram.h"
#include "platform/text/Paths.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The version record: the file version where the editor's player check and Tessel's test read
// it without running the program (platform/pe/NativeVersionRecord.h).
[[gnu::used, gnu::section(".orvane_version")]] const char kOrvaneVersionRecord[] =
    "\x7FQUILLET-VERSION-RECORD\x01"
    "FileVersion\0" ORVANE_FILE_VERSION_TEXT;

namespace {

using namespace orvane;

int fail(const std::string& message, bool quiet) {
    std::fprintf(stderr, "orvane: %s\n", message.c_str());
    if (!quiet)
        QMessageBox::critical(nullptr, QString::fromUtf8(text(kMessageTitle)),
                              QString::fromStdString(message));
    return 1;
}

// The show's info font, saved by the editor into the show folder as NAME.NFNT: a 64-byte
// header with the face name, then the font file. Read only as a regular file of bounded size:
// a pipe or device of that name is passed over.
void loadShowFont(const Playlist& playlist) {
    std::string name = playlist.settings.infoFontName;
    for (char& c : name)
        if (c == ' ') c = '_';
    const std::string path =
        platform::resolveCaseInsensitively(platform::joinPath(playlist.showFolder, name + ".NFNT"));
    const std::optional<std::string> data =
        platform::readRegularFile(platform::toFsPath(path), 64u << 20);
    if (!data || data->size() <= 64) return;
    QFontDatabase::addApplicationFontFromData(
        QByteArray(data->data() + 64, static_cast<qsizetype>(data->size() - 64)));
}

QImage splashImage(const Playlist& playlist) {
    const quillet::ShowSettings& s = playlist.settings;
    if (!s.userSplash || s.userSplashImage.empty()) return {};
    const DisplayPicture picture =
        readDisplayPicture(s.userSplashImage, s.imagePassword, {1920, 1080}, PictureFit::OwnSize);
    if (!picture.ok()) return {};
    const platform::RgbaImage& rgba = picture.image;
    return QImage(rgba.data(), rgba.width(), rgba.height(), static_cast<qsizetype>(rgba.stride()),
                  QImage::Format_RGBA8888)
        .copy();
}

// A show's SKINNAME: the skin installed under that name in the player's skins folder (a name
// only, never a path: the show file is outside input). A name that is not plain, a skin that is
// not installed or cannot be read leaves the show with its built-in design and a note in the
// trace.
void selectInstalledSkin(quillet::ShowSettings& settings, PlayerWindowOptions& options,
                         TraceLog& trace) {
    const std::string& name = settings.skinName;
    if (name.empty()) return;
    const std::optional<std::filesystem::path> folder = platform::installedSkinFolder(name);
    if (!folder) {
        trace.problem(textWith(kInstalledSkinMissing, {name, text(kSkinNameNotPlain)}), "");
        return;
    }
    std::string error;
    options.skin = loadSkin(*folder, error);
    if (!options.skin) {
        trace.problem(textWith(kInstalledSkinMissing, {name, error}), folder->string());
        return;
    }
    // The skin's canvas colour, unless the show gives the canvas a colour of its own.
    if (!settings.useCanvasColor) {
        settings.useCanvasColor = 1;
        settings.canvasColor = options.skin->config.canvas.color;
    }
    trace.write("skin",
                "\"name\":" + jsonString(name) + ",\"folder\":" + jsonString(folder->string()));
}

} // namespace

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const PlayerCommand command = parsePlayerCommandLine(args);
    if (command.mode == LaunchMode::Help) {
        std::fputs(std::string(playerUsage()).c_str(), stdout);
        return 0;
    }
    if (command.mode == LaunchMode::Invalid) {
        std::fprintf(stderr, "orvane: %s\n%s", command.error.c_str(),
                     std::string(playerUsage()).c_str());
        return 2;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvane"));
    const bool quiet = QGuiApplication::platformName() == QStringLiteral("offscreen") ||
                       !command.tracePath.empty();

    TraceLog trace(command.tracePath);
    if (!trace.ok()) return fail(textWith(kCannotWriteTrace, {command.tracePath}), true);

    Playlist playlist;
    PlayerWindowOptions options;
    const std::string programPath = platform::runningProgramPath();
    switch (command.mode) {
    case LaunchMode::View:
        playlist = buildShowPlaylist(platform::absoluteNormalPath(command.path));
        break;
    case LaunchMode::ShowBesidePlayer: {
        const std::string show = showFileBesidePlayer(platform::folderPart(programPath));
        if (show.empty()) {
            std::fputs(std::string(playerUsage()).c_str(), stderr);
            return fail(std::string(text(kNoShowBesidePlayer)), quiet);
        }
        playlist = buildShowPlaylist(show);
        break;
    }
    case LaunchMode::Folder: {
        const quillet::ShowSettings settings =
            folderPresentationSettings(quillet::userSettingsLocation().file, command.autoExit);
        playlist = buildFolderPlaylist(platform::absoluteNormalPath(command.path), settings);
        break;
    }
    case LaunchMode::DesignPreview:
    case LaunchMode::SkinPreview:
        options.designPreview = true;
        playlist.settings.skin = command.mode == LaunchMode::DesignPreview ? command.skin : 4;
        playlist.settings.bgColor = command.background;
        playlist.settings.useCanvasColor = command.canvas.has_value();
        playlist.settings.canvasColor = command.canvas.value_or(0);
        playlist.settings.fullScreen = 0;
        playlist.settings.width = 640;
        playlist.settings.height = 480;
        if (command.mode == LaunchMode::SkinPreview) {
            // Tessel's test: the skin project is the working folder.
            std::string error;
            const std::string folder = std::filesystem::current_path().string();
            options.skin = loadSkin(folder, error);
            if (!options.skin) return fail(textWith(kNoSkinInFolder, {folder, error}), quiet);
            playlist.settings.bgColor = options.skin->config.canvas.color;
            playlist.settings.useCanvasColor = 1;
            playlist.settings.canvasColor = options.skin->config.canvas.color;
            playlist.settings.width = kSkinBaseWidth;
            playlist.settings.height = kSkinBaseHeight;
        }
        break;
    case LaunchMode::Help:
    case LaunchMode::Invalid:
        break;
    }
    if (!playlist.ok()) {
        trace.showEnded(1, playlist.error);
        return fail(playlist.error, quiet);
    }
    for (const std::string& problem : playlist.problems)
        trace.problem(problem, "");
    if (!options.designPreview) selectInstalledSkin(playlist.settings, options, trace);

    loadShowFont(playlist);
    options.title = QString::fromStdString(playlist.settings.title);
    if (options.title.isEmpty())
        options.title = QString::fromStdString(
            options.designPreview
                ? std::string(text(kTitleDesignPreview))
                : textWith(kTitleShow,
                           {platform::fileNamePart(command.path.empty() ? playlist.showFolder
                                                                        : command.path)}));
    options.copyright = QString::fromStdString(playlist.settings.cpr);
    options.splash = splashImage(playlist);
    options.askForPasswords = QGuiApplication::platformName() != QStringLiteral("offscreen");
    options.ownSize = picturesAtOwnSize();
    options.rememberOwnSize = [](bool ownSize) { rememberPicturesAtOwnSize(ownSize); };

    const ScreenSaverInhibit inhibit;
    PlayerWindow window(std::move(playlist), options, &trace);
    window.start();
    const int code = app.exec();
    return code != 0 ? code : window.exitCode();
}
