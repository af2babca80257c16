// One worker thread per file; a mutex guards the waiting contents and the outcome.
#include "engine/platform/AsyncFileWriter.h"

#include <utility>

#include "engine/platform/Storage.h"

namespace eng {

namespace {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
// Writes a file's contents on a worker thread, with only the newest data kept waiting. A write
// replaces the waiting contents and wakes the worker, which takes them, writes them through
// Storage with the mutex released and records the result for takeOutcome(). Where threads are
// unavailable no worker starts, and the write happens on the calling thread.
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

bool AsyncFileWriter::threadsAvailable() { return kThreads; }

AsyncFileWriter::AsyncFileWriter(std::string path) : path_(std::move(path)) {
#if !(defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
    worker_ = std::thread([this] { run(); });
#endif
}

AsyncFileWriter::~AsyncFileWriter() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that the worker cannot miss the wake-up between testing its
        // condition and going to sleep.
        stop_ = true;
    }
    wake_.notify_one();
    worker_.join();  // the worker writes what still waits before it ends
}

void AsyncFileWriter::write(std::string data) {
    if (!worker_.joinable()) {
        writeNow(data, 1);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        waiting_ = std::move(data);  // an older record still waiting is dropped: it is stale
        // Dropped records still count: three writes before the worker takes the data make one file
        // write, which adds 3 to written if it succeeds.
        ++waitingAsks_;
    }
    wake_.notify_one();
}

void AsyncFileWriter::flush() {
    if (!worker_.joinable()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return !waiting_ && !inFlight_; });
}

bool AsyncFileWriter::busy() {
    std::lock_guard<std::mutex> lock(mutex_);
    return waiting_.has_value() || inFlight_;
}

AsyncFileWriter::Outcome AsyncFileWriter::takeOutcome() {
    std::lock_guard<std::mutex> lock(mutex_);
    Outcome out = std::move(outcome_);
    outcome_ = Outcome{};
    outcomeReady_.store(false, std::memory_order_release);
    return out;
}

// Call without holding mutex_, which is locked here once the file write is over.
void AsyncFileWriter::writeNow(const std::string& data, int asks) {
    std::string error;
    bool ok = Storage::writeFileAtomic(path_, data, &error);
    std::lock_guard<std::mutex> lock(mutex_);
    if (ok)
        outcome_.written += asks;
    else
        outcome_.errors.push_back(std::move(error));
    outcomeReady_.store(true, std::memory_order_release);
}

void AsyncFileWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stop_; });
        if (!waiting_) break;  // stopping, and nothing left to write
        std::string data = std::move(*waiting_);
        int asks = waitingAsks_;
        waiting_.reset();
        waitingAsks_ = 0;
        // Set under the same lock that emptied waiting_, so flush() and busy() never see the
        // writer as idle between taking the data and writing it.
        inFlight_ = true;
        lock.unlock();
        writeNow(data, asks);
        lock.lock();
        // Cleared only after writeNow() has recorded the result, so a caller returning from
        // flush() finds it in the outcome.
        inFlight_ = false;
        if (!waiting_) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace eng
