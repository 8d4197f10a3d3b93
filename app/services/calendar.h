#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <functional>
#include <memory>
#include <string>

// Where the program's dates come from: today's date, and the short date format in which dates
// become text (names made from templates, folders of the sort by date). The program uses the
// system's; tests put a fixed day and format in place.
class Calendar {
 public:
  using TodayFunction = std::function<QDate()>;

  // The system clock, and the short date format of the system locale.
  Calendar();
  // `today`, and the short date format of `locale`.
  Calendar(TodayFunction today, const QLocale& locale);
  // `today`, and dates written with the Qt date format `shortFormat` (such as "dd.MM.yyyy") in
  // `locale` (whose month names a format with MMM uses).
  Calendar(TodayFunction today, const QString& shortFormat, const QLocale& locale = QLocale::c());

  // The current date, read anew on every call.
  QDate Today() const;
  // `date` in the short date format, as UTF-8.
  std::string ShortDate(QDate date) const;
  // The local date of a file time (seconds since 1970).
  static QDate DateOfFileTime(int64_t secondsSinceEpoch);

  // The calendar of the program: the system's unless SetProgram put another in place.
  static const Calendar& Program();
  // Puts `calendar` in place of the program's; null brings the system's back.
  static void SetProgram(std::shared_ptr<const Calendar> calendar);

 private:
  TodayFunction today_;
  QLocale locale_;
  QString shortFormat_;
};
