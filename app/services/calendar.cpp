/*
 * Supplies the program's dates through a replaceable Calendar held in one shared, function-local
 * pointer. Program hands out the calendar in place, and SetProgram swaps it, falling back to a new
 * system calendar for null. A reference from Program stays valid only while its calendar is still
 * owned, by that pointer or by another holder. Each Calendar keeps a today function plus an
 * optional locale name and format, and ShortDate builds the Qt locale anew on each call.
 */
#include "calendar.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <utility>

namespace {

std::shared_ptr<const Calendar>& ProgramCalendar() {
  static std::shared_ptr<const Calendar> calendar = std::make_shared<const Calendar>();
  return calendar;
}

CalendarDate DateOf(const QDate& date) {
  return {date.year(), date.month(), date.day()};
}

}  // namespace

// QDate::currentDate gives the local date.
Calendar::Calendar() : today_([] { return DateOf(QDate::currentDate()); }) {}

Calendar::Calendar(TodayFunction today, std::string localeName, std::string shortFormat)
    : today_(std::move(today)),
      localeName_(std::move(localeName)),
      shortFormat_(std::move(shortFormat)) {}

Calendar Calendar::ForLocale(TodayFunction today, const std::string& localeName) {
  return Calendar(std::move(today), localeName, std::string());
}

Calendar Calendar::WithFormat(TodayFunction today, const std::string& shortFormat) {
  // The "C" locale keeps the names and digits of the format the same on every machine.
  return Calendar(std::move(today), std::string("C"), shortFormat);
}

CalendarDate Calendar::Today() const {
  return today_();
}

std::string Calendar::ShortDate(const CalendarDate& date) const {
  const QLocale locale =
      localeName_.empty() ? QLocale::system() : QLocale(QString::fromStdString(localeName_));
  const QString format = shortFormat_.empty() ? locale.dateFormat(QLocale::ShortFormat)
                                              : QString::fromStdString(shortFormat_);
  return locale.toString(QDate(date.year, date.month, date.day), format).toStdString();
}

CalendarDate Calendar::DateOfFileTime(int64_t secondsSinceEpoch) {
  return DateOf(QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).date());
}

const Calendar& Calendar::Program() {
  return *ProgramCalendar();
}

void Calendar::SetProgram(std::shared_ptr<const Calendar> calendar) {
  ProgramCalendar() = calendar ? std::move(calendar) : std::make_shared<const Calendar>();
}
