#include "render/parallel.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>
#ifdef __linux__
#include <sched.h>
#endif
#include <pthread.h>
#include <unistd.h>

namespace quelm::render {

namespace parallel {

namespace {

// Frames drawn at once by callers that share the cores (sharedCores), and whether this thread is
// one of them.
std::atomic<int> sharingFrames{0};
thread_local bool sharing = false;

// Set while this thread runs a piece of work of the pool's: work it asks for inside stays its own.
thread_local bool working = false;

int affinityCores()
{
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // A WebAssembly build without threads cannot start one: every piece of work is the caller's.
    return 1;
#endif
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
#endif
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

} // namespace

int usableCores()
{
    const int cores = affinityCores();
    if (!sharing) return cores;
    return std::max(cores / std::max(sharingFrames.load(std::memory_order_relaxed), 1), 1);
}

SharedCores::SharedCores() : outer_(sharing)
{
    if (outer_) return;
    sharing = true;
    sharingFrames.fetch_add(1, std::memory_order_relaxed);
}

SharedCores::~SharedCores()
{
    if (outer_) return;
    sharingFrames.fetch_sub(1, std::memory_order_relaxed);
    sharing = false;
}

namespace {

// More helpers than this are never started, however many callers ask for.
constexpr int mostHelpers = 256;

// One caller's piece of work: its helpers join it at most `wanted` times in all, and the caller
// waits until every helper that joined has finished.
struct Job {
    void (*helper)(void *);
    void *context;
    int wanted;     // helpers that may still join
    int inside = 0; // helpers working on it
    std::exception_ptr error;
};

// The helpers sleep on `wake` between pieces of work. Several callers' pieces may be under way at
// once (frames drawn on several threads), each with the helpers it asked for as far as there are
// any free: a helper takes the oldest piece that still wants one.
class Pool {
  public:
    ~Pool()
    {
        {
            const std::lock_guard lock(m_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread &t : threads_) t.join();
    }

    void run(int helpers, void (*helper)(void *), void (*caller)(void *), void *context)
    {
        Job job{helper, context, 0, 0, nullptr};
        bool wakeAll = false;
        {
            const std::lock_guard lock(m_);
            const std::size_t want = static_cast<std::size_t>(std::min(helpers, mostHelpers));
            // Enough threads for this piece beside the helpers the other pieces hold or want.
            const std::size_t needed = std::min<std::size_t>(taken_ + want, mostHelpers);
            try {
                while (threads_.size() < needed) threads_.emplace_back([this] { loop(); });
            } catch (const std::system_error &) {
                // Fewer threads than asked for, perhaps none: the ones there share out the work.
            }
            job.wanted = static_cast<int>(std::min(want, threads_.size()));
            taken_ += static_cast<std::size_t>(job.wanted);
            jobs_.push_back(&job);
            // One wake for all is one system call; a wake each, one for every helper wanted.
            wakeAll = job.wanted >= idle_;
        }
        if (wakeAll)
            wake_.notify_all();
        else
            for (int k = 0; k < job.wanted; ++k) wake_.notify_one();

        std::exception_ptr mine;
        working = true;
        try {
            caller(context);
        } catch (...) {
            mine = std::current_exception();
        }
        working = false;
        std::exception_ptr theirs;
        {
            std::unique_lock lock(m_);
            // A helper that wakes only now stays out.
            taken_ -= static_cast<std::size_t>(job.wanted);
            job.wanted = 0;
            std::erase(jobs_, &job);
            left_.wait(lock, [&] { return job.inside == 0; });
            theirs = std::exchange(job.error, nullptr);
        }
        if (mine) std::rethrow_exception(mine);
        if (theirs) std::rethrow_exception(theirs);
    }

  private:
    Job *wanting()
    {
        for (Job *job : jobs_)
            if (job->wanted > 0) return job;
        return nullptr;
    }

    void loop()
    {
        working = true;
        std::unique_lock lock(m_);
        for (;;) {
            Job *job = nullptr;
            ++idle_;
            wake_.wait(lock, [&] { return stopping_ || (job = wanting()) != nullptr; });
            --idle_;
            if (stopping_) return;
            --job->wanted;
            --taken_;
            ++job->inside;
            lock.unlock();
            try {
                job->helper(job->context);
            } catch (...) {
                lock.lock();
                if (!job->error) job->error = std::current_exception();
                lock.unlock();
            }
            lock.lock();
            if (--job->inside == 0) left_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, left_;
    std::vector<std::thread> threads_;
    std::vector<Job *> jobs_; // the pieces under way, oldest first
    std::size_t taken_ = 0;   // helpers the pieces under way still want
    int idle_ = 0;            // helpers waiting for a piece
    bool stopping_ = false;
};

// The pool of this process. A child of fork() has none of its parent's threads, and perhaps a copy
// of the pool's mutex as another thread held it: it forgets that pool (its memory is left alone)
// and starts its own at its first piece of work.
std::atomic<Pool *> current{nullptr};
std::mutex creating;
pid_t owner = 0;

void forgetAfterFork()
{
    current.store(nullptr, std::memory_order_relaxed);
    new (&creating) std::mutex;
    owner = 0;
}

Pool &pool()
{
    if (Pool *p = current.load(std::memory_order_acquire)) return *p;
    const std::lock_guard lock(creating);
    if (Pool *p = current.load(std::memory_order_relaxed)) return *p;
    static const bool watchingForks = pthread_atfork(nullptr, nullptr, forgetAfterFork) == 0;
    (void)watchingForks;
    owner = getpid();
    Pool *p = new Pool;
    current.store(p, std::memory_order_release);
    return *p;
}

// The process's own pool ends with it; a pool copied from a parent is not this process's to end.
struct EndAtExit {
    ~EndAtExit()
    {
        Pool *p = current.exchange(nullptr);
        if (p && owner == getpid()) delete p;
    }
} endAtExit;

} // namespace

namespace detail {

void run(int helpers, void (*helper)(void *), void (*caller)(void *), void *context)
{
    if (helpers <= 0 || working) return caller(context);
    pool().run(helpers, helper, caller, context);
}

struct Waiter::Sleep {
    std::mutex m;
    std::condition_variable cv;
};

Waiter::Waiter() : sleep_(std::make_unique<Sleep>()) {}
Waiter::~Waiter() = default;

void Waiter::sleepUntil(long long block, bool (*done)(void *), void *context)
{
    // A block about to finish is cheaper to watch for than to sleep through.
    for (int spin = 0; spin < 2000; ++spin) {
        if (done(context)) return;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    std::unique_lock lock(sleep_->m);
    awaited_.store(block, std::memory_order_seq_cst);
    while (!done(context)) sleep_->cv.wait(lock);
    awaited_.store(-1, std::memory_order_relaxed);
}

void Waiter::wake()
{
    {
        const std::lock_guard lock(sleep_->m);
    }
    sleep_->cv.notify_all();
}

} // namespace detail

} // namespace parallel

} // namespace quelm::render
