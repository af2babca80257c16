// AsyncFileWriter: durable whole-file writes of one file, off the caller's thread.
//
// The newest contents win: a write asked for while another is on its way replaces any
// that is still waiting, so at most one write is in flight and at most one waits. Every
// write goes through Storage::writeFileAtomic, so a crash at any moment leaves the old
// file or the new one. Where the platform has no threads, writes happen at once.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace eng {

class AsyncFileWriter {
public:
    // False in builds without threads (the web build without pthreads).
    static bool threadsAvailable();

    explicit AsyncFileWriter(std::string path);
    ~AsyncFileWriter();  // finishes the writes asked for
    AsyncFileWriter(const AsyncFileWriter&) = delete;
    AsyncFileWriter& operator=(const AsyncFileWriter&) = delete;

    const std::string& path() const { return path_; }

    // Hands the whole new contents over and returns at once (without threads: after
    // writing).
    void write(std::string data);
    // Waits until every write asked for so far is on disk or has failed.
    void flush();
    // True while a write waits or is in flight.
    bool busy();

    // What became of the writes since the last take. The caller logs the errors on its
    // own thread; hasOutcome is a single atomic load, cheap enough for every frame.
    struct Outcome {
        // Writes asked for whose contents, or newer ones that replaced them, reached the
        // disk: the same count however the writes happened to be merged, so equal runs
        // report equal numbers.
        int written = 0;
        std::vector<std::string> errors;
    };
    bool hasOutcome() const { return outcomeReady_.load(std::memory_order_acquire); }
    Outcome takeOutcome();

private:
    void run();
    void writeNow(const std::string& data, int asks);  // under no lock; records the outcome

    const std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;  // the worker waits for work or the end
    std::condition_variable idle_;  // flush waits for the worker to finish
    std::optional<std::string> waiting_;
    int waitingAsks_ = 0;  // writes asked for that the waiting contents stand for
    bool inFlight_ = false;
    bool stop_ = false;
    Outcome outcome_;
    std::atomic<bool> outcomeReady_{false};
    std::thread worker_;  // last: it starts once everything it uses exists
};

}  // namespace eng
