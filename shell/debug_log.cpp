/*
 * Writes each diagnostic line to memory, to a file and to standard output, so that losing one
 * destination does not silence the others. DebugLog::open must come first, because write drops
 * lines until it has run, and close ends the logging again. The free functions below turn clock
 * and build times into text or timer ticks.
 */
#include "shell/debug_log.h"

#include <cstdio>

#include "gamedata/byte_strings.h"
#include "platform/file_system.h"

WideString logTimePrefix(const platform::LocalTime& time) {
    char text[32];
    std::snprintf(text, sizeof(text), "[%02u:%02u:%02u]", static_cast<unsigned>(time.hour),
                  static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second));
    return widenBytes(std::string_view(text));
}

bool DebugLog::open(const std::filesystem::path& directory) {
    path_ = directory / "qzlog.txt";
    // Opening a named pipe or a device for writing could wait for ever, before any window: only a
    // regular file, or none, is opened.
    const platform::FileKind kind = platform::fileStatus(path_).kind;
    const bool fileUsable = kind == platform::FileKind::Missing || kind == platform::FileKind::Regular;
    if (fileUsable)
        file_.open(path_, std::ios::out | std::ios::binary | std::ios::trunc);
    consoleHandle_ = host_->attachStandardOutput(u"Torvanet: Vessaly Debug Log");
    // Enabled before the first write, which would otherwise be dropped, and even when neither file
    // nor console is available: the recent lines are still kept.
    enabled_ = true;
    write(u"Debug tools enabled. Log file: " + platform::wideFromPath(path_));
    if (!fileUsable)
        write(u"Log file not opened, its path is not a regular file: " + platform::wideFromPath(path_));
    return file_.is_open() || consoleHandle_;
}

void DebugLog::write(WideStringView text) {
    if (!enabled_)
        return;
    WideString line = logTimePrefix(host_->localTime());
    line += u' ';
    line += text;
    recentLines_.push_back(line);
    if (recentLines_.size() > kRingSize)
        recentLines_.erase(recentLines_.begin());
    // good() tells of earlier errors, not of an open file: on a stream that was not opened the
    // first write fails, and later lines skip this block.
    if (file_.good()) {
        // A line the system cannot convert leaves only its line end in the file.
        const std::string bytes = platform::utf16ToUtf8(line).value_or(std::string());
        file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        file_.write("\r\n", 2);
        // Flushed per line, so a crash does not lose lines held in the stream's buffer.
        file_.flush();
    }
    if (consoleHandle_)
        host_->writeStandardOutput(line);
}

void DebugLog::close() {
    if (!enabled_)
        return;
    write(u"Debug tools shutting down.");
    file_.close();
    enabled_ = false;
}

WideString buildTimestampLine() {
    return u"Build timestamp: " + widenBytes(std::string_view(__DATE__ " " __TIME__));
}

std::uint64_t biosTicksFromLocalTime(bool filesAccepted, const platform::LocalTime& time) {
    if (!filesAccepted)
        return 0;
    // The cast makes the sum 64-bit, and multiplying before dividing keeps the fraction: one
    // minute is 60000 ms, giving 1092 ticks.
    const std::uint64_t ms =
        ((static_cast<std::uint64_t>(time.hour) * 60 + time.minute) * 60 + time.second) * 1000 +
        time.millisecond;
    return ms * 1193182u / 65536000u;
}
