// The subcommands of quillet-cli. Each takes the arguments after its name and returns the
// process exit code.
#pragma once

#include "editor/cli/CliArgs.h"

namespace quillet::cli {

int showCommand(CliArgs& args);
int importCommand(CliArgs& args);
int createShowCommand(CliArgs& args);
int scrambleCommand(CliArgs& args);
int descrambleCommand(CliArgs& args);
int thumbsCommand(CliArgs& args);
int aviInfoCommand(CliArgs& args);
int webshowCommand(CliArgs& args);
int cdCommand(CliArgs& args);
int presentCommand(CliArgs& args);
#ifdef QUILLET_HAVE_VIDEO_EXPORT
int exportVideoCommand(CliArgs& args);
#endif

} // namespace quillet::cli
