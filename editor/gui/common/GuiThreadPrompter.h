// The GUI-thread bridge lives in the Qt side of the platform layer, shared with Tessel.
#pragma once

#include "platform/qt/GuiThreadPrompter.h"

namespace quillet {
using GuiThreadPrompter = platform::GuiThreadPrompter;
}
