#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QObject>
#include <QString>

// Runs jobs one after another on a thread of its own, for work on a long
// message that must not hold up the window. A job handed in while an earlier
// one still waits replaces it: only the newest waiting job runs, so a burst
// of keystrokes costs one run after the one under way.
class TLatestJobRunner {
public:
    // Runs on the runner's thread; returns its result, or throws.
    using Job = std::function<QString()>;
    // Receives, on the thread that made the runner, the ticket of each job
    // that ran with its result, or the text of what it threw (result empty).
    using Done = std::function<void(quint64 ticket, QString result, const QString& error)>;

    explicit TLatestJobRunner(Done done);
    // Runs what still waits, then stops; no result is delivered any more.
    ~TLatestJobRunner();
    TLatestJobRunner(const TLatestJobRunner&) = delete;
    TLatestJobRunner& operator=(const TLatestJobRunner&) = delete;

    void Run(quint64 ticket, Job job);
    // Nothing waits and nothing runs.
    bool Idle() const;
    // Waits until the runner is idle, then delivers the results at once.
    void Flush();

private:
    struct Waiting {
        quint64 ticket = 0;
        Job job;
    };
    void Loop();

    Done done_;
    std::unique_ptr<QObject> context_;  // where results are delivered
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<Waiting> waiting_;
    bool running_ = false;
    bool stop_ = false;
    std::thread thread_;
};
