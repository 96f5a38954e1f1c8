#include "WorkAhead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Item i holds i's square and how often it was made; taken in order it must read the same
// whoever made it, with any number of helpers and windows.
TEST(WorkAhead, TakenInOrderWhoeverMadeThem)
{
    for (const int helpers : {0, 1, 3}) {
        for (const int window : {1, 4}) {
            std::vector<std::atomic<int>> made(40);
            WorkAhead<std::vector<int>> work(40, helpers, window, [&](int i, std::vector<int>& out) {
                ++made[std::size_t(i)];
                out.assign(std::size_t(1000 + i), i * i);
            });
            for (int i = 0; i < 40; ++i) {
                const std::vector<int>& v = work.take(i);
                ASSERT_EQ(v.size(), std::size_t(1000 + i)) << helpers << " " << window;
                EXPECT_EQ(v.back(), i * i);
            }
            for (int i = 0; i < 40; ++i)
                EXPECT_GE(made[std::size_t(i)].load(), 1);
        }
    }
}

// ready never waits: a helper held on an item leaves the taker to go on without it, and the
// item is handed over once the helper lets go; an item the taker passed is not made for nothing.
TEST(WorkAhead, ReadyNeverWaitsOnAHelper)
{
    std::atomic<bool> solto{false};
    std::atomic<int> feitos{0};
    {
        WorkAhead<int> work(6, 1, 2, [&](int i, int& out) {
            if (i == 0)
                while (!solto)
                    std::this_thread::sleep_for(1ms);
            ++feitos;
            out = i + 100;
        });
        for (int k = 0; k < 20; ++k)
            EXPECT_EQ(work.ready(0), nullptr);
        solto = true;
        const auto fim = std::chrono::steady_clock::now() + 10s;
        const int* item = nullptr;
        while (!(item = work.ready(0)) && std::chrono::steady_clock::now() < fim)
            std::this_thread::sleep_for(1ms);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(*item, 100);
        // Straight to the last: the ones between were passed before any helper began them, or
        // made by it.
        EXPECT_EQ(work.take(5), 105);
    }
    // Item 0, perhaps 1 within the window, and 5: none of 2 to 4.
    EXPECT_LE(feitos.load(), 3);
}

// What a helper's make raised is made again by the taker; what the taker's own raised reaches
// the caller. Ending with items still on a helper's hands waits for them.
TEST(WorkAhead, FailuresAndAnEarlyEnd)
{
    std::atomic<int> tentativas{0};
    {
        WorkAhead<int> work(3, 2, 3, [&](int i, int& out) {
            if (i == 1 && tentativas++ == 0)
                throw std::runtime_error("primeira vez");
            out = i;
        });
        const auto fim = std::chrono::steady_clock::now() + 10s;
        while (tentativas == 0 && std::chrono::steady_clock::now() < fim)
            std::this_thread::sleep_for(1ms);
        ASSERT_EQ(tentativas.load(), 1);
        EXPECT_EQ(work.take(1), 1);
    }
    WorkAhead<int> sozinho(2, 0, 1, [](int i, int& out) {
        if (i == 1)
            throw std::runtime_error("sempre");
        out = i;
    });
    EXPECT_EQ(sozinho.take(0), 0);
    EXPECT_THROW(sozinho.take(1), std::runtime_error);

    std::atomic<bool> parar{false};
    WorkAhead<int> longo(100, 3, 3, [&](int, int& out) {
        while (!parar)
            std::this_thread::sleep_for(1ms);
        out = 1;
    });
    parar = true;
}

} // namespace
