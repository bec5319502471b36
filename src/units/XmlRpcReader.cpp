/*
 * Turns the bytes of an XML-RPC call or response into an XmlRpcCall or XmlRpcResponse in one
 * forward pass. A fresh MessageParser is made for each message, and its methods share one stream
 * reader whose current token is their only state. Each method therefore relies on where the one
 * before it stopped, so the order of calls follows the order of the elements. Values are read by
 * recursion, from value through typedValue to array or record and back to value. The first
 * mismatch throws XmlRpcError, so no half-read message is returned.
 */
#include "units/XmlRpcReader.h"

#include <QXmlStreamReader>
#include <limits>

namespace lumivane {

namespace {

// Walks one message element by element. Only elements and whitespace matter; comments
// and processing instructions are passed over.
class MessageParser {
public:
    explicit MessageParser(const QByteArray& xml) : m_reader(xml) {}

    XmlRpcCall call()
    {
        expectStart(QStringLiteral("methodCall"));
        XmlRpcCall call;
        expectStart(QStringLiteral("methodName"));
        call.methodName = elementText();
        // The params element is optional. False means the reader is already on the end tag of
        // methodCall, so expecting that tag again would fail.
        if (nextElementOrEnd()) {
            call.params = params();
            expectEnd(QStringLiteral("methodCall"));
        }
        expectDocumentEnd();
        return call;
    }

    XmlRpcResponse response()
    {
        expectStart(QStringLiteral("methodResponse"));
        XmlRpcResponse response;
        if (!nextElementOrEnd())
            fail(QStringLiteral("methodResponse is empty"));
        // readFault reads the end tag of methodResponse itself, so only the other branch expects
        // it here.
        if (name() == QLatin1String("fault")) {
            readFault(response);
        } else {
            const std::vector<XmlRpcValue> results = params();
            if (results.size() != 1)
                fail(QStringLiteral("a response holds exactly one value"));
            response.result = results.front();
            expectEnd(QStringLiteral("methodResponse"));
        }
        expectDocumentEnd();
        return response;
    }

private:
    // Being noreturn lets switch cases and methods with a result end in this call. The line number
    // is where the reader has got to, which can be past the start of the element at fault.
    [[noreturn]] void fail(const QString& reason) const
    {
        throw XmlRpcError(QStringLiteral("line %1: %2").arg(m_reader.lineNumber()).arg(reason));
    }

    QString name() const { return m_reader.name().toString(); }

    // The next element boundary or text; declarations, entity references, errors and an
    // early end of the document fail.
    QXmlStreamReader::TokenType nextToken()
    {
        for (;;) {
            switch (m_reader.readNext()) {
            case QXmlStreamReader::StartElement:
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::Characters:
                return m_reader.tokenType();
            case QXmlStreamReader::DTD:
                fail(QStringLiteral("document type declarations are not accepted"));
            case QXmlStreamReader::EntityReference:
                fail(QStringLiteral("entity references are not accepted"));
            case QXmlStreamReader::Invalid:
                fail(m_reader.errorString());
            case QXmlStreamReader::EndDocument:
                fail(QStringLiteral("the message ends too early"));
            // The start of the document, comments and processing instructions end up here, and the
            // loop reads on.
            default:
                break;
            }
        }
    }

    // Moves to the next start or end element; text there must be white space.
    QXmlStreamReader::TokenType nextTag()
    {
        QXmlStreamReader::TokenType token = nextToken();
        // A loop, because a comment can split the white space between two elements into several
        // Characters tokens.
        for (; token == QXmlStreamReader::Characters; token = nextToken()) {
            if (!m_reader.isWhitespace())
                fail(QStringLiteral("unexpected text \"%1\"").arg(m_reader.text().left(40)));
        }
        return token;
    }

    void expectStart(const QString& element)
    {
        // nextTag must run first: name() reads the token it has moved to.
        if (nextTag() != QXmlStreamReader::StartElement || name() != element)
            fail(QStringLiteral("<%1> expected").arg(element));
    }

