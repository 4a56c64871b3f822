/*
 * Runs every Qt Test class registered through registerGuiTest in one program under one
 * QApplication, in the order they registered. Registrations come from static initializers in other
 * files, so the list lives in a function-local static that exists from its first use. main builds
 * one object of each class, hands each a filtered copy of the command line and adds up their
 * failures.
 */
#include "tests/editor/gui/GuiTestMain.h"

#include <QApplication>
#include <QMetaMethod>
#include <QtTest>

#include <memory>
#include <vector>

namespace quillet::testing {
namespace {

std::vector<GuiTestFactory>& factories() {
    static std::vector<GuiTestFactory> all;
    return all;
}

// Looks only at methods the class declares itself, from methodOffset on, so QObject's own slots
// never count as test functions.
bool hasTestFunction(const QObject& test, const QByteArray& name) {
    const QMetaObject* meta = test.metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).name() == name) return true;
    return false;
}

} // namespace

int registerGuiTest(GuiTestFactory factory) {
    factories().push_back(factory);
    // The returned count gives the registering macro's constant its value.
    return static_cast<int>(factories().size());
}

} // namespace quillet::testing

// Test functions named on the command line ("name" or "name:data") go to the class that has
// them; a class none of them belongs to is skipped. Options pass through to every class.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::unique_ptr<QObject>> tests;
    for (quillet::testing::GuiTestFactory factory : quillet::testing::factories())
        tests.emplace_back(factory());
    auto isFunction = [&](const QByteArray& argument) {
        const QByteArray name = argument.split(':').front();
        for (const auto& test : tests)
            if (quillet::testing::hasTestFunction(*test, name)) return true;
        return false;
    };
    int failed = 0;
    for (const auto& test : tests) {
        std::vector<char*> arguments{argv[0]};
        bool named = false, mine = false;
        for (int i = 1; i < argc; ++i) {
            const QByteArray argument(argv[i]);
            // A name such as "test:data" counts by the part before the colon. A non-option that
            // names no function of any class, such as an option's value, passes to every class.
            if (!argument.startsWith('-') && isFunction(argument)) {
                named = true;
                if (!quillet::testing::hasTestFunction(*test, argument.split(':').front()))
                    continue;
                mine = true;
            }
            arguments.push_back(argv[i]);
        }
        // Skipped when functions were named on the command line but none of them belongs to this
        // class.
        if (named && !mine) continue;
        failed += QTest::qExec(test.get(), static_cast<int>(arguments.size()), arguments.data());
    }
    return failed == 0 ? 0 : 1;
}
