// The refusal itself: one line on stderr, then abort (a debugger stops here).
#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace eng::detail {

void refuse(const char* what, const char* instead) {
    std::fprintf(stderr, "polyrun: refused: %s; %s\n", what, instead);
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng::detail
