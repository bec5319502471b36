/*
 * Prints a QString quoted, as GoogleTest prints a std::string, and a list in braces: { "a", "b" },
 * or {} when it is empty.
 */
#include "QtPrinters.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE

void PrintTo(const QString& value, std::ostream* out)
{
    *out << ::testing::PrintToString(value.toStdString());
}

void PrintTo(const QStringList& values, std::ostream* out)
{
    *out << '{';
    for (qsizetype i = 0; i < values.size(); ++i) {
        *out << (i == 0 ? " " : ", ");
        PrintTo(values.at(i), out);
    }
    *out << (values.isEmpty() ? "}" : " }");
}

QT_END_NAMESPACE
