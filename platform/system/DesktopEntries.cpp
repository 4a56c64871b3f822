/*
 * Finds freedesktop desktop entry files in the user's and the system's data folders and reads
 * their [Desktop Entry] keys. installedApplications walks applicationFolders in order and keys
 * each .desktop file by its id; the first file for an id wins, so earlier folders hide later ones.
 * readDesktopEntry parses one file. desktopExecCommand splits an Exec value into arguments and
 * fills in the file field codes.
 */
#include "platform/system/DesktopEntries.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

namespace platform {
namespace fs = std::filesystem;
namespace {

// The escapes of a desktop entry's string values: \s \n \t \r \\.
std::string unescapeValue(std::string_view value) {
    // Example: a\sb becomes "a b", a\\b becomes a\b, and a backslash before any other character
    // yields that character; a lone backslash at the end is kept.
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        out += next == 's'   ? ' '
               : next == 'n' ? '\n'
               : next == 't' ? '\t'
               : next == 'r' ? '\r'
                             : next;
    }
    return out;
}

// The user folder comes first: XDG_DATA_HOME only if it is absolute, else $HOME/.local/share. Then
// each absolute XDG_DATA_DIRS entry follows, or /usr/local/share:/usr/share when that variable is
// unset or empty. For ":/opt/x:rel" only /opt/x/applications is added.
std::vector<fs::path> applicationFolders() {
    std::vector<fs::path> folders;
    const char* home = std::getenv("XDG_DATA_HOME");
    const char* user = std::getenv("HOME");
    if (home && *home == '/')
        folders.push_back(fs::path(home) / "applications");
    else if (user && *user)
        folders.push_back(fs::path(user) / ".local/share/applications");
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list = dirs && *dirs ? dirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        const auto colon = list.find(':');
        const std::string_view one = list.substr(0, colon);
        if (!one.empty() && one.front() == '/') folders.push_back(fs::path(one) / "applications");
        // With no colon left, substr(0, npos) has already taken the rest of the list.
        if (colon == std::string_view::npos) break;
        list.remove_prefix(colon + 1);
    }
    return folders;
}

} // namespace

// Only keys inside a [Desktop Entry] group count, and any other group header ends it. Keys must
// match exactly, so Name[de]= leaves the name alone. A repeated key overwrites the earlier value.
std::optional<DesktopApplication> readDesktopEntry(const std::string& path) {
    std::ifstream in(path);
    if (!in) return std::nullopt;
    DesktopApplication app;
    app.file = path;
    bool inEntry = false;
    bool application = false;
    bool hidden = false;
    std::string line;
    while (std::getline(in, line)) {
        // CRLF files: the trailing carriage return is removed before any test.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry) continue;
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(0, equals);
        // Spaces around '=' are trimmed (not tabs): "Name = Foo" gives key Name and value Foo.
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        std::string value = line.substr(equals + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (key == "Type")
            application = value == "Application";
        else if (key == "Name")
            app.name = unescapeValue(value);
        else if (key == "Exec")
            app.exec = unescapeValue(value);
        else if (key == "Hidden")
            hidden = value == "true";
        else if (key == "NoDisplay")
            app.listed = value != "true";
        else if (key == "MimeType")
            app.opensImages = value.find("image/") != std::string::npos;
    }
    // Fails when Type is missing or not Application, when Hidden=true, or when no Exec value is
    // set.
    if (!application || hidden || app.exec.empty()) return std::nullopt;
    return app;
}

std::vector<DesktopApplication> installedApplications() {
    std::map<std::string, DesktopApplication> byId;
    for (const fs::path& folder : applicationFolders()) {
        std::error_code ec;
        // A folder that is missing or unreadable sets ec, which ends only that folder's walk.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() != ".desktop") continue;
            // The desktop file id: the path below the folder with "-" for "/".
            std::string id = it->path().lexically_relative(folder).string();
            std::replace(id.begin(), id.end(), '/', '-');
            if (byId.contains(id)) continue;
            std::optional<DesktopApplication> app = readDesktopEntry(it->path().string());
            // An entry that is hidden here still hides the same id in a later folder.
            if (!app) app = DesktopApplication{};
            byId.emplace(id, std::move(*app));
        }
    }
    std::vector<DesktopApplication> apps;
    for (auto& [id, app] : byId)
        if (!app.exec.empty() && !app.name.empty() && app.listed) apps.push_back(std::move(app));
    std::sort(apps.begin(), apps.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    return apps;
}

std::vector<std::string> desktopExecCommand(std::string_view exec,
                                            const std::vector<std::string>& files) {
    // Split into arguments: blanks separate, double quotes group with \" \` \$ \\ inside.
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string word;
    bool inWord = false;
    bool inQuotes = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Inside quotes a backslash takes the next character literally. A quote can also open in
        // the middle of a word: a"b c"d gives the single quoted word "ab cd".
        if (inQuotes) {
            if (c == '"') {
                inQuotes = false;
            } else if (c == '\\' && i + 1 < exec.size()) {
                word += exec[++i];
            } else {
                word += c;
            }
        } else if (c == ' ' || c == '\t') {
            if (inWord) {
                words.push_back(word);
                quoted.push_back(wasQuoted);
            }
            word.clear();
            inWord = wasQuoted = false;
        } else if (c == '"') {
            inQuotes = inWord = wasQuoted = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) {
        words.push_back(word);
        quoted.push_back(wasQuoted);
    }
    std::vector<std::string> command;
    bool filesPlaced = false;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const std::string& text = words[w];
        // Only a bare, unquoted %F or %U expands to several arguments: "app %F" with files a and b
        // gives app a b.
        if (!quoted[w] && (text == "%F" || text == "%U")) {
            command.insert(command.end(), files.begin(), files.end());
            filesPlaced = true;
            continue;
        }
        std::string out;
        bool dropWord = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] != '%' || i + 1 == text.size()) {
                out += text[i];
                continue;
            }
            const char code = text[++i];
            if (code == '%') {
                out += '%';
            } else if (code == 'f' || code == 'u') {
                // With no files, %f removes its whole word, so --file=%f disappears; with files a
                // and b it becomes --file=a.
                if (files.empty())
                    dropWord = true;
                else
                    out += files.front();
                filesPlaced = true;
            } else if (code == 'F' || code == 'U') {
                // %F or %U inside a longer or quoted word takes only the first file.
                if (!files.empty()) out += files.front();
                filesPlaced = true;
            }
            // %i, %c, %k and the deprecated codes are left out.
        }
        // An unquoted word that was only an unknown code, such as %i, is dropped; --x=%i stays as
        // --x=, and a quoted "%i" stays as an empty argument.
        if (!dropWord && !(out.empty() && !quoted[w] && text.size() == 2 && text[0] == '%'))
            command.push_back(out);
    }
    // With no file code at all the files are appended: "viewer --new" with file a gives viewer
    // --new a. A %f dropped for want of files still counts as placed, so nothing is appended then.
    if (!filesPlaced) command.insert(command.end(), files.begin(), files.end());
    return command;
}

} // namespace platform
