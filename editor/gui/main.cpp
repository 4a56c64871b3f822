// quillet: the show editor. Until the main window is in place it reports its version and the
// command line it understands.
#include "quillet/Version.h"

#include <QtGlobal>
#include <cstdio>
#include <cstring>

namespace {

void printVersion() {
    const auto& v = quillet::version::kFileVersion;
    std::printf("%s (file version %d.%d.%d.%d, Qt %s)\n", quillet::version::kPrivateBuild, v[0], v[1], v[2],
                v[3], qVersion());
}

void printHelp() {
    std::printf("Usage: quillet [SHOW.ini]\n"
                "       quillet -C SHOW.ini    create a show from the images of the show file's folder\n"
                "       quillet -N SHOW.ini    create a show and open it\n"
                "       quillet -O SHOW.ini    open a show\n"
                "       quillet --version | --help\n");
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        printVersion();
        return 0;
    }
    printVersion();
    printHelp();
    return 0;
}