    void expectEnd(const QString& element)
    {
        if (nextTag() != QXmlStreamReader::EndElement || name() != element)
            fail(QStringLiteral("</%1> expected").arg(element));
    }

    // True at the next start element, false at the end of the enclosing element.
    bool nextElementOrEnd() { return nextTag() == QXmlStreamReader::StartElement; }

    // The text of a leaf element; the reader is then on its end.
    QString elementText()
    {
        QString text;
        for (QXmlStreamReader::TokenType token = nextToken(); token != QXmlStreamReader::EndElement;
             token = nextToken()) {
            if (token == QXmlStreamReader::StartElement)
                fail(QStringLiteral("<%1> may hold only text").arg(name()));
            // Text can come in pieces: "ch", a comment and "eck" add up to "check". White space is
            // kept; the number and boolean readers trim it themselves.
            text += m_reader.text();
        }
        return text;
    }

    // On <params>: the values of its <param> elements; ends on </params>.
    std::vector<XmlRpcValue> params()
    {
        // The caller has already moved onto this element to see whether there is one, so its name
        // is checked without reading on.
        if (name() != QLatin1String("params"))
            fail(QStringLiteral("<params> expected"));
        std::vector<XmlRpcValue> values;
        while (nextElementOrEnd()) {
            if (name() != QLatin1String("param"))
                fail(QStringLiteral("<param> expected"));
            expectStart(QStringLiteral("value"));
            // Each parameter starts again at depth 0. value() stops on its own end tag, so the
            // next tag has to close param.
            values.push_back(value(0));
            expectEnd(QStringLiteral("param"));
        }
        return values;
    }

    void readFault(XmlRpcResponse& response)
    {
        expectStart(QStringLiteral("value"));
        const XmlRpcValue fault = value(0);
        expectEnd(QStringLiteral("fault"));
        // Both pointers lead into fault, which must live until they have been read.
        const XmlRpcValue* code = fault.isStruct() ? fault.member(QStringLiteral("faultCode")) : nullptr;
        const XmlRpcValue* text = fault.isStruct() ? fault.member(QStringLiteral("faultString")) : nullptr;
        // The code must have been sent as an integer type, while faultString may be any scalar,
        // since scalarText turns it into text.
        if (!code || code->kind() != XmlRpcValue::Kind::Int || !text)
            fail(QStringLiteral("a fault holds faultCode and faultString"));
        response.isFault = true;
        response.faultCode = code->toInt();
        response.faultString = text->scalarText();
        expectEnd(QStringLiteral("methodResponse"));
    }

    // On <value>: its value; ends on </value>. A value without a type element is a string.
    XmlRpcValue value(int depth)
    {
        QString text;
        for (QXmlStreamReader::TokenType token = nextToken(); token != QXmlStreamReader::EndElement;
             token = nextToken()) {
            if (token == QXmlStreamReader::Characters) {
                text += m_reader.text();
                continue;
            }
            // Blank text before a type element is only indentation and is dropped; other text
            // there is an error. The expectEnd below also refuses a second typed value.
            if (!text.trimmed().isEmpty())
                fail(QStringLiteral("<value> mixes text and a typed value"));
            XmlRpcValue typed = typedValue(depth);
            expectEnd(QStringLiteral("value"));
            return typed;
        }
        // Kept untrimmed and always a String: a bare 7 gives the text "7", not an Int, and an
        // empty value gives "".
        return XmlRpcValue(text);
    }

