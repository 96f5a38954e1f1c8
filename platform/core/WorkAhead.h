#pragma once

// Items 0 .. count-1 worked out on a few other threads ahead of the one thread that takes them in
// order, a window of items at most ahead of it: a long run's formatting or rendering split in
// blocks. The taker never waits on an item no helper has begun: it works that one out itself, so
// a late or busy helper costs the run nothing but the helper's own work.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

template <class T> class WorkAhead {
public:
    // make(i, item) fills item i; it runs on the helpers and on the taker at once, so it reads only
    // what stays unchanged until this object is gone. `helpers` 0 starts no thread.
    WorkAhead(int count, int helpers, int window, std::function<void(int, T&)> make)
        : m_count(std::max(0, count)), m_window(std::max(1, window)), m_make(std::move(make)),
          m_items(std::make_unique<Item[]>(std::size_t(m_count)))
    {
        for (int h = 0; h < std::min(helpers, m_count); ++h) {
            try {
                m_threads.emplace_back([this] { help(); });
            } catch (const std::system_error&) {
                // No thread to be had: the taker does the rest.
                break;
            }
        }
    }

    ~WorkAhead()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_more.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }

    WorkAhead(const WorkAhead&) = delete;
    WorkAhead& operator=(const WorkAhead&) = delete;

    int count() const { return m_count; }

    // Item i when a helper has it ready, nullptr otherwise (not begun, still being worked out or
    // failed); never waits. Asking for an item lets go of the ones before it.
    const T* ready(int i)
    {
        advance(i);
        return m_items[std::size_t(i)].state.load(std::memory_order_acquire) == Done ? &m_items[std::size_t(i)].value
                                                                                     : nullptr;
    }

    // Item i, worked out here when no helper has begun it, waited for when one has. What make
    // raised on the taker's thread goes on to the caller.
    T& take(int i)
    {
        advance(i);
        Item& item = m_items[std::size_t(i)];
        int state = Free;
        if (item.state.compare_exchange_strong(state, Taken, std::memory_order_acq_rel)) {
            m_make(i, item.value);
            item.state.store(Done, std::memory_order_release);
            return item.value;
        }
        if (state == Busy) {
            std::unique_lock lock(m_mutex);
            m_done.wait(lock, [&] { return item.state.load(std::memory_order_acquire) != Busy; });
            state = item.state.load(std::memory_order_acquire);
        }
        if (state == Failed) {
            item.value = T();
            m_make(i, item.value);
            item.state.store(Done, std::memory_order_release);
        }
        return item.value;
    }

private:
    // Free: no one has it; Busy: a helper is on it; Taken: the taker is on it; Done; Failed: the
    // helper's make raised; Passed: the taker went past it before anyone began it.
    enum : int { Free, Busy, Taken, Done, Failed, Passed };
    struct Item {
        std::atomic<int> state{Free};
        T value{};
    };

    void advance(int i)
    {
        if (i <= m_at)
            return;
        for (int k = std::max(0, m_at); k < i; ++k) {
            Item& item = m_items[std::size_t(k)];
            int state = Free;
            if (item.state.compare_exchange_strong(state, Passed, std::memory_order_acq_rel))
                continue;
            // What the taker has seen through is let go; an item still on a helper's hands stays
            // until the end.
            if (state == Done || state == Failed)
                item.value = T();
        }
        int opened;
        {
            std::lock_guard lock(m_mutex);
            opened = i - std::max(0, m_at);
            m_at = i;
        }
        // One more item in the window wants one helper: waking them all (a long run moves on
        // item by item) cost the taker a wake-up of every thread, most going back to sleep.
        if (opened == 1)
            m_more.notify_one();
        else
            m_more.notify_all();
    }

    void help()
    {
        for (;;) {
            int i;
            {
                std::unique_lock lock(m_mutex);
                m_more.wait(lock, [&] { return m_stop || m_next >= m_count || m_next < m_at + m_window; });
                if (m_stop || m_next >= m_count)
                    return;
                i = std::max(m_next, m_at);
                m_next = i + 1;
            }
            Item& item = m_items[std::size_t(i)];
            int state = Free;
            if (!item.state.compare_exchange_strong(state, Busy, std::memory_order_acq_rel))
                continue;
            int result = Done;
            try {
                m_make(i, item.value);
            } catch (...) {
                result = Failed;
            }
            {
                std::lock_guard lock(m_mutex);
                item.state.store(result, std::memory_order_release);
            }
            m_done.notify_all();
        }
    }

    const int m_count;
    const int m_window;
    std::function<void(int, T&)> m_make;
    std::unique_ptr<Item[]> m_items;
    std::mutex m_mutex;
    std::condition_variable m_more; // the taker moved on, or the run ends
    std::condition_variable m_done; // a helper finished an item
    int m_at = 0;                   // the item the taker is on (under m_mutex for the helpers)
    int m_next = 0;                 // the next item a helper looks at
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};
