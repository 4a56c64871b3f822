#include "editor/model/EarlierShowFile.h"

#include "editor/files/FileRoutines.h"
#include "editor/files/FolderScanner.h"
#include "editor/model/CShowParam.h"
#include "editor/model/CShowProject.h"
#include "editor/model/ImageListReader.h"
#include "editor/model/ShowConstants.h"
#include "editor/res/Strings.h"
#include "platform/file/AtomicFile.h"
#include "platform/text/Paths.h"
#include "platform/ui/Prompter.h"

#include <filesystem>
#include <type_traits>

namespace quillet {
namespace {

// The web address up to, not including, the dot before its top-level domain.
std::string_view addressWithoutTopLevelDomain() {
    const auto dot = kSystemWebAddress.rfind('.');
    return dot == std::string_view::npos ? kSystemWebAddress : kSystemWebAddress.substr(0, dot);
}

void buildImageList(const CShowParam& param, CShowList& list, platform::Prompter* oversizeReport,
                    const platform::WorkControl& work) {
    list.clear();
    switch (param.imageSourceType) {
    case 0:
        if (platform::isExistingFile(param.imageSourcePath))
            list.add(param.imageSourcePath, "", "", 'A', 0, 0);
        break;
    case 1:
        if (platform::isExistingFolder(param.imageSourcePath))
            for (const std::string& image :
                 scanImageFiles(param.imageSourcePath, param.recursiv != 0, work))
                list.add(image, "", "", 'A', 0, 0);
        break;
    case 2:
        ImageListReader(oversizeReport).read(param.imageSourcePath, list);
        break;
    default:
        break;
    }
}

// One setting taken over from the earlier record; the integer types of the two sides may differ
// (the size ratio is unsigned there).
using ImportedField = void (*)(const CShowParam&, ShowSettings&);

template <auto From, auto To> void importField(const CShowParam& param, ShowSettings& settings) {
    using Target = std::remove_cvref_t<decltype(settings.*To)>;
    settings.*To = static_cast<Target>(param.*From);
}

using P = CShowParam;
using S = ShowSettings;

// Every setting the earlier record carries; the others keep the new-show values.
constexpr ImportedField kImportedFields[] = {
    importField<&P::timer, &S::timer>,
    importField<&P::fullScreen, &S::fullScreen>,
    importField<&P::sizeRatio, &S::sizeRatio>,
    importField<&P::width, &S::width>,
    importField<&P::height, &S::height>,
    importField<&P::bgColor, &S::bgColor>,
    importField<&P::showButtons, &S::showButtons>,
    importField<&P::wrap, &S::wrap>,
    importField<&P::showError, &S::showError>,
    importField<&P::autoExit, &S::autoExit>,
    importField<&P::buttonPos, &S::buttonPos>,
    importField<&P::contextMenu, &S::contextMenu>,
    importField<&P::imagePassword, &S::imagePassword>,
    importField<&P::skin, &S::skin>,
    importField<&P::opt1, &S::opt1>,
    importField<&P::recursiv, &S::recursiv>,
    importField<&P::infoWidth, &S::infoWidth>,
    importField<&P::infoHeight, &S::infoHeight>,
    importField<&P::infoAutoOpen, &S::infoAutoOpen>,
    importField<&P::cpr, &S::cpr>,
    importField<&P::showPath, &S::showPath>,
    importField<&P::showFileType, &S::showFileType>,
    importField<&P::title, &S::title>,
    importField<&P::infoTextStopTimer, &S::infoTextStopTimer>,
    importField<&P::autoClose, &S::autoClose>,
    importField<&P::bgsMute, &S::bgsMute>,
    importField<&P::bgsRepeat, &S::bgsRepeat>,
    importField<&P::bgsFile, &S::bgsFile>,
    importField<&P::fadeIn, &S::fadeIn>,
    importField<&P::fadeOut, &S::fadeOut>,
    importField<&P::toolTipInfo, &S::toolTipInfo>,
};

platform::Result convertIntoShow(const CShowParam& param, const CShowList& images,
                                 CShowProject& project) {
    project.resetToNewShowValues();
    ShowSettings s = project.settings();
    for (const ImportedField field : kImportedFields)
        field(param, s);
    return project.takeImported(s, images);
}

} // namespace

bool isEarlierShowText(std::string_view bytes) {
    // Lines end at CR or LF; every character below 32 that follows is skipped.
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = pos;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        lines.push_back(bytes.substr(pos, end - pos));
        pos = end;
        while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 32)
            ++pos;
    }
    if (lines.size() < 7) return false;

    const std::string internet = "Internet=" + std::string(addressWithoutTopLevelDomain());
    bool separator = false;
    bool address = false;
    std::string_view versionLine;
    for (const std::string_view line : lines) {
        if (line.starts_with("===")) separator = true;
        if (line.starts_with(internet)) address = true;
        if (line.starts_with("Fileversion=0")) versionLine = line;
        if (separator && address && !versionLine.empty()) {
            const int version = atoiRule(versionLine.substr(versionLine.find('=') + 1));
            return version >= 12000 && version <= 19999;
        }
    }
    return false;
}

