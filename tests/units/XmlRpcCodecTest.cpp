// The XML-RPC codec: both calling conventions, hostile or broken input refused, replies
// that read back as they were written.
#include "UnitTestSupport.h"

#include "units/XmlRpcReader.h"
#include "units/XmlRpcWriter.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Checks XmlRpcReader against handwritten calls, and XmlRpcWriter by reading its output back. The
// first tests wrap a params fragment with call() and look at the text found for ID, at the error
// thrown, or at how deep arrays may nest. The later ones build values, write them as a response or
// fault, and compare what the reader returns. call() inserts its fragment unchecked, so it can
// also produce broken XML, and an empty string leaves the params element out.
QByteArray call(const char* params)
{
    return QByteArray("<?xml version=\"1.0\"?>\n<methodCall><methodName>check</methodName>") + params + "</methodCall>";
}

} // namespace

// One lookup, textParameter("ID"), must serve both a struct member of that name and a plain first
// parameter. The name is case-sensitive, so a member called id does not count. A call that is well
// formed but has no usable ID gives empty text instead of an error, which leaves the decision to
// the caller.
TEST(XmlRpcCodec, ReadsTheUnitIdInEitherConvention)
{
    const struct {
        const char* name;
        QByteArray xml;
        // UTF-8 bytes, as toStdString() gives them. The integer 12 is expected as the text "12",
        // and &#65; as the letter A.
        const char* id;
    } cases[] = {
        {"named",
         call("<params><param><value><struct><member><name>ID</name><value><string>F1</string></value>"
              "</member></struct></value></param></params>"),
         "F1"},
        {"named among other members",
         call("<params><param><value><struct><member><name>Other</name><value><int>3</int></value></member>"
              "<member><name>ID</name><value><string>B2</string></value></member></struct></value></param></params>"),
         "B2"},
        {"positional", call("<params><param><value><string>A2</string></value></param></params>"), "A2"},
        {"untyped string", call("<params><param><value>C3</value></param></params>"), "C3"},
        {"extra positional params",
         call("<params><param><value><string>D4</string></value></param><param><value><int>7</int></value></param>"
              "</params>"),
         "D4"},
        {"integer", call("<params><param><value><i4>12</i4></value></param></params>"), "12"},
        {"unicode", call("<params><param><value><string>\xC3\x9C\xE2\x82\xAC</string></value></param></params>"),
         "\xC3\x9C\xE2\x82\xAC"},
        {"escaped characters",
         call("<params><param><value><string>&lt;a&amp;b&gt;&#65;&quot;</string></value>"
              "</param></params>"),
         "<a&b>A\""},
        {"CDATA", call("<params><param><value><string><![CDATA[<F1>]]></string></value></param></params>"), "<F1>"},
        {"white space kept", call("<params><param><value><string> F1 </string></value></param></params>"), " F1 "},
        {"comments and white space around elements",
         call("<!-- unit --><params>\n <param>\n  <value>\n   <string>E5</string>\n  </value>\n </param>\n</params>"),
         "E5"},
        {"struct without ID",
         call("<params><param><value><struct><member><name>id</name><value>F1</value>"
              "</member></struct></value></param></params>"),
         ""},
        {"array instead of text",
         call("<params><param><value><array><data><value>F1</value></data></array></value>"
              "</param></params>"),
         ""},
        {"no params element", call(""), ""},
        {"empty params", call("<params></params>"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const XmlRpcCall parsed = XmlRpcReader::readCall(c.xml);
        EXPECT_EQ(parsed.methodName.toStdString(), "check");
        EXPECT_EQ(parsed.textParameter(QStringLiteral("ID")).toStdString(), c.id);
    }
}

// Covers broken XML as well as sound XML that is no proper call, such as another root element or
// an unknown value type. Both must end in the same exception type, so a caller has one error to
// handle.
TEST(XmlRpcCodec, RefusesWhatIsNotAWellFormedCall)
{
    // A thousand arrays inside one another, three elements opened per level, for the case on deep
    // nesting.
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<value><array><data>";
    // The truncated case keeps 90 bytes: 86 reach the end of the value tag, so the cut leaves
    // "<str" of the next one. In the expansion case a is 10 characters, b six times that and c
    // seven times b, or 420, so the four references would grow to 1680. The integer case,
    // 99999999999, is beyond the 32-bit maximum of 2147483647.
    const struct {
        const char* name;
        QByteArray xml;
    } cases[] = {
        {"empty", ""},
        {"not XML", "\x01\x02garbage\xff"},
        {"truncated", call("<params><param><value><string>F1</string></value>").left(90)},
        {"mismatched tags", call("<params><param><value><string>F1</value></string></param></params>")},
        {"another root", "<methodResponse><params/></methodResponse>"},
        {"text where elements belong", call("<params>F1</params>")},
        {"unknown type", call("<params><param><value><blob>F1</blob></value></param></params>")},
        {"integer out of range", call("<params><param><value><int>99999999999</int></value></param></params>")},
        {"boolean that is not 0 or 1", call("<params><param><value><boolean>yes</boolean></value></param></params>")},
        {"double that is no number", call("<params><param><value><double>high</double></value></param></params>")},
        {"text after the message", call("") + "<extra/>"},
        {"undeclared entity", call("<params><param><value><string>&e;</string></value></param></params>")},
        {"entity expansion",
         "<?xml version=\"1.0\"?><!DOCTYPE methodCall [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">]><methodCall><methodName>check</methodName><params><param><value>"
         "<string>&c;&c;&c;&c;</string></value></param></params></methodCall>"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE methodCall [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><methodCall>"
         "<methodName>check</methodName><params><param><value><string>&x;</string></value></param></params>"
         "</methodCall>"},
        {"deep nesting", call(("<params><param>" + deep).c_str())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Requires XmlRpcError itself; another exception type, or a normal return, fails the case.
        EXPECT_THROW(XmlRpcReader::readCall(c.xml), XmlRpcError);
    }
}

// The counterpart of the deep case above: exactly MaxNesting arrays around one text value must
// still be accepted, so the limit is inclusive and the innermost plain value does not exceed it.
TEST(XmlRpcCodec, NestingUpToTheLimitIsRead)
{
    std::string open;
    std::string close;
    for (int i = 0; i < XmlRpcReader::MaxNesting; ++i) {
        open += "<value><array><data>";
        // Closing tags go in front, so that they mirror the opening ones and the document stays
        // well formed.
        close = "</data></array></value>" + close;
    }
    const QByteArray xml = call(("<params><param>" + open + "<value>x</value>" + close + "</param></params>").c_str());
    EXPECT_NO_THROW(XmlRpcReader::readCall(xml));
}

TEST(XmlRpcCodec, RepliesReadBackWithTheirTypesAndOrder)
{
    XmlRpcValue record = XmlRpcValue::record();
    record.add(QStringLiteral("command"), 1018);
    // Added before alpha, so a round trip that sorted the members by name would change their
    // order. The markup characters and quotes must come back unchanged.
    record.add(QStringLiteral("zeta"), QStringLiteral("<&> \"quoted\" \xC3\xA9"));
    record.add(QStringLiteral("alpha"), 9.35);
    record.add(QStringLiteral("flag"), true);
    record.add(QStringLiteral("none"), XmlRpcValue::array());
    record.add(QStringLiteral("nested"),
               XmlRpcValue::array().append(XmlRpcValue::record().add(QStringLiteral("n"), -1)));
    // The null text here and the empty array above must come back as members, not be dropped for
    // having no content.
    record.add(QStringLiteral("empty"), QString());
    XmlRpcValue reply = XmlRpcValue::array();
    reply.append(record);

    const XmlRpcResponse back = XmlRpcReader::readResponse(XmlRpcWriter::response(reply));
    EXPECT_FALSE(back.isFault);
    EXPECT_EQ(describe(back.result), describe(reply));
    EXPECT_EQ(back.result, reply);
}

// Characters that XML 1.0 forbids must be swapped for U+FFFD, one for one, so that a single bad
// name cannot make the whole reply unreadable.
TEST(XmlRpcCodec, TextThatXmlCannotCarryIsReplacedNotSentBroken)
{
    XmlRpcValue reply = XmlRpcValue::array();
    // The literal is split because a hex escape takes in as many hex digits as follow: "\x01b"
    // would be the one character 0x1B. The appended QChar is half of a surrogate pair, which is
    // not a character by itself.
    reply.append(QString::fromUtf8("a\x01"
                                   "b\x1F"
                                   "c")
                 + QChar(0xD800) + QStringLiteral("d\r\ne\tf"));
    // XML-RPC has no notation for infinity, so the value is expected back as 0.
    reply.append(std::numeric_limits<double>::infinity());
    const XmlRpcResponse back = XmlRpcReader::readResponse(XmlRpcWriter::response(reply));
    // EF BF BD is U+FFFD in UTF-8, and it stands three times, for 0x01, 0x1F and the lone
    // surrogate. The line break must remain \r\n, although an XML parser turns a raw \r\n into \n,
    // so the writer has to protect the carriage return.
    const QString replaced = QString::fromUtf8("a\xEF\xBF\xBD"
                                               "b\xEF\xBF\xBD"
                                               "c\xEF\xBF\xBD"
                                               "d\r\ne\tf");
    EXPECT_EQ(back.result.items().at(0).text().toStdString(), replaced.toStdString());
    EXPECT_EQ(back.result.items().at(1).toDouble(), 0.0);
}

// Faults take a separate path from results: isFault must be set, the negative code must keep its
// sign, and the angle brackets in the message must survive escaping and reading.
TEST(XmlRpcCodec, FaultsCarryTheirCodeAndMessage)
{
    const XmlRpcResponse back =
        XmlRpcReader::readResponse(XmlRpcWriter::fault(-32601, QStringLiteral("No <such> method")));
    EXPECT_TRUE(back.isFault);
    EXPECT_EQ(back.faultCode, -32601);
    EXPECT_EQ(back.faultString.toStdString(), "No <such> method");
}
