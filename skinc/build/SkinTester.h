// "Test...": the player is copied into the project folder when it is not there yet and started
// there in its test mode.
#pragma once

#include "skinc/build/CSkinBuilder.h"
#include "skinc/build/PlayerStarter.h"
#include "skinc/project/CSkinProject.h"

#include "platform/ui/Prompter.h"

namespace tessel {

// The lowest VERSION value that may be copied is one above this.
inline constexpr int kLastTooOldPlayerVersion = 209;

bool testSkin(const CSkinProject& project, platform::Prompter& prompter, PlayerStarter& starter);

// "Save + Compile + Test": a build without the success message, then the test when it succeeded.
bool compileAndTest(CSkinBuilder& builder, const CSkinProject& project,
                    platform::Prompter& prompter, PlayerStarter& starter);

} // namespace tessel
