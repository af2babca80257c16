// Options of our own on a benchmark's command line, taken out before Google Benchmark
// reads the rest.
#pragma once

#include <cstring>
#include <string>

namespace bench_support {

// The value of the first `--name=value` argument (removed from argv), or "" if none.
inline std::string takeOption(int& argc, char** argv, const char* name) {
    const std::string prefix = std::string("--") + name + "=";
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
            std::string value = argv[i] + prefix.size();
            for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
            --argc;
            return value;
        }
    return "";
}

}  // namespace bench_support
