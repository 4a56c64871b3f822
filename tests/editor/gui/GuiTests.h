// The window tests share one program: each test class registers itself here, and the program's
// main runs them one after the other under one QApplication. The first argument may name a
// class to run it alone (the rest goes to Qt Test: "quillet_gui_tests HelpViewerTest -v2").
#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace quillet::gui_tests {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
bool registerTestClass(const char* name, TestFactory make);

} // namespace quillet::gui_tests

#define QUILLET_GUI_TEST(Class)                                                                    \
    [[maybe_unused]] static const bool Class##Registered =                                         \
        ::quillet::gui_tests::registerTestClass(#Class, [] { return std::make_unique<Class>(); });
