#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>

#include "platform/thread_priority.h"

namespace platform {
namespace {

// Linux keeps a nice value per thread; ten steps up is what an unprivileged user with a
// real-time allowance may usually take, and nothing happens where it is not allowed.
constexpr int kRaise = 10;

}  // namespace

AudioThreadPriority::AudioThreadPriority() {
    const id_t thread = static_cast<id_t>(::gettid());
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, thread);
    if (current == -1 && errno != 0)
        return;
    const int wanted = current - kRaise < -20 ? -20 : current - kRaise;
    if (wanted >= current)
        return;
    if (::setpriority(PRIO_PROCESS, thread, wanted) != 0)
        return;
    previous_ = current;
    raised_ = true;
}

AudioThreadPriority::~AudioThreadPriority() {
    if (raised_)
        ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), previous_);
}

}  // namespace platform
