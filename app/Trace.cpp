// The trace: one compact state line per traced frame.
#include "app/Trace.h"

#include "app/StateDump.h"
#include "engine/core/Engine.h"

namespace app {

// A run that ends without close(), as when start() fails after open(), would otherwise leave the
// log holding a dead sink.
Trace::~Trace() {
    if (open_) eng::Log::removeSink(this);
}

bool Trace::open(const std::string& path, uint64_t every, uint64_t maxBytes, uint64_t seed, std::string& error) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        error = "Cannot write the trace \"" + path + "\".";
        return false;
    }
    path_ = path;
    // afterFrame() takes the frame count modulo this, so 0 must not get through; it means every
    // frame.
    every_ = every == 0 ? 1 : every;
    maxBytes_ = maxBytes;
    seed_ = seed;
    open_ = true;
    eng::Log::addSink(this);
    return true;
}

// Lines wait here for the next traced frame: with `every` at 10, those logged after frame 10's
// line go out with frame 20's.
void Trace::write(eng::LogLevel level, std::string_view line) {
    std::string s = eng::logLevelName(level);
    s += ' ';
    s += line;
    pendingLog_.push_back(std::move(s));
}

void Trace::afterFrame(const eng::Engine& engine) {
    if (!open_ || full_ || engine.frameCount() % every_ != 0) return;
    nlohmann::ordered_json line = buildStateDump(engine, seed_, false);
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (std::string& l : pendingLog_) log.push_back(std::move(l));
    pendingLog_.clear();
    line["log"] = std::move(log);
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    text += '\n';
    // The newline counts, and an exact fit is still written: with 1000 bytes allowed and 900
    // written, 100 more pass and 101 stop the trace.
    if (written_ + text.size() > maxBytes_) {
        // Whole lines only, and nothing more gathered for lines that will not come.
        full_ = true;
        // Removed before the warning, which would otherwise come back through write() and stay
        // queued.
        eng::Log::removeSink(this);
        eng::Log::warn("The trace " + path_ + " stops at frame " + std::to_string(engine.frameCount()) +
                       ": one more line would take it past " + std::to_string(maxBytes_ >> 20) +
                       " MiB (--trace-max-mb).");
        return;
    }
    out_ << text;
    written_ += text.size();
}

bool Trace::close(std::string& error) {
    // finish() calls this with or without a trace; none is a success.
    if (!open_) return true;
    eng::Log::removeSink(this);
    open_ = false;
    // Pushes out buffered text so that a late write failure shows in the stream state read next.
    out_.flush();
    bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok) error = "Cannot write the trace \"" + path_ + "\".";
    return ok;
}

}  // namespace app
