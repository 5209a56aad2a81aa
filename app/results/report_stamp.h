#pragma once

// The stamp of today's HTML report tables: the program's version and today's date.

#include "html_report_head.h"

namespace kvr {

// The month's full name is the desktop's when the report's character set (ISO 8859-1) can
// hold it, else the English one.
ReportStamp TodayReportStamp();

}  // namespace kvr
