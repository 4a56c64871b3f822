// The settings record of the earlier show files, read from their 36 records.
#pragma once

#include "editor/model/ShowSettings.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillet {

// The member initialisers are also the values of records that are missing, misplaced or empty.
struct CShowParam {
    std::int32_t timer = 5;
    std::int32_t fullScreen = 1;
    std::uint32_t sizeRatio = 90;
    std::int32_t width = 620;
    std::int32_t height = 440;
    ColorRef bgColor = 0;
    std::int32_t showButtons = 1;
    std::int32_t wrap = 1;
    std::int32_t showError = 1;
    std::int32_t imageSourceType = 1; // 0 one image file, 1 a folder, 2 an image list file
    std::string imageSourcePath = ".\\";
    std::string cpr;
    std::int32_t autoExit = 0;
    std::int32_t buttonPos = 0;
    std::int32_t contextMenu = 0;
    bool firstRecord = false;
    bool complemented = false;
    std::string imagePassword;
    std::int32_t skin = 0;
    std::int32_t opt1 = 0;
    std::int32_t recursiv = 0;
    std::int32_t infoWidth = 340;
    std::int32_t infoHeight = 100;
    std::int32_t infoAutoOpen = 0;
    std::int32_t showPath = 1;
    std::int32_t showFileType = 2;
    std::string title;
    std::int32_t infoTextStopTimer = 0;
    std::int32_t autoClose = 0;
    std::int32_t bgsMute = 0;
    std::int32_t bgsRepeat = 1;
    std::string bgsFile;
    std::int32_t fadeIn = 0;
    std::int32_t fadeOut = 0;
    std::int32_t toolTipInfo = 1;

    // Reads the seven header lines and the 36 records of the file's bytes, then completes the
    // record: colour, size ratio clamp and the image source made a full path against the
    // folder of the file at filePath.
    static CShowParam read(std::string_view fileBytes, std::string_view filePath);
};

enum class CShowRecordKind {
    Ignored,   // CRC: read past, never checked
    Integer,   // a signed decimal by the atoi rule
    SizeRatio, // an integer kept unsigned, then held to 50..100
    Text,      // the value as it stands
    Password,  // OPT2: the image password, encoded
    ColorRed,  // BGCOLOR_R, _G, _B: one channel each of bgColor
    ColorGreen,
    ColorBlue,
};

// One of the 36 records in the order the file holds them: its key and the member it fills.
struct CShowRecord {
    std::string_view key;
    CShowRecordKind kind;
    std::int32_t CShowParam::*integer = nullptr;
    std::string CShowParam::*text = nullptr;
};

// The records in file order; CShowParam::read walks this table.
std::span<const CShowRecord> cShowRecords();

// The C library's atoi rule: blanks, an optional sign, decimal digits up to the first other
// character; 0 when there are none. Values beyond 32 bits saturate instead of misbehaving.
std::int32_t atoiRule(std::string_view text);

// Completion of the image source path: unchanged when its second character is ":", otherwise
// one leading "." and then one leading separator are removed and the rest is joined to the
// folder of the imported file (lower-cased for Windows-style paths, as the earlier editor did;
// kept as it is for POSIX paths, where case matters, and then looked up without regard to
// case like every relative path read from a file). A POSIX absolute path stays as it is.
std::string completeImageSourcePath(std::string_view value, std::string_view importedFilePath);

} // namespace quillet
