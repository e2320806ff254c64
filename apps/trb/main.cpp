#include "windowedtrb.h"

#include "control/headless.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// trb --service: the windowless trb-service beside this trb takes this
// process's place, with the arguments that follow. Returns only when it cannot.
int runService(int argc, char *argv[])
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length > 0) {
        path.resize(std::size_t(length));
        path.replace(path.rfind('/') + 1, std::string::npos, "trb-service");
        std::vector<char *> arguments{path.data()};
        arguments.insert(arguments.end(), argv + 2, argv + argc);
        arguments.push_back(nullptr);
        ::execv(path.c_str(), arguments.data());
    }
    std::fprintf(stderr, "trb: cannot start %s: %s\n", length > 0 ? path.c_str() : "trb-service",
                 std::strerror(errno));
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], "--service") == 0)
        return runService(argc, argv);
    // trb --send/--play/--help/--version: no window, no display, no hand-over to a running TRB.
    if (const std::optional<int> exitCode = runHeadless(argc, argv))
        return *exitCode;
    return runWithWindows(argc, argv);
}
