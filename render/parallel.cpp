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

namespace parallel {

int usableCores()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
#endif
    return std::max(static_cast<int>(std::thread::hardware_concurrency()), 1);
}

namespace {

// More helpers than this are never started, however many a caller asks for.
constexpr int mostHelpers = 256;

// The helpers sleep on `wake` between pieces of work. A piece is a generation: each helper joins
// it at most once, as long as helpers are still wanted, and the caller waits on `left` until
// every helper that joined has finished.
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

    // False if the pool is running another caller's work, which then is the caller's alone.
    bool take() { return !busy_.exchange(true, std::memory_order_acquire); }

    void run(int helpers, void (*helper)(void *), void (*caller)(void *), void *context)
    {
        int wanted = 0;
        {
            const std::lock_guard lock(m_);
            const std::size_t want = static_cast<std::size_t>(std::min(helpers, mostHelpers));
            try {
                while (threads_.size() < want)
                    threads_.emplace_back([this, seen = generation_] { loop(seen); });
            } catch (const std::system_error &) {
                // Fewer threads than asked for, perhaps none: the ones there share out the work.
            }
            wanted = static_cast<int>(std::min(want, threads_.size()));
            job_ = helper;
            context_ = context;
            wanted_ = wanted;
            error_ = nullptr;
            ++generation_;
        }
        if (wanted == static_cast<int>(threads_.size()))
            wake_.notify_all();
        else
            for (int k = 0; k < wanted; ++k) wake_.notify_one();

        std::exception_ptr mine;
        try {
            caller(context);
        } catch (...) {
            mine = std::current_exception();
        }
        std::exception_ptr theirs;
        {
            std::unique_lock lock(m_);
            wanted_ = 0; // a helper that wakes only now stays out
            left_.wait(lock, [this] { return inside_ == 0; });
            job_ = nullptr;
            context_ = nullptr;
            theirs = std::exchange(error_, nullptr);
        }
        busy_.store(false, std::memory_order_release);
        if (mine) std::rethrow_exception(mine);
        if (theirs) std::rethrow_exception(theirs);
    }

  private:
    void loop(unsigned long long seen)
    {
        std::unique_lock lock(m_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (generation_ != seen && wanted_ > 0); });
            if (stopping_) return;
            seen = generation_;
            --wanted_;
            ++inside_;
            void (*job)(void *) = job_;
            void *context = context_;
            lock.unlock();
            try {
                job(context);
            } catch (...) {
                lock.lock();
                if (!error_) error_ = std::current_exception();
                lock.unlock();
            }
            lock.lock();
            if (--inside_ == 0) left_.notify_all();
        }
    }

    std::mutex m_;
    std::condition_variable wake_, left_;
    std::vector<std::thread> threads_;
    unsigned long long generation_ = 0;
    int wanted_ = 0; // helpers that may still join the current generation
    int inside_ = 0; // helpers working on it
    void (*job_)(void *) = nullptr;
    void *context_ = nullptr;
    std::exception_ptr error_;
    bool stopping_ = false;
    std::atomic<bool> busy_{false};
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
    if (helpers <= 0) return caller(context);
    Pool &p = pool();
    if (!p.take()) return caller(context);
    p.run(helpers, helper, caller, context);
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
