/*
 * Runs jobs one after another on a thread of its own and keeps at most one waiting, so a newer job
 * replaces one that has not started. Loop takes the job out under mutex_, runs it unlocked and
 * posts the outcome to context_, so that done_ is called in the thread that created the runner.
 */
#include "app/LatestJobRunner.h"

#include <QCoreApplication>

#include "app/AppError.h"

TLatestJobRunner::TLatestJobRunner(Done done)
    : done_(std::move(done)), context_(std::make_unique<QObject>()) {
    // Started only once done_ and context_ are set, since Loop uses both.
    thread_ = std::thread([this] { Loop(); });
}

TLatestJobRunner::~TLatestJobRunner() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // Loop returns only when nothing waits, so this also waits for a job still in line.
    thread_.join();
}

void TLatestJobRunner::Run(quint64 ticket, Job job) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The ticket of a replaced job does not reach done_.
        waiting_ = Waiting{ticket, std::move(job)};
    }
    wake_.notify_all();
}

bool TLatestJobRunner::Idle() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return !waiting_ && !running_;
}

void TLatestJobRunner::Flush() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !waiting_ && !running_; });
    }
    // Delivers the posted outcomes now; Qt requires this call in the thread context_ belongs to.
    QCoreApplication::sendPostedEvents(context_.get(), QEvent::MetaCall);
}

void TLatestJobRunner::Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return waiting_ || stop_; });
        if (!waiting_) {
            return;  // stopped, and nothing is left to run
        }
        Waiting next = std::move(*waiting_);
        waiting_.reset();
        running_ = true;
        lock.unlock();

        QString result;
        QString error;
        try {
            result = next.job();
        } catch (...) {
            error = CurrentExceptionText();
        }
        // The job's copy of the message goes now, not with the next job.
        next.job = nullptr;
        // With context_ as the receiver, calls still queued when it is destroyed are dropped.
        QMetaObject::invokeMethod(
            context_.get(),
            [this, ticket = next.ticket, result = std::move(result), error]() mutable {
                done_(ticket, std::move(result), error);
            },
            Qt::QueuedConnection);

        lock.lock();
        // Cleared after the post, so that Flush finds the outcome already queued when it wakes.
        running_ = false;
        if (!waiting_) {
            idle_.notify_all();
        }
    }
}
