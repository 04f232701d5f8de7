#include "text/UtcTime.h"

#include "text/Number.h"

namespace orvane {
namespace {

void AppendTwoDigits(std::string& out, long value) {
  if (value < 10) out += '0';
  AppendInteger(out, value);
}

}  // namespace

std::string FormatUtcTime(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  std::string text;
  AppendInteger(text, static_cast<int>(date.year()));
  text += '-';
  AppendTwoDigits(text, static_cast<long>(static_cast<unsigned>(date.month())));
  text += '-';
  AppendTwoDigits(text, static_cast<long>(static_cast<unsigned>(date.day())));
  text += 'T';
  AppendTwoDigits(text, static_cast<long>(clock.hours().count()));
  text += ':';
  AppendTwoDigits(text, static_cast<long>(clock.minutes().count()));
  text += ':';
  AppendTwoDigits(text, static_cast<long>(clock.seconds().count()));
  text += 'Z';
  return text;
}

}  // namespace orvane
