// Every Qt Test class of quillet_gui_tests registers here and runs in one program, one
// QApplication (a test file says QUILLET_GUI_TEST(Class) where a single program would say
// QTEST_MAIN(Class)).
#pragma once

#include <QObject>

namespace quillet::testing {

using GuiTestFactory = QObject* (*)();
int registerGuiTest(GuiTestFactory factory);

} // namespace quillet::testing

#define QUILLET_GUI_TEST(Class)                                                                    \
    namespace {                                                                                    \
    const int Class##Registered =                                                                  \
        quillet::testing::registerGuiTest([]() -> QObject* { return new Class; });                 \
    }
