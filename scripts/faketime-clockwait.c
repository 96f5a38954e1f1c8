// Preloaded after libfaketime by scripts/test-dates. libfaketime moves the clocks a program reads
// but not the deadlines of the waits glibc takes with a clock of their own: a deadline computed from
// the moved clock reaches pthread_cond_clockwait (std::condition_variable::wait_for on the steady
// clock) unmoved, so a 50 ms wait under a clock moved a month ahead lasts a month. Here the
// deadline is moved back by the clock's offset before glibc sees it.

#define _GNU_SOURCE
#include <dlfcn.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

// The offset of the moved clock from the real one; the real one is read by the system call itself,
// which libfaketime does not see.
static struct timespec realDeadline(clockid_t clock, const struct timespec* deadline)
{
    struct timespec moved, real;
    clock_gettime(clock, &moved);
    syscall(SYS_clock_gettime, clock, &real);
    long long ns = (long long)deadline->tv_nsec - moved.tv_nsec + real.tv_nsec;
    struct timespec out = {deadline->tv_sec - moved.tv_sec + real.tv_sec, 0};
    while (ns < 0) {
        ns += 1000000000LL;
        out.tv_sec--;
    }
    out.tv_sec += ns / 1000000000LL;
    out.tv_nsec = ns % 1000000000LL;
    return out;
}

int pthread_cond_clockwait(pthread_cond_t* cond, pthread_mutex_t* mutex, clockid_t clock,
                           const struct timespec* deadline)
{
    static int (*next)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*);
    if (!next)
        next = (int (*)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const struct timespec*))dlsym(
            RTLD_NEXT, "pthread_cond_clockwait");
    const struct timespec real = realDeadline(clock, deadline);
    return next(cond, mutex, clock, &real);
}
