/*
 * Holds one XML-RPC value of any kind and gives scalars as text. The constructor or factory used
 * fixes the kind, which decides the field that holds the data. Arrays and structs share m_items,
 * and a struct keeps each name in m_names at the index of its item.
 */
#include "units/XmlRpcValue.h"

#include <QLocale>

namespace lumivane {

XmlRpcValue::XmlRpcValue(const QString& text) : m_kind(Kind::String), m_text(text)
{
}

// Without this constructor a string literal would convert to bool and become a Boolean.
XmlRpcValue::XmlRpcValue(const char* text) : m_kind(Kind::String), m_text(QString::fromUtf8(text))
{
}

XmlRpcValue::XmlRpcValue(int number) : m_kind(Kind::Int), m_int(number)
{
}

XmlRpcValue::XmlRpcValue(double number) : m_kind(Kind::Double), m_double(number)
{
}

XmlRpcValue::XmlRpcValue(bool flag) : m_kind(Kind::Boolean), m_bool(flag)
{
}

XmlRpcValue XmlRpcValue::array()
{
    return XmlRpcValue(Kind::Array);
}

XmlRpcValue XmlRpcValue::record()
{
    return XmlRpcValue(Kind::Struct);
}

QString XmlRpcValue::scalarText() const
{
    switch (m_kind) {
    case Kind::String:
        return m_text;
    case Kind::Int:
        return QString::number(m_int);
    case Kind::Double:
        // The fewest digits that read back as the same double, so 9.85 gives "9.85".
        return QString::number(m_double, 'g', QLocale::FloatingPointShortest);
    case Kind::Boolean:
        return m_bool ? QStringLiteral("1") : QStringLiteral("0");
    case Kind::Array:
    case Kind::Struct:
        break;
    }
    return {};
}

XmlRpcValue& XmlRpcValue::append(XmlRpcValue value)
{
    m_items.push_back(std::move(value));
    return *this;
}

XmlRpcValue& XmlRpcValue::add(const QString& name, XmlRpcValue value)
{
    m_names.push_back(name);
    m_items.push_back(std::move(value));
    return *this;
}

const XmlRpcValue* XmlRpcValue::member(const QString& name) const
{
    // The first match wins if a name was added twice. The pointer leads into m_items, so use it
    // before this value changes or goes away.
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name)
            return &m_items[i];
    }
    return nullptr;
}

} // namespace lumivane
