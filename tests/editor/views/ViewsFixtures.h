// Fixture paths shared by the views tests.
#pragma once

#include "tests/TestPaths.h"

#include <string>

namespace views_test {

inline std::string fixture(const std::string& name) {
    return std::string(QUILLET_TEST_DATA_DIR) + "/imaging/" + name;
}

} // namespace views_test
