#include "calendar.h"

#include <QDateTime>

#include <utility>

namespace {

std::shared_ptr<const Calendar>& ProgramCalendar() {
  static std::shared_ptr<const Calendar> calendar = std::make_shared<const Calendar>();
  return calendar;
}

}  // namespace

Calendar::Calendar() : Calendar([] { return QDate::currentDate(); }, QLocale::system()) {}

Calendar::Calendar(TodayFunction today, const QLocale& locale)
    : Calendar(std::move(today), locale.dateFormat(QLocale::ShortFormat), locale) {}

Calendar::Calendar(TodayFunction today, const QString& shortFormat, const QLocale& locale)
    : today_(std::move(today)), locale_(locale), shortFormat_(shortFormat) {}

QDate Calendar::Today() const {
  return today_();
}

std::string Calendar::ShortDate(QDate date) const {
  return locale_.toString(date, shortFormat_).toStdString();
}

QDate Calendar::DateOfFileTime(int64_t secondsSinceEpoch) {
  return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch).date();
}

const Calendar& Calendar::Program() {
  return *ProgramCalendar();
}

void Calendar::SetProgram(std::shared_ptr<const Calendar> calendar) {
  ProgramCalendar() = calendar ? std::move(calendar) : std::make_shared<const Calendar>();
}
