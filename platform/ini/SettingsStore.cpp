/*
 * Keeps one key's settings in an INI file under the per-user config folder, storing binary values
 * as hex text. Each read loads and parses the file anew through a snapshot, and a read failure
 * only yields defaults. Each write goes through update: it creates the folder, takes an exclusive
 * flock on a hidden companion lock file, re-reads the current file, applies the change and saves
 * it. A transaction keeps the last change for each section and name, compared without regard to
 * case, and commit replays those changes through one update. lastError_ holds the reason for the
 * latest failed write.
 */
#include "platform/ini/SettingsStore.h"

#include "platform/system/UserFolders.h"
#include "platform/text/PlatformTexts.h"
#include "platform/text/Text.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kMakerFolder[] = "Maruvo";

// Holds an exclusive lock on a companion lock file for as long as it lives. The lock file is
// separate from the settings file because an atomic write replaces that file's inode.
class FileLock {
public:
    // O_CREAT makes the lock file on first use, and O_CLOEXEC keeps the descriptor out of child
    // processes. LOCK_EX blocks until every other holder has closed its descriptor. If flock
    // fails, the descriptor is closed and fd_ is set to -1, so held() reports false and the
    // destructor does not close it a second time.
    explicit FileLock(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_); // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    // -1 means no lock is held.
    int fd_;
};

// Each byte becomes two lowercase digits, high nibble first; for example 0xA5 gives "a5" and an
// empty vector gives "".
std::string toHex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0x0F];
    }
    return out;
}

// Accepts digits in either case and pairs them high then low, so "A5" and "a5" both give {0xA5}.
// Empty text gives an empty vector. Any character that is not a hex digit makes the whole result
// nullopt.
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text) {
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Rejecting odd lengths before the loop keeps text[i + 1] within range.
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 2);
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = digit(text[i]);
        const int lo = digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

} // namespace

SettingsStore::SettingsStore(std::string keyName) : keyName_(std::move(keyName)) {}

std::filesystem::path SettingsStore::storeFolder() {
    return configHome() / kMakerFolder;
}

// The exact name is tried first. If it is missing, the folder is scanned and the first entry equal
// without regard to case is used, in directory iteration order. For example, key "Tessel" finds an
// existing "tessel.ini". If the folder cannot be listed or nothing matches, the exact name is
// returned, and that is the name a first write creates.
std::filesystem::path SettingsStore::filePath() const {
    const std::filesystem::path folder = storeFolder();
    const std::string wanted = keyName_ + ".ini";
    std::error_code ec;
    if (!std::filesystem::exists(folder / wanted, ec)) {
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec))
            if (equalsNoCase(it->path().filename().string(), wanted)) return it->path();
    }
    return folder / wanted;
}

std::int32_t SettingsSnapshot::readInt(std::string_view section, std::string_view name,
                                       std::int32_t defaultValue) const {
    return document_.readInt(section, name, defaultValue);
}

std::string SettingsSnapshot::readString(std::string_view section, std::string_view name,
                                         std::string_view defaultValue) const {
    return document_.readString(section, name, defaultValue);
}

std::optional<std::vector<std::uint8_t>> SettingsSnapshot::readBinary(std::string_view section,
                                                                      std::string_view name) const {
    // An absent value and a value that is not valid hex both give nullopt; only hasValue tells the
    // two apart.
    const auto text = document_.find(section, name);
    if (!text) return std::nullopt;
    return fromHex(*text);
}

bool SettingsSnapshot::hasValue(std::string_view section, std::string_view name) const {
    return document_.find(section, name).has_value();
}

void SettingsTransaction::record(std::string_view section, std::string_view name,
                                 std::optional<std::string> value) {
    // Only the last change of a value counts; the earlier one goes, so that a dialog changing
    // a control back and forth still commits one value.
    std::erase_if(changes_, [&](const Change& change) {
        return equalsNoCase(change.section, section) && equalsNoCase(change.name, name);
    });
    // Appending after the erase puts the latest change last, and the stored spelling is the latest
    // call's. For example, writes of A/x=1, B/y=2 and then a/X=3 leave [B/y=2, a/X=3].
    changes_.push_back({std::string(section), std::string(name), std::move(value)});
}

void SettingsTransaction::writeInt(std::string_view section, std::string_view name,
                                   std::int32_t value) {
    record(section, name, std::to_string(value));
}

