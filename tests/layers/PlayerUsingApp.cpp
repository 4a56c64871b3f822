// A probe for the player's layers: player code that calls into the editor's application layer.
// Built like orvane_core (on the layers below both programs only), its link check must fail with
// an undefined reference; the test expects exactly that.
#include "editor/app/CQuilletApp.h"

#include <string>

namespace orvane {

std::string playerLayerProbeProgramPath() {
    return quillet::CQuilletApp::runningProgramPath();
}

} // namespace orvane
