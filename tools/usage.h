#pragma once
// The command-line manners every tool shares: --help (or -h) prints how to use
// it and ends well; any other option ends with that text on stderr, rather
// than being taken for a file name or a number.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vostrel::tools {

// Returns only when no argument is an option; `usage` is printed as it is,
// after "usage: " and the program's name.
inline void answerOptions(int argc, char** argv, const char* usage) {
    const char* program = argc > 0 ? argv[0] : "tool";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: %s %s", program, usage);
            std::exit(0);
        }
        if (argv[i][0] == '-' && argv[i][1] != '\0') {
            std::fprintf(stderr, "%s: unknown option %s\nusage: %s %s", program, argv[i], program, usage);
            std::exit(2);
        }
    }
}

}  // namespace vostrel::tools
