#pragma once
// Scheduling of an audio worker thread: the multimedia class "Audio" on Windows, a raised
// priority where the system allows it elsewhere.

namespace platform {

// Raises the calling thread's scheduling for its lifetime and reverts it at destruction, on the
// same thread.
class AudioThreadPriority {
  public:
    AudioThreadPriority();
    ~AudioThreadPriority();
    AudioThreadPriority(const AudioThreadPriority&) = delete;
    AudioThreadPriority& operator=(const AudioThreadPriority&) = delete;

    // Whether the system granted the raise.
    bool raised() const { return raised_; }

  private:
    // Each backend keeps one of the two.
    [[maybe_unused]] void* task_ = nullptr;  // the scheduler's task handle (Windows)
    [[maybe_unused]] int previous_ = 0;      // the priority before the raise (elsewhere)
    bool raised_ = false;
};

}  // namespace platform
