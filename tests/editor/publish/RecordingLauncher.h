// A launcher that only records what it was asked to start.
#pragma once

#include "platform/system/Launcher.h"

#include <string>
#include <vector>

namespace publish_test {

class RecordingLauncher : public platform::Launcher {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
    };
    bool startProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string&, std::string* error) override {
        starts.push_back({program, arguments});
        if (!startError.empty() && error) *error = startError;
        return startError.empty();
    }
    bool openDocument(const std::string& target, std::string*) override {
        opened.push_back(target);
        return true;
    }
    std::string startError; // when set, every start fails with it
    std::vector<Start> starts;
    std::vector<std::string> opened;
};

} // namespace publish_test
