// A probe for the layer order: code at the model's level that calls into the application layer.
// Its layer link check must fail with an undefined reference; the test expects exactly that.
#include "editor/app/CQuilletApp.h"

#include <string>

namespace quillet {

std::string layerProbeProgramPath() {
    return CQuilletApp::runningProgramPath();
}

} // namespace quillet
