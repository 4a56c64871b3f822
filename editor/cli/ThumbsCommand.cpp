// quillet-cli thumbs DIR [--size 0..4] [--jobs N] [--no-cache] [--out DIR]: the grid's
// production run over a folder, timed; with --out every thumbnail is written as a PNG file to
// look at. --jobs limits the threads that decode (default: every core); the desktops' shared
// thumbnail cache is used and filled unless --no-cache.
#include "editor/cli/Commands.h"
#include "editor/res/Strings.h"

#include "editor/views/CThumbList.h"
#include "editor/views/ThumbLayout.h"
#include "editor/views/ThumbProduction.h"
#include "platform/imaging/PngWriter.h"
#include "platform/text/Paths.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <variant>

namespace quillet::cli {
namespace {

// Prints an optional reason, then the usage text, and returns exit code 2 for the caller to
// return.
int usageError(std::string_view message) {
    if (!message.empty()) std::cerr << "quillet-cli thumbs: " << message << '\n';
    std::cerr << text(kCliUsageThumbs) << '\n';
    return 2;
}

} // namespace

int thumbsCommand(CliArgs& args) {
    const std::optional<std::string> sizeOption = args.takeOption("--size");
    const std::optional<std::string> outOption = args.takeOption("--out");
    const std::optional<std::string> jobsOption = args.takeOption("--jobs");
    const bool noCache = args.takeFlag("--no-cache");
    const auto folders = args.positionals();
    if (folders.size() != 1 || !args.unknownOptions().empty()) return usageError("");
    int sizeIndex = 0;
    if (sizeOption) {
        // The size must be a single digit from 0 to 4: "3" gives index 3, while "03" and "5" are
        // refused.
        if (sizeOption->size() != 1 || (*sizeOption)[0] < '0' || (*sizeOption)[0] > '4')
            return usageError(text(kCliSizeRange));
        sizeIndex = (*sizeOption)[0] - '0';
    }
    // jobs stays 0 when --jobs is absent and is passed on as is. A given value must be a whole
    // number of at least 1.
    int jobs = 0;
    if (jobsOption) {
        const auto [end, error] =
            std::from_chars(jobsOption->data(), jobsOption->data() + jobsOption->size(), jobs);
        if (error != std::errc{} || end != jobsOption->data() + jobsOption->size() || jobs < 1)
            return usageError(text(kCliJobsRange));
    }
    std::error_code ec;
    // The error_code overloads make a bad path end in the "no such folder" message rather than an
    // exception.
    const std::string folder =
        std::filesystem::absolute(folders[0], ec).lexically_normal().string();
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        std::cerr << "quillet-cli thumbs: " << textWith(kCliNoSuchFolder, folders[0]) << '\n';
        return 1;
    }

    CThumbList list;
    list.setCellSize(thumbCellSizeForIndex(sizeIndex));
    // The run reports from its thread; like the GUI, keep the reports and apply them here.
    using Message = std::variant<ThumbListChange, ThumbResult, ThumbRunEnd>;
    std::mutex mutex;
    std::vector<Message> messages;
    auto post = [&](Message message) {
        std::lock_guard lock(mutex);
        messages.push_back(std::move(message));
    };
    ThumbCallbacks callbacks{[&](ThumbListChange change) { post(std::move(change)); },
                             [&](ThumbResult result) { post(std::move(result)); }, nullptr,
                             [&](ThumbRunEnd end) { post(end); }};

    // The timing covers start through wait, but not applying the messages or writing PNG files.
    const auto started = std::chrono::steady_clock::now();
    ThumbProduction production;
    ThumbJob job = ThumbJob::forList(list, folder, true, false, false);
    job.jobs = jobs;
    // Without --no-cache the run gets a shared read-only cache object; with it, no cache is set on
    // the load.
    if (!noCache)
        job.load.cache = std::make_shared<const platform::ThumbnailCache>(
            platform::ThumbnailCache::defaultRoot(), "quillet");
    production.start(std::move(job), std::move(callbacks));
    production.wait();
    const double totalMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();

    for (Message& message : messages) {
        if (auto* change = std::get_if<ThumbListChange>(&message))
            if (const platform::Result applied = list.apply(*change); !applied)
                std::cerr << "quillet-cli: " << applied.message() << '\n';
        if (auto* result = std::get_if<ThumbResult>(&message)) list.apply(std::move(*result));
        if (auto* end = std::get_if<ThumbRunEnd>(&message)) list.apply(*end);
    }
    std::size_t loaded = 0;
    for (std::size_t i = 0; i < list.count(); ++i)
        loaded += list.item(i)->loaded() ? 1 : 0;
    // 200 ms over 50 images gives 4.00 ms each. An empty folder reports 0 instead of dividing by
    // zero.
    const double perImage = list.count() ? totalMs / static_cast<double>(list.count()) : 0.0;
    char total[32];
    char each[32];
    // snprintf never writes past the 32 bytes and cuts any longer text.
    std::snprintf(total, sizeof total, "%.1f", totalMs);
    std::snprintf(each, sizeof each, "%.2f", perImage);
    std::cout << textWith(kCliThumbsTimed,
                          {std::to_string(list.count()), std::to_string(loaded), total, each})
              << '\n';

    if (outOption) {
        // The create error is left in ec and not checked. Writing into a missing folder then fails
        // in writePng with its own message.
        std::filesystem::create_directories(*outOption, ec);
        for (std::size_t i = 0; i < list.count(); ++i) {
            const CThumbItem& item = *list.item(i);
            // Items that are not loaded or have no picture are skipped. The file name is the
            // image's name plus ".png", so "a.jpg" becomes "a.jpg.png".
            if (!item.loaded() || !item.content.picture) continue;
            const auto target =
                std::filesystem::path(*outOption) / (platform::fileNamePart(item.path) + ".png");
            std::string error;
            // The first failed write ends the command with 1; PNG files written before it remain.
            if (!platform::writePng(*item.content.picture, target, &error)) {
                std::cerr << "quillet-cli thumbs: " << error << '\n';
                return 1;
            }
        }
    }
    return 0;
}

} // namespace quillet::cli
