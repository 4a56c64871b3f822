// Records the progress reports of a long run and asks the run to stop once a given number of
// files are done, from inside the callback, as a Cancel button on another thread would.
#pragma once

#include "platform/ui/Progress.h"

#include <cstddef>
#include <limits>
#include <stop_token>
#include <string>
#include <vector>

namespace testing_support {

class ProgressRecorder {
public:
    struct Step {
        std::size_t done;
        std::size_t total;
        std::string current;
        bool operator==(const Step&) const = default;
    };

    explicit ProgressRecorder(std::size_t stopWhenDone = std::numeric_limits<std::size_t>::max())
        : stopWhenDone_(stopWhenDone) {}

    platform::WorkControl control() {
        return {source_.get_token(), [this](const platform::Progress& progress) {
                    steps.push_back({progress.done, progress.total, std::string(progress.current)});
                    if (progress.done >= stopWhenDone_) source_.request_stop();
                }};
    }

    std::vector<std::size_t> dones() const {
        std::vector<std::size_t> out;
        for (const Step& step : steps)
            out.push_back(step.done);
        return out;
    }

    std::vector<Step> steps;

private:
    std::stop_source source_;
    std::size_t stopWhenDone_;
};

} // namespace testing_support
