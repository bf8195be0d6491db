#include "core/base/Formats.h"

#include <QLocale>
#include <algorithm>
#include <optional>

namespace {

// Longer texts are no date-time of any form read here; they are refused before any parsing.
constexpr qsizetype kMaxDateTimeText = 40;

// The number in text[at, at+count) when every character there is a decimal digit.
std::optional<int> FixedNumber(QStringView text, qsizetype at, qsizetype count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (qsizetype i = at; i < at + count; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

// The canonical forms at fixed positions: "yyyy-MM-dd", optionally followed by a blank or "T"
// and "hh:mm", ":ss" and a fraction of any number of digits, and a closing "Z". Nullopt when
// the text has another shape; an invalid date-time when it has this shape but names no moment.
std::optional<QDateTime> ReadCanonical(QStringView text) {
  const auto year = FixedNumber(text, 0, 4);
  const auto month = FixedNumber(text, 5, 2);
  const auto day = FixedNumber(text, 8, 2);
  if (!year || !month || !day || text[4] != u'-' || text[7] != u'-') return std::nullopt;
  const QDate date(*year, *month, *day);
  qsizetype at = 10;
  int hour = 0, minute = 0, second = 0, msec = 0;
  if (at < text.size() && (text[at] == u' ' || text[at] == u'T')) {
    const auto h = FixedNumber(text, at + 1, 2);
    const auto m = FixedNumber(text, at + 4, 2);
    if (!h || !m || text[at + 3] != u':') return std::nullopt;
    hour = *h;
    minute = *m;
    at += 6;
    if (at < text.size() && text[at] == u':') {
      const auto s = FixedNumber(text, at + 1, 2);
      if (!s) return std::nullopt;
      second = *s;
      at += 3;
      if (at < text.size() && text[at] == u'.') {
        // Milliseconds from the first three digits; further digits (PostgreSQL writes six) drop.
        qsizetype digits = 0;
        for (++at; at < text.size() && text[at].isDigit(); ++at, ++digits)
          if (digits < 3) msec = msec * 10 + text[at].digitValue();
        if (digits == 0) return std::nullopt;
        for (; digits < 3; ++digits) msec *= 10;
      }
    }
  }
  if (at < text.size() && text[at] == u'Z') ++at;
  if (at != text.size()) return std::nullopt;
  const QTime time(hour, minute, second, msec);
  if (!date.isValid() || !time.isValid()) return QDateTime();
  return QDateTime(date, time);
}

// The looser forms an operator or an older file may hold: one-digit months and days, slashes.
QDateTime ReadLenient(QString text) {
  text.replace(QLatin1Char('T'), QLatin1Char(' '));
  if (text.endsWith(QLatin1Char('Z'))) text.chop(1);
  // A fraction of a second after the seconds is dropped.
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
  if (colon > 0 && dot > colon) text.truncate(dot);
  static const char* const kForms[] = {"yyyy-M-d h:m:s", "yyyy-M-d h:m", "yyyy-M-d",
                                       "yyyy/M/d h:m:s", "yyyy/M/d h:m", "yyyy/M/d"};
  for (const char* form : kForms) {
    const QDateTime parsed = QDateTime::fromString(text, QLatin1String(form));
    if (parsed.isValid()) return parsed;
  }
  return {};
}

}  // namespace

namespace {

// Dates and times are written digit by digit at fixed places: lists and exports format every
// date of every row, and the calendar's general formatter is many times slower.
void PutDigits(QChar* out, int value, int count) {
  for (int place = count - 1; place >= 0; --place) {
    out[place] = QChar(u'0' + value % 10);
    value /= 10;
  }
}

bool FourDigitYear(const QDate& date) {
  return date.year() >= 1 && date.year() <= 9999;
}

void PutDate(QChar* out, const QDate& date) {
  PutDigits(out, date.year(), 4);
  out[4] = u'-';
  PutDigits(out + 5, date.month(), 2);
  out[7] = u'-';
  PutDigits(out + 8, date.day(), 2);
}

}  // namespace

QString FormatDate(const QDate& date) {
  if (!date.isValid()) return {};
  if (!FourDigitYear(date)) return date.toString(QLatin1String(kShortDateFormat));
  QString text(10, Qt::Uninitialized);
  PutDate(text.data(), date);
  return text;
}

QString FormatDateTime(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return {};
  const QDate date = dateTime.date();
  const QTime time = dateTime.time();
  if (time == QTime(0, 0)) return FormatDate(date);
  if (!FourDigitYear(date)) return dateTime.toString(QLatin1String(kLongDateFormat));
  QString text(19, Qt::Uninitialized);
  QChar* out = text.data();
  PutDate(out, date);
  out[10] = u' ';
  PutDigits(out + 11, time.hour(), 2);
  out[13] = u':';
  PutDigits(out + 14, time.minute(), 2);
  out[16] = u':';
  PutDigits(out + 17, time.second(), 2);
  return text;
}

QString FormatFloat(double value) {
  return QString::number(value, 'g', 15);
}

QString FormatMoney(double value) {
  return QString::number(value, 'f', 2);
}

QString FormatDecimals(double value, int minDecimals, int maxDecimals) {
  if (value == 0) value = 0;  // no "-0.00"
  QString text = QString::number(value, 'f', std::max(minDecimals, maxDecimals));
  const qsizetype point = text.indexOf(u'.');
  if (point < 0) return text;
  qsizetype end = text.size();
  while (end > point + minDecimals + 1 && text[end - 1] == u'0') --end;
  if (end == point + 1) --end;  // no decimals asked for and none left
  text.truncate(end);
  return text;
}

QString FormatRate(double value) {
  return FormatDecimals(value, 2);
}

QDateTime ParseDateTime(QStringView text) {
  text = text.trimmed();
  if (text.isEmpty() || text.size() > kMaxDateTimeText) return {};
  if (const std::optional<QDateTime> canonical = ReadCanonical(text)) return *canonical;
  return ReadLenient(text.toString());
}

namespace {

// Qt reads the desktop's locale once, when the process first makes a locale of any kind, and its
// own windows keep to that one whatever the default is (the file dialogs' dates and sizes). It
// reads the locale variables: for that reading they say Chinese. They are put back at once, so
// that the C library, which the application object sets up later, and the programs started from
// here see the desktop's own.
void ReadChineseSystemLocale() {
  struct TVariable {
    const char* Name;
    const char* Chinese;
    std::optional<QByteArray> Kept;
  };
  TVariable variables[] = {{"LC_ALL", "zh_CN.UTF-8", {}}, {"LANGUAGE", "zh_CN", {}}};
  for (TVariable& variable : variables) {
    if (qEnvironmentVariableIsSet(variable.Name)) variable.Kept = qgetenv(variable.Name);
    qputenv(variable.Name, variable.Chinese);
  }
  QLocale::system();
  for (const TVariable& variable : variables) {
    if (variable.Kept)
      qputenv(variable.Name, *variable.Kept);
    else
      qunsetenv(variable.Name);
  }
}

}  // namespace

void InstallProcessFormats() {
  ReadChineseSystemLocale();
  // Chinese (China) uses "." as decimal separator; dates are always formatted explicitly above.
  QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
  // Without TZ the C library checks the system's time-zone file again for every local time it
  // converts (a file system call per date read from the database). Naming that same file once
  // keeps the zone and lets the library answer from what it has read.
  if (!qEnvironmentVariableIsSet("TZ")) qputenv("TZ", ":/etc/localtime");
}
