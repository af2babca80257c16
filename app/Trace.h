// The trace: what the state dump holds, as one JSON line after every (or every N-th)
// frame, so that a time line of a run costs one run. Each line carries the log lines
// written since the line before instead of the dump's recent-log tail.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
class Engine;
}

namespace app {

class Trace : private eng::LogSink {
public:
    Trace() = default;
    ~Trace() override;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // False with one line in `error` when the file cannot be written.
    bool open(const std::string& path, uint64_t every, uint64_t maxBytes, uint64_t seed, std::string& error);
    // After each frame: writes a line when the frame count is a multiple of `every`, until
    // the next line would take the file past `maxBytes`; then the trace stops, with one
    // log line saying so.
    void afterFrame(const eng::Engine& engine);
    // False with one line in `error` when a write failed (the disk filled up).
    bool close(std::string& error);

private:
    void write(eng::LogLevel level, std::string_view line) override;

    std::ofstream out_;
    std::string path_;
    uint64_t every_ = 1;
    uint64_t maxBytes_ = 0;
    uint64_t written_ = 0;
    uint64_t seed_ = 0;
    bool open_ = false;
    bool full_ = false;  // reached maxBytes_: no more lines
    std::vector<std::string> pendingLog_;
};

}  // namespace app
