/*
 * Reads either the system clock or a set tick count, and converts between ticks and calendar
 * dates. Both conversions pass through 1970, where chrono's day count starts, and shift by
 * UNIX_EPOCH_TICKS. The set time is shared by the whole process.
 */
#include "engine/core/Clock.h"

#include <atomic>
#include <chrono>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

std::atomic<bool> isSet{false};
std::atomic<int64_t> setTicks{0};

int64_t SystemTicks() {
  auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return Clock::UNIX_EPOCH_TICKS + std::chrono::duration_cast<Ticks>(sinceEpoch).count();
}

}  // namespace

int64_t Clock::NowTicks() {
  return isSet.load() ? setTicks.load() : SystemTicks();
}

void Clock::SetNow(int64_t ticks) {
  // Stored before the flag, so a thread that sees the flag set also finds the time.
  setTicks = ticks;
  isSet = true;
}

void Clock::Advance(int64_t ticks) {
  // Reads ignore setTicks while the system clock is in use, so the clock is frozen at the present
  // first.
  if (!isSet.load()) {
    SetNow(SystemTicks());
  }
  setTicks += ticks;
}

void Clock::UseSystem() {
  isSet = false;
}

bool Clock::IsSet() {
  return isSet.load();
}

int64_t TicksFromDate(int year, int month, int day, int hour, int minute, int second) {
  using namespace std::chrono;
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  // ok() settles month lengths and leap years. The year needs its own test because chrono also
  // accepts year 0 and earlier, which would give negative ticks.
  bool valid = year >= 1 && year <= 9999 && month >= 1 && day >= 1 && date.ok() && hour >= 0 &&
               hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
  if (!valid) {
    Log::Warning("Clock: no such date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                 std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) +
                 ":" + std::to_string(second) + "; using tick 0");
    return 0;
  }
  int64_t days = sys_days(date).time_since_epoch().count();
  return Clock::UNIX_EPOCH_TICKS + days * Clock::TICKS_PER_DAY + hour * Clock::TICKS_PER_HOUR +
         minute * Clock::TICKS_PER_MINUTE + second * Clock::TICKS_PER_SECOND;
}

UtcDate DateFromTicks(int64_t ticks) {
  using namespace std::chrono;
  if (ticks < 0) {
    ticks = 0;
  }
  int64_t sinceEpoch = ticks - Clock::UNIX_EPOCH_TICKS;
  // Dates before 1970 are negative here, and floor rounds them down to their own midnight. Tick -1
  // falls on day -1 with ofDay 863'999'999'999, so the time of day stays positive.
  sys_days dayStart = floor<days>(sys_time<Ticks>(Ticks(sinceEpoch)));
  int64_t ofDay = sinceEpoch - duration_cast<Ticks>(dayStart.time_since_epoch()).count();
  year_month_day date(dayStart);
  UtcDate result;
  result.year = static_cast<int>(date.year());
  result.month = static_cast<int>(static_cast<unsigned>(date.month()));
  result.day = static_cast<int>(static_cast<unsigned>(date.day()));
  result.hour = static_cast<int>(ofDay / Clock::TICKS_PER_HOUR);
  // At 01:02:03 the remainder after whole hours is 123 seconds, which gives minute 2; the
  // remainder after whole minutes gives second 3.
  result.minute = static_cast<int>(ofDay % Clock::TICKS_PER_HOUR / Clock::TICKS_PER_MINUTE);
  result.second = static_cast<int>(ofDay % Clock::TICKS_PER_MINUTE / Clock::TICKS_PER_SECOND);
  result.subsecondTicks = ofDay % Clock::TICKS_PER_SECOND;
  return result;
}

}  // namespace engine
