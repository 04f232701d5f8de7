#include "TerminalProgress.h"

#include "commands/StatusText.h"

namespace orvane::cli {
namespace {

// A terminal is redrawn this often at most: enough to see it move, too rarely to cost.
constexpr std::chrono::milliseconds kRedrawEvery{100};

}  // namespace

std::string TerminalProgress::LineFor(const std::string& activity, const ReadProgress& progress) {
  std::string line = activity;
  line += ": ";
  if (progress.totalBytes > 0) {
    const std::uint64_t percent = progress.bytesRead * 100 / progress.totalBytes;
    line += FormatCount(percent > 100 ? 100 : percent);
    line += "% (";
  } else {
    line += "(";
  }
  line += "line ";
  line += FormatCount(progress.linesRead);
  if (progress.bytesRead > 0 && progress.totalBytes >= progress.bytesRead) {
    const double estimate = static_cast<double>(progress.linesRead) *
                            static_cast<double>(progress.totalBytes) /
                            static_cast<double>(progress.bytesRead);
    line += " of about ";
    line += FormatCount(static_cast<std::uint64_t>(estimate + 0.5));
  }
  line += ")";
  return line;
}

void TerminalProgress::Start(std::string activity) {
  Clear();
  activity_ = std::move(activity);
  started_ = Clock::now();
  lastShown_ = {};
}

bool TerminalProgress::Due() {
  const Clock::time_point now = Clock::now();
  if (now - started_ < showAfter_ || now - lastShown_ < kRedrawEvery) return false;
  lastShown_ = now;
  return true;
}

void TerminalProgress::Report(const ReadProgress& progress) {
  if (Due()) Write(LineFor(activity_, progress));
}

void TerminalProgress::ShowLine(const std::string& line) {
  if (Due()) Write(line);
}

void TerminalProgress::Write(const std::string& line) {
  // Carriage return, the new text, and blanks over what is left of a longer old line.
  std::string out = "\r" + line;
  if (line.size() < shownWidth_) out.append(shownWidth_ - line.size(), ' ');
  std::fwrite(out.data(), 1, out.size(), stream_);
  std::fflush(stream_);
  shownWidth_ = line.size();
}

void TerminalProgress::Clear() {
  if (shownWidth_ == 0) return;
  std::string out = "\r" + std::string(shownWidth_, ' ') + "\r";
  std::fwrite(out.data(), 1, out.size(), stream_);
  std::fflush(stream_);
  shownWidth_ = 0;
}

}  // namespace orvane::cli
