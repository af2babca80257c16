// Diagnostic log sinks: stderr, an optional file and any number of captures.
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

namespace eng {

namespace {
// The one state behind the static Log functions. The sinks are plain pointers that nothing here
// deletes, so a sink must be removed before it dies, as ScopedLogCapture does in its destructor.
struct LogState {
    std::vector<LogSink*> sinks;
    std::deque<std::string> recent;
    LogLevel stderrLevel = LogLevel::Info;
    bool stderrEnabled = true;
    std::ofstream file;
};
// Built on the first call, so code that logs while other statics are still being constructed finds
// it ready.
LogState& state() {
    static LogState s;
    return s;
}
}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARN";
        case LogLevel::Error: return "ERROR";
    }
    return "?";
}

bool CaptureSink::contains(std::string_view text) const {
    return std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return e.text.find(text) != std::string::npos; });
}

size_t CaptureSink::count(LogLevel level) const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.level == level; }));
}

std::vector<std::string> CaptureSink::texts() const {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(e.text);
    return out;
}

void Log::write(LogLevel level, std::string_view text) {
    LogState& s = state();
    std::string line = std::string(logLevelName(level)) + " " + std::string(text);
    if (s.stderrEnabled && level >= s.stderrLevel) std::cerr << line << '\n';
    // Flushed line by line, so the last message is in the file even if the program terminates
    // right after it.
    if (s.file.is_open()) s.file << line << '\n' << std::flush;
    s.recent.push_back(line);
    while (s.recent.size() > kRecentLines) s.recent.pop_front();
    // Sinks get the level and the bare text, without the prefix. A sink must not add or remove
    // sinks from write(), as that would break this loop.
    for (LogSink* sink : s.sinks) sink->write(level, text);
}

void Log::addSink(LogSink* sink) { state().sinks.push_back(sink); }

void Log::removeSink(LogSink* sink) {
    auto& v = state().sinks;
    // Drops every entry for this sink, so one added twice is gone after a single call.
    v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Log::setStderrLevel(LogLevel level) { state().stderrLevel = level; }
void Log::setStderrEnabled(bool enabled) { state().stderrEnabled = enabled; }

bool Log::openFile(const std::string& path) {
    auto& f = state().file;
    // An ofstream that is already open refuses a second open().
    if (f.is_open()) f.close();
    f.open(path, std::ios::out | std::ios::trunc);
    return f.is_open();
}

void Log::closeFile() { state().file.close(); }

const std::deque<std::string>& Log::recent() { return state().recent; }
void Log::clearRecent() { state().recent.clear(); }

}  // namespace eng
