// The process-wide developer and ad settings.
#include "content/DevOptions.h"

namespace content {

DevOptions& devOptions() {
    static DevOptions options;
    return options;
}

}  // namespace content
