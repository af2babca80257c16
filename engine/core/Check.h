// Refusals of what is never legal. In developer builds (Debug and RelWithDebInfo, where
// the build defines POLYRUN_CHECKS) the process stops at once with a message that says
// what was done and what to do instead; release builds leave the test out.
#pragma once

namespace eng::detail {
[[noreturn]] void refuse(const char* what, const char* instead);
}  // namespace eng::detail

#if POLYRUN_CHECKS
#define POLYRUN_REFUSE_IF(cond, what, instead) \
    do {                                       \
        if (cond) ::eng::detail::refuse(what, instead); \
    } while (0)
#else
#define POLYRUN_REFUSE_IF(cond, what, instead) \
    do {                                       \
    } while (0)
#endif
