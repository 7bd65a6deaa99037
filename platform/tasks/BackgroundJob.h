// Counts work in flight off the main thread (task-pool jobs, texture loads, HTTP requests, the boot's worker),
// so a simulated frame can wait until every started job has finished and posted its result. A job holds a
// BackgroundJob token from the moment it is started until its result is on the main queue.
#pragma once

namespace platform {

class BackgroundJob {
  public:
    BackgroundJob();
    ~BackgroundJob();
    BackgroundJob(BackgroundJob &&other) noexcept;
    BackgroundJob &operator=(BackgroundJob &&other) noexcept;
    BackgroundJob(const BackgroundJob &) = delete;
    BackgroundJob &operator=(const BackgroundJob &) = delete;

    // Ends the job early (the destructor then does nothing).
    void release();

    static int inFlight();
    // Blocks until no job is in flight.
    static void waitIdle();

  private:
    bool held_ = true;
};

} // namespace platform
