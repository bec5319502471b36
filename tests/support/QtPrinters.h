#pragma once

// GoogleTest prints these Qt values as text in its failure messages instead of as bytes.
// Every test file includes this header first (through the test entry libraries), so that
// every file prints them alike.

#include <QtCore/qcontainerfwd.h>
#include <iosfwd>

QT_BEGIN_NAMESPACE
class QString;

void PrintTo(const QString& value, std::ostream* out);
void PrintTo(const QStringList& values, std::ostream* out);
QT_END_NAMESPACE
