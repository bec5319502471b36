#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace lumivane {

// Reads the fields of one result request as the computation uses them, trusting none of
// them: a request is text that can be copied, edited and stored. Numbers must be decimal
// numbers and lists must hold values of their kind; lists come back as their values.
// Anything else throws ResultRequestError naming the field.
class RequestReader {
public:
    // Throws ResultRequestError when the request is not made of bracketed fields.
    explicit RequestReader(const QString& request);

    QString text(int field) const;
    // Set exactly when the field is "1".
    bool flag(int field) const;
    // A decimal whole number.
    int number(int field, const QString& name) const;
    // A decimal number such as "1.00", returned as written once it is known to be one.
    QString decimal(int field, const QString& name) const;
    // Whole numbers ("1,2,3"); empty for an empty field.
    QList<int> numberList(int field, const QString& name) const;
    // Single-quoted texts, inner quotes doubled ("'5','A''B'").
    QStringList textList(int field, const QString& name) const;
    // "yyyy-mm-dd" dates.
    QList<QDate> dateList(int field, const QString& name) const;

private:
    [[noreturn]] void refuse(int field, const QString& name, const QString& what) const;

    QString m_request;
};

} // namespace lumivane
