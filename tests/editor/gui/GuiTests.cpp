// The main of quillet_gui_tests: every registered test class in name order, or the one named.
#include "tests/editor/gui/GuiTests.h"
#include "platform/system/GlibLeakSuppression.h"

#include <QApplication>
#include <QtTest>

#include <map>
#include <string>
#include <vector>

namespace quillet::gui_tests {

namespace {
// The std::map keeps classes sorted, so main runs them in name order. The static inside the
// function exists before any registration made from another file's initializer.
std::map<std::string, TestFactory>& registry() {
    static std::map<std::string, TestFactory> classes;
    return classes;
}
} // namespace

// Returns false for a second class of the same name, which keeps the first.
bool registerTestClass(const char* name, TestFactory make) {
    return registry().emplace(name, std::move(make)).second;
}

} // namespace quillet::gui_tests

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    auto& classes = quillet::gui_tests::registry();
    std::vector<char*> arguments(argv, argv + argc);
    std::string only;
    // A first argument naming a class is removed, so that Qt Test does not read it as a test
    // function.
    if (arguments.size() > 1 && classes.count(arguments[1])) {
        only = arguments[1];
        arguments.erase(arguments.begin() + 1);
    }
    int failures = 0;
    for (const auto& [name, make] : classes) {
        if (!only.empty() && name != only) continue;
        const std::unique_ptr<QObject> test = make();
        failures += QTest::qExec(test.get(), static_cast<int>(arguments.size()), arguments.data());
    }
    return failures == 0 ? 0 : 1;
}
