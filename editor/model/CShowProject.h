// The show: its file binding, its settings record and its list of entries.
#pragma once

#include "editor/model/CIniFile.h"
#include "editor/model/CShowList.h"
#include "editor/model/ShowSettings.h"

#include <ctime>
#include <string>

namespace platform {
class Prompter;
}

namespace quillet {

// What the grid's show list offers to synchronisation: each item's show entry and the file
// path of the thumbnail itself.
class ShowGridSource {
public:
    virtual ~ShowGridSource() = default;
    virtual std::size_t count() const = 0;
    virtual const CShowItem& entryAt(std::size_t index) const = 0;
    virtual std::string filePathAt(std::size_t index) const = 0;
};

class CShowProject {
public:
    CShowProject();

    // Settings record.
    void resetToNewShowValues();
    void copySettingsFrom(const CShowProject& other);
    ShowSettings& settings() { return settings_; }
    const ShowSettings& settings() const { return settings_; }
    DesignAndLayout designAndLayout() const { return decodeSkin(settings_.skin); }
    void setDesignAndLayout(int designChoice, int layout) { settings_.skin = encodeSkin(designChoice, layout); }

    // Binding.
    void bindAsNew(std::string versionText);
    void bindToFile(std::string path);
    // Recognises an existing show file of this format and binds to it. A show of the previous
    // major version is imported only after the prompter's Yes.
    bool openFile(const std::string& path, platform::Prompter& prompter);
    bool isBound() const { return ini_.isBound(); }
    bool hasName() const { return !showFilePath_.empty(); }

    // Reading and writing the whole show.
    bool load();
    // Writes the whole file. On failure the old file is untouched, the modified flag stays as
    // it was and lastError() says why.
    bool save(const std::string& versionText);
    bool save(const std::string& versionText, std::time_t now);
    const std::string& lastError() const { return lastError_; }

    void synchroniseFromGrid(const ShowGridSource& grid);
    bool hasScrambledImages() const;

    // State.
    bool isModified() const { return modified_; }
    void setModified(bool modified) { modified_ = modified; }
    bool isLoaded() const { return loaded_; }
    bool isImported() const { return imported_; }
    const std::string& versionText() const { return versionText_; }
    const std::string& showFilePath() const { return showFilePath_; }
    const std::string& showFolder() const { return showFolder_; }
    const std::string& showFolderKey() const { return showFolderKey_; }
    CShowList& showList() { return showList_; }
    const CShowList& showList() const { return showList_; }
    CIniFile& ini() { return ini_; }

private:
    void setFileNames(std::string path);
    void readSettings();
    void readShowList();
    void writeSettings(std::time_t now);
    void writeShowList();

    std::string versionText_;
    std::string showFilePath_;
    std::string showFolder_;
    std::string showFolderKey_;
    CIniFile ini_;
    bool modified_ = false;
    bool loaded_ = false;
    bool imported_ = false;
    CShowList showList_;
    ShowSettings settings_;
    std::string lastError_;
};

} // namespace quillet
