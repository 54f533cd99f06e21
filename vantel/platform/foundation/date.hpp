#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace vantel::platform {

/// A point in time with fractions of a second. Microseconds keep the range
/// of every four-digit year, which nanoseconds in 64 bits would not.
using Date = std::chrono::sys_time<std::chrono::microseconds>;

/// The current time, read from the system clock.
Date now();

/// The internet date-time form in universal time, whole seconds (the
/// fraction is dropped): 2025-03-14T09:26:53Z.
std::string iso8601String(Date date);

/// Whether `iso8601String` gives the date a four-digit year, so that
/// `dateFromISO8601` reads it back: from 0000-01-01T00:00:00Z to the end of
/// 9999 in universal time.
bool hasFourDigitYear(Date date);

/// Reads an RFC 3339 date-time: date, "T", time with an optional fraction,
/// and "Z" or a numeric offset. Absent for anything else, such as a date
/// without a time of day or an impossible day of the month.
std::optional<Date> dateFromISO8601(std::string_view text);

}  // namespace vantel::platform
