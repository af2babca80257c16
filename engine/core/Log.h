// Diagnostic log: levels, pluggable sinks, and a ring of recent lines for state dumps.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view line) = 0;
};

// Keeps every line in memory; tests read it back.
class CaptureSink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    void write(LogLevel level, std::string_view line) override { entries.push_back({level, std::string(line)}); }
    bool contains(std::string_view text) const;
    size_t count(LogLevel level) const;
    std::vector<std::string> texts() const;
    std::vector<Entry> entries;
};

class Log {
public:
    static void debug(std::string_view text) { write(LogLevel::Debug, text); }
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warn(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    static void addSink(LogSink* sink);
    static void removeSink(LogSink* sink);
    // Lines written to stderr at or above this level (the other sinks get everything).
    static void setStderrLevel(LogLevel level);
    static void setStderrEnabled(bool enabled);
    // Opens a file sink; returns false when the file cannot be opened.
    static bool openFile(const std::string& path);
    static void closeFile();

    // The most recent lines, "LEVEL text", oldest first; the dump takes these.
    static const std::deque<std::string>& recent();
    static void clearRecent();
    static constexpr size_t kRecentLines = 200;
};

// Installs a capture sink for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture() { Log::addSink(&sink); }
    ~ScopedLogCapture() { Log::removeSink(&sink); }
    CaptureSink sink;
};

}  // namespace eng