// The recognition needs the header lines only; the whole file is read only to import it, and
// a file far beyond any real show of this kind is refused.
constexpr std::size_t kRecognitionBytes = 65536;
constexpr std::uintmax_t kMaxEarlierShowBytes = 16u << 20;

bool isEarlierShowFile(const std::string& path) {
    const auto bytes = platform::readRegularFilePrefix(platform::toFsPath(path), kRecognitionBytes);
    return bytes && isEarlierShowText(*bytes);
}

bool askToImportEarlierShow(platform::Prompter& prompter) {
    return prompter.askYesNo(std::string(text(kEarlierShowFileNotice)) +
                             std::string(text(kEarlierShowImportQuestion))) ==
           platform::Answer::Yes;
}

std::string earlierShowBackupPath(std::string_view path) {
    // Only a real extension of the file name goes; a name without one keeps every character
    // (".../short/ab" must not become ".../shor_ini.bak" in the parent folder).
    const std::size_t extension = platform::extensionPart(path).size();
    return std::string(path.substr(0, path.size() - extension)) + "_ini.bak";
}

namespace {

// Replaces the backup with a copy of the original and reads it back: the import goes on only
// when the backup holds exactly the bytes that were imported. A folder (or anything else that
// is not a plain file or a link) of the backup's name is never removed.
bool makeVerifiedBackup(const std::string& backup, const std::string& original,
                        std::string_view originalBytes) {
    const auto target = platform::toFsPath(backup);
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(target, ec);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_regular_file(status) && !std::filesystem::is_symlink(status))
            return false;
        if (!std::filesystem::remove(target, ec)) return false;
    }
    if (!blockCopy(original, backup, nullptr)) return false;
    const auto copied = platform::readWholeFile(target);
    return copied && *copied == originalBytes;
}

} // namespace

platform::Result importEarlierShowFile(const std::string& path, CShowProject& project,
                                       platform::Prompter* oversizeReport,
                                       const platform::WorkControl& work) {
    std::string readError;
    const auto bytes =
        platform::readRegularFile(platform::toFsPath(path), kMaxEarlierShowBytes, &readError);
    if (!bytes) return platform::Result::failure(path + ": " + readError);
    const CShowParam param = CShowParam::read(*bytes, path);
    CShowList images;
    buildImageList(param, images, oversizeReport, work);
    // A stopped scan changes nothing, not even the backup.
    if (work.stopRequested()) return platform::Result::cancelled();
    // The backup comes before the show takes the file's values: a show that cannot keep its
    // original is not imported, so that nothing can save over the old file.
    const std::string backup = earlierShowBackupPath(path);
    if (!makeVerifiedBackup(backup, path, *bytes))
        return platform::Result::failure(textWith(kImportBackupFailed, {backup, path}));
    return convertIntoShow(param, images, project);
}

} // namespace quillet
