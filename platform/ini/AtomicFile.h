// Moved to platform/file/AtomicFile.h; kept so that existing includes keep building.
#pragma once

#include "platform/file/AtomicFile.h"
