#include "text/UtcTime.h"

#include <cstdint>

#include "text/Number.h"

namespace orvane {
namespace {

void AppendPadded(std::string& text, std::int64_t value, int digits) {
  std::string number;
  AppendInteger(number, value);
  if (number.size() < static_cast<std::size_t>(digits)) {
    text.append(static_cast<std::size_t>(digits) - number.size(), '0');
  }
  text += number;
}

}  // namespace

std::string UtcTimestamp(std::chrono::system_clock::time_point moment) {
  using namespace std::chrono;
  const sys_seconds seconds = floor<std::chrono::seconds>(moment);
  const sys_days day = floor<days>(seconds);
  const year_month_day date{day};
  const hh_mm_ss<std::chrono::seconds> time{seconds - day};
  std::string text;
  AppendPadded(text, static_cast<int>(date.year()), 4);
  text += '-';
  AppendPadded(text, static_cast<unsigned>(date.month()), 2);
  text += '-';
  AppendPadded(text, static_cast<unsigned>(date.day()), 2);
  text += 'T';
  AppendPadded(text, time.hours().count(), 2);
  text += ':';
  AppendPadded(text, time.minutes().count(), 2);
  text += ':';
  AppendPadded(text, time.seconds().count(), 2);
  text += 'Z';
  return text;
}

}  // namespace orvane
