// Temporary folders and small file helpers for tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A fresh folder below the system's temporary folder, removed with everything in it when the
// object goes. It also points XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_CACHE_HOME at folders
// inside it, so no test ever touches the real home, and gives them their earlier values back
// when it goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const {
        return path_ / std::string(name);
    }
    std::string str(std::string_view name = {}) const;

private:
    struct SavedVariable {
        const char* name;
        std::optional<std::string> value;
    };
    std::filesystem::path path_;
    std::vector<SavedVariable> saved_;
};

void writeFile(const std::filesystem::path& path, std::string_view bytes);
std::string readFile(const std::filesystem::path& path);

// Waits until the file exists: a program started on its own (a player, a launched document)
// writes it. Woken by the folder's notices (created, moved in), not by polling; false when
// the folder cannot be watched or the file has not come within the limit, a bound for a
// program that never writes it, far above any real wait.
bool waitForFile(const std::filesystem::path& path,
                 std::chrono::milliseconds limit = std::chrono::minutes(2));

} // namespace testing_support