void SettingsTransaction::writeString(std::string_view section, std::string_view name,
                                      std::string_view value) {
    record(section, name, std::string(value));
}

void SettingsTransaction::writeBinary(std::string_view section, std::string_view name,
                                      const std::vector<std::uint8_t>& value) {
    record(section, name, toHex(value));
}

void SettingsTransaction::deleteValue(std::string_view section, std::string_view name) {
    record(section, name, std::nullopt);
}

// Integers were already turned into text by to_string, so every stored value goes through
// writeString. A change with no value deletes the key.
void SettingsTransaction::applyTo(IniDocument& document) const {
    for (const Change& change : changes_) {
        if (change.value)
            document.writeString(change.section, change.name, *change.value);
        else
            document.deleteKey(change.section, change.name);
    }
}

// A missing or unreadable file yields an empty document and its error is dropped, so the single
// reads fall back to their defaults.
IniDocument SettingsStore::load() const {
    auto doc = IniDocument::loadFile(filePath());
    return doc ? *std::move(doc) : IniDocument();
}

SettingsSnapshot SettingsStore::snapshot() const {
    return SettingsSnapshot(load());
}

bool SettingsStore::commit(const SettingsTransaction& transaction) {
    // An empty transaction returns true without creating the folder or taking the lock.
    if (transaction.empty()) return true;
    return update([&](IniDocument& doc) { transaction.applyTo(doc); });
}

std::int32_t SettingsStore::readInt(std::string_view section, std::string_view name,
                                    std::int32_t defaultValue) const {
    // Each single read loads and parses the whole file once.
    return snapshot().readInt(section, name, defaultValue);
}

std::string SettingsStore::readString(std::string_view section, std::string_view name,
                                      std::string_view defaultValue) const {
    return snapshot().readString(section, name, defaultValue);
}

std::optional<std::vector<std::uint8_t>> SettingsStore::readBinary(std::string_view section,
                                                                   std::string_view name) const {
    return snapshot().readBinary(section, name);
}

bool SettingsStore::hasValue(std::string_view section, std::string_view name) const {
    return snapshot().hasValue(section, name);
}

// The folder must exist before the lock file can be created in it. The lock is taken before the
// read, so no other update can run between this read and this save. The file name is resolved
// after the folder exists, so a case-variant file that is already present is found.
bool SettingsStore::update(const std::function<void(IniDocument&)>& change) {
    const std::filesystem::path folder = storeFolder();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        lastError_ = platformTextWith(PlatformText::CannotCreateFolder, folder.string()) + ": " +
                     ec.message();
        return false;
    }
    const std::filesystem::path path = filePath();
    // The lock name comes from the resolved file name: "Tessel.ini" gives ".Tessel.ini.lock".
    // Every process that resolves the same file therefore contends for the same lock.
    FileLock lock(folder / ("." + path.filename().string() + ".lock"));
    if (!lock.held()) {
        lastError_ = platformTextWith(PlatformText::CannotLockSettings, path.string());
        return false;
    }
    // Unlike load(), a failed read ends the update before change runs, so a file that could not be
    // read is not overwritten. lastError_ keeps whatever loadFile put there.
    auto doc = IniDocument::loadFile(path, &lastError_);
    if (!doc) return false;
    change(*doc);
    // The lock is still held during the save and is released only when it goes out of scope after
    // the return value is computed.
    return doc->saveFile(path, &lastError_);
}

bool SettingsStore::writeInt(std::string_view section, std::string_view name, std::int32_t value) {
    return update([&](IniDocument& doc) { doc.writeInt(section, name, value); });
}

bool SettingsStore::writeString(std::string_view section, std::string_view name,
                                std::string_view value) {
    return update([&](IniDocument& doc) { doc.writeString(section, name, value); });
}

bool SettingsStore::writeBinary(std::string_view section, std::string_view name,
                                const std::vector<std::uint8_t>& value) {
    // The same hex encoding as SettingsTransaction::writeBinary, so readBinary decodes values from
    // either path.
    return update([&](IniDocument& doc) { doc.writeString(section, name, toHex(value)); });
}

bool SettingsStore::deleteValue(std::string_view section, std::string_view name) {
    return update([&](IniDocument& doc) { doc.deleteKey(section, name); });
}

} // namespace platform
