#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A day of the calendar.
struct CalendarDate {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  bool operator==(const CalendarDate&) const = default;
};

// Where the program's dates come from: today's date, and the short date format in which dates
// become text (names made from templates, folders of the sort by date). The program uses the
// system's; tests put a fixed day and format in place. (Qt Core does the work; no Qt type
// shows here, so that the headers of the services stay free of Qt's keywords.)
class Calendar {
 public:
  using TodayFunction = std::function<CalendarDate()>;

  // The system clock, and the short date format of the system locale.
  Calendar();
  // `today`, and the short date format of the locale `localeName` (such as "ru_RU").
  static Calendar ForLocale(TodayFunction today, const std::string& localeName);
  // `today`, and dates written with the Qt date format `shortFormat` (such as "dd.MM.yyyy").
  static Calendar WithFormat(TodayFunction today, const std::string& shortFormat);

  // The current date, read anew on every call.
  CalendarDate Today() const;
  // `date` in the short date format, as UTF-8.
  std::string ShortDate(const CalendarDate& date) const;
  // The local date of a file time (seconds since 1970).
  static CalendarDate DateOfFileTime(int64_t secondsSinceEpoch);

  // The calendar of the program: the system's unless SetProgram put another in place.
  static const Calendar& Program();
  // Puts `calendar` in place of the program's; null brings the system's back.
  static void SetProgram(std::shared_ptr<const Calendar> calendar);

 private:
  Calendar(TodayFunction today, std::string localeName, std::string shortFormat);

  TodayFunction today_;
  std::string localeName_;   // empty: the system locale
  std::string shortFormat_;  // empty: the short date format of the locale
};
