/*
 * Stores the shared state and notifies its listeners. Each setter compares first, so an unchanged
 * value sends nothing. Otherwise it stores the value and then tells every listener, in the order
 * they registered.
 */
#include "editor/app/ProgramContext.h"

#include <algorithm>
#include <utility>

namespace quillet {

void ProgramContext::setShowMode(bool on) {
    if (showMode_ == on) return;
    showMode_ = on;
    tell(ContextChange::Mode);
}

void ProgramContext::setBusy(bool on) {
    if (busy_ == on) return;
    busy_ = on;
    tell(ContextChange::Busy);
}

void ProgramContext::setImageFolder(std::string folder) {
    if (imageFolder_ == folder) return;
    imageFolder_ = std::move(folder);
    tell(ContextChange::ImageFolder);
}

void ProgramContext::setSelectionCount(int count) {
    if (selectionCount_ == count) return;
    selectionCount_ = count;
    tell(ContextChange::Selection);
}

void ProgramContext::setExternalWindows(int count) {
    if (externalWindows_ == count) return;
    externalWindows_ = count;
    tell(ContextChange::ExternalWindows);
}

std::size_t ProgramContext::listen(Listener listener) {
    // Numbers start at 1 and grow by one per call, so an old number never matches a newer
    // listener. stopListening with an unknown number removes nothing.
    const std::size_t id = nextListener_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void ProgramContext::stopListening(std::size_t id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void ProgramContext::tell(ContextChange change) const {
    for (const auto& [id, listener] : listeners_)
        listener(change);
}

} // namespace quillet
