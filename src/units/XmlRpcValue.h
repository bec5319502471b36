#pragma once

#include <QString>
#include <vector>

namespace lumivane {

// One XML-RPC value: a scalar, an array, or a struct whose members keep their order (the
// display units read record fields in the documented order).
class XmlRpcValue {
public:
    enum class Kind { String, Int, Double, Boolean, Array, Struct };

    XmlRpcValue() = default; // the empty string
    XmlRpcValue(const QString& text);
    XmlRpcValue(const char* text);
    XmlRpcValue(int number);
    XmlRpcValue(double number);
    XmlRpcValue(bool flag);

    static XmlRpcValue array();
    static XmlRpcValue record();

    Kind kind() const { return m_kind; }
    bool isString() const { return m_kind == Kind::String; }
    bool isArray() const { return m_kind == Kind::Array; }
    bool isStruct() const { return m_kind == Kind::Struct; }

    const QString& text() const { return m_text; }
    int toInt() const { return m_int; }
    double toDouble() const { return m_double; }
    bool toBool() const { return m_bool; }
    // A scalar as the text a caller would type: strings as they are, numbers in decimal.
    QString scalarText() const;

    // Array elements, or the values of a struct's members in order.
    const std::vector<XmlRpcValue>& items() const { return m_items; }
    // Member names of a struct, parallel to items().
    const std::vector<QString>& names() const { return m_names; }

    // Appends to an array.
    XmlRpcValue& append(XmlRpcValue value);
    // Appends a member to a struct (names are not checked for repeats: the reader keeps
    // what it was sent, member() finds the first).
    XmlRpcValue& add(const QString& name, XmlRpcValue value);
    // The first member of that name, or nullptr.
    const XmlRpcValue* member(const QString& name) const;

    bool operator==(const XmlRpcValue& other) const = default;

private:
    explicit XmlRpcValue(Kind kind) : m_kind(kind) {}

    Kind m_kind = Kind::String;
    QString m_text;
    int m_int = 0;
    double m_double = 0.0;
    bool m_bool = false;
    std::vector<XmlRpcValue> m_items;
    std::vector<QString> m_names;
};

} // namespace lumivane