    XmlRpcValue typedValue(int depth)
    {
        const QString type = name();
        // base64 and date values stay the text they were sent as; they are neither decoded nor
        // checked.
        if (type == QLatin1String("string") || type == QLatin1String("base64")
            || type == QLatin1String("dateTime.iso8601"))
            return XmlRpcValue(elementText());
        if (type == QLatin1String("nil")) {
            // The text is dropped, but the call is needed to move the reader onto the end tag of
            // nil, from where value() goes on.
            elementText();
            return XmlRpcValue();
        }
        if (type == QLatin1String("int") || type == QLatin1String("i4") || type == QLatin1String("i8"))
            return XmlRpcValue(integer(elementText()));
        if (type == QLatin1String("boolean"))
            return XmlRpcValue(boolean(elementText()));
        if (type == QLatin1String("double"))
            return XmlRpcValue(floating(elementText()));
        if (type == QLatin1String("array") || type == QLatin1String("struct")) {
            // Bounds the recursion, so that a deeply nested message cannot use up the stack. The
            // outermost array or struct is met at depth 0, so with a limit of 32 the 32nd level
            // (depth 31) passes and the 33rd (depth 32) fails.
            if (depth >= XmlRpcReader::MaxNesting)
                fail(QStringLiteral("values nest deeper than %1 levels").arg(XmlRpcReader::MaxNesting));
            return type == QLatin1String("array") ? array(depth + 1) : record(depth + 1);
        }
        fail(QStringLiteral("unknown value type <%1>").arg(type.left(40)));
    }

    int integer(const QString& text) const
    {
        bool ok = false;
        const qlonglong number = text.trimmed().toLongLong(&ok);
        // Read as 64 bits first, so that the cast below cannot change the number: 2147483647
        // passes and 2147483648 is refused, for i8 as well.
        if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            fail(QStringLiteral("\"%1\" is not a 32-bit integer").arg(text.left(40)));
        return int(number);
    }

    bool boolean(const QString& text) const
    {
        const QString flag = text.trimmed();
        // Only the digits count; "true" and "false" are refused.
        if (flag != QLatin1String("0") && flag != QLatin1String("1"))
            fail(QStringLiteral("\"%1\" is not a boolean").arg(text.left(40)));
        return flag == QLatin1String("1");
    }

    double floating(const QString& text) const
    {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("\"%1\" is not a number").arg(text.left(40)));
        return number;
    }

    // On <array>: ends on </array>.
    XmlRpcValue array(int depth)
    {
        XmlRpcValue result = XmlRpcValue::array();
        expectStart(QStringLiteral("data"));
        // value() ends on its own end tag, so each turn finds the next sibling or the end of data.
        // Empty data gives an empty array.
        while (nextElementOrEnd()) {
            if (name() != QLatin1String("value"))
                fail(QStringLiteral("<value> expected"));
            result.append(value(depth));
        }
        expectEnd(QStringLiteral("array"));
        return result;
    }

    // On <struct>: ends on </struct>.
    XmlRpcValue record(int depth)
    {
        XmlRpcValue result = XmlRpcValue::record();
        while (nextElementOrEnd()) {
            if (name() != QLatin1String("member"))
                fail(QStringLiteral("<member> expected"));
            expectStart(QStringLiteral("name"));
            // The name has to come before the value and is not trimmed. A name sent twice is added
            // twice, and member() then finds the first.
            const QString memberName = elementText();
            expectStart(QStringLiteral("value"));
            result.add(memberName, value(depth));
            expectEnd(QStringLiteral("member"));
        }
        return result;
    }

    // After the root element only white space, comments and processing instructions.
    void expectDocumentEnd()
    {
        for (;;) {
            // Reading goes on to EndDocument because the parser could otherwise return at the
            // root's end tag without noticing what follows it.
            switch (m_reader.readNext()) {
            case QXmlStreamReader::EndDocument:
                return;
            case QXmlStreamReader::Characters:
                if (!m_reader.isWhitespace())
                    fail(QStringLiteral("text after the message"));
                break;
            case QXmlStreamReader::Comment:
            case QXmlStreamReader::ProcessingInstruction:
                break;
            case QXmlStreamReader::Invalid:
                fail(m_reader.errorString());
            default:
                fail(QStringLiteral("content after the message"));
            }
        }
    }

    QXmlStreamReader m_reader;
};

} // namespace

XmlRpcCall XmlRpcReader::readCall(const QByteArray& xml)
{
    return MessageParser(xml).call();
}

XmlRpcResponse XmlRpcReader::readResponse(const QByteArray& xml)
{
    return MessageParser(xml).response();
}

} // namespace lumivane
