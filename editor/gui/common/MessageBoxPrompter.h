// Quillet's message boxes: the shared answerer with the program's name as the default caption.
#pragma once

#include "platform/qt/MessageBoxPrompter.h"

namespace quillet {

class MessageBoxPrompter : public platform::MessageBoxPrompter {
public:
    explicit MessageBoxPrompter(QWidget* parent, QString defaultCaption = QStringLiteral("Quillet"))
        : platform::MessageBoxPrompter(parent, std::move(defaultCaption)) {}
};

} // namespace quillet
