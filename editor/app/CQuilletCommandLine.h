// The editor's command line: "-C PATH" creates a show from the images of the path's folder and
// ends, "-N PATH" creates and opens it, "-O PATH" or a plain path opens a show. A path may be
// joined to its switch or follow it as the next parameter. A leading "/" is a path here, so
// only "-" starts a switch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillet {

class CQuilletCommandLine {
public:
    enum class ShellCommand { FileNew, FileOpen, FileNothing };

    void parse(const std::vector<std::string>& args);
    // One parameter as the framework hands it over: without its leading "-" when it was a switch.
    void parseParam(std::string_view param, bool isSwitch);

    // "C", "N", "O", or another switch's text in lower case; empty when none was given.
    const std::string& option() const { return option_; }
    const std::string& optionPath() const { return optionPath_; }
    // The last parameter that was not a switch.
    const std::string& plainParameter() const { return plainParameter_; }
    ShellCommand shellCommand() const { return shellCommand_; }
    // The show to open for ShellCommand::FileOpen.
    const std::string& fileName() const { return fileName_; }
    // False after "-Embedding" or "-Automation": the tip of the day is not offered at start.
    bool showSplash() const { return showSplash_; }

private:
    std::string option_;
    std::string optionPath_;
    std::string plainParameter_;
    ShellCommand shellCommand_ = ShellCommand::FileNew;
    std::string fileName_;
    bool showSplash_ = true;
};

} // namespace quillet
