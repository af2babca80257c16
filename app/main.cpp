// Entry point of polyrun: parse the options, then hand over to the runner.
#include <iostream>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // The art comes and goes in megabytes (a look's sky and land, painted when a level-up
    // needs them and let go behind the fade). Left to itself the allocator raises its mmap
    // threshold past such a block once one is freed, and the next ones come from the heaps,
    // where a freed picture stays counted in the process; a fixed threshold keeps every large
    // block in its own mapping, given back to the system when it goes.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    app::Options options;
    std::string error;
    switch (app::parseOptions(argc, argv, options, error)) {
        case app::ParseResult::Help:
            std::cout << app::helpText();
            return 0;
        case app::ParseResult::Error:
            std::cerr << "polyrun: " << error << '\n';
            return 2;
        case app::ParseResult::Run:
            break;
    }
    return app::run(options);
}
