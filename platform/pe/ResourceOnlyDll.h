// A fresh 32-bit Windows DLL that holds only resources: a DOS stub, the headers, a code section
// with an entry point that returns TRUE (so that loading the library runs nothing else) and a
// resource section. The output depends only on the resources, so builds are reproducible.
#pragma once

#include "platform/pe/ResourceTree.h"

#include <string>

namespace platform::pe {

std::string buildResourceOnlyDll(const ResourceTree& resources);

} // namespace platform::pe
