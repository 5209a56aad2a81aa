/*
 * Stamps today's report with the version and date, using the desktop's month name unless it is
 * empty or any character lies outside Latin-1, then the C locale's.
 */
#include "report_stamp.h"

#include <QDate>
#include <QLocale>

#include "kvr_version.h"

namespace kvr {

ReportStamp TodayReportStamp() {
    const QDate today = QDate::currentDate();
    QString month = QLocale::system().monthName(today.month(), QLocale::LongFormat);
    bool latin1 = !month.isEmpty();
    for (QChar c : month) latin1 = latin1 && c.unicode() <= 0xFF;
    if (!latin1) month = QLocale::c().monthName(today.month(), QLocale::LongFormat);
    return {kVersion, ReportDateText(month.toLatin1().toStdString(), today.day(), today.year())};
}

}  // namespace kvr
