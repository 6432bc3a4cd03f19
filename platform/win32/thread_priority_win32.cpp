/*
 * Puts the calling thread into the multimedia scheduler's Audio class and takes it out at
 * destruction; a refusal leaves task_ null, so nothing is reverted.
 */
#include <windows.h>
// windows.h first: avrt.h needs its types.
#include <avrt.h>

#include "platform/thread_priority.h"

namespace platform {

AudioThreadPriority::AudioThreadPriority() {
    DWORD taskIndex = 0;
    HANDLE task = AvSetMmThreadCharacteristicsW(L"Audio", &taskIndex);
    task_ = task;
    raised_ = task != nullptr;
}

AudioThreadPriority::~AudioThreadPriority() {
    if (task_ != nullptr)
        AvRevertMmThreadCharacteristics(task_);
}

}  // namespace platform
