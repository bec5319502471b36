// Where phones find the spectators' page, and its QR code.
#include "units/LivePageAddresses.h"

#include "units/QrCode.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace lumivane;

namespace {

// The three finder patterns: a dark 7x7 ring around a dark 3x3 square, light between.
bool hasFinderAt(const QrCode& code, int left, int top)
{
    // Every one of the 49 modules must match, light ones included: (0,3) is ring and (3,3) is
    // centre, so both must be dark, while (1,1) is neither and must be light. The light border
    // outside the square is not looked at.
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            const bool centre = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            if (code.isDark(left + x, top + y) != (ring || centre))
                return false;
        }
    }
    return true;
}

} // namespace

TEST(LivePageAddresses, NamesEveryAddressAPhoneCanReach)
{
    // A mix of what a PC may report: loopback and link-local addresses, which no expected list for
    // a wildcard listen contains, and routable ones. The IPv6 address stands before the IPv4 ones
    // here, yet is expected after them, so the order of the result is tested too.
    const QList<QHostAddress> own{
        QHostAddress(QStringLiteral("127.0.0.1")),    QHostAddress(QStringLiteral("::1")),
        QHostAddress(QStringLiteral("fe80::1%eth0")), QHostAddress(QStringLiteral("2001:db8::5")),
        QHostAddress(QStringLiteral("192.0.2.10")),   QHostAddress(QStringLiteral("169.254.3.4")),
        QHostAddress(QStringLiteral("198.51.100.7"))};
    // The expected URLs leave out port 80, the default of http, and put IPv6 addresses in
    // brackets, so that the colons of the address can't be taken for the one before the port.
    const struct {
        const char* what;
        const char* listen;
        quint16 port;
        QStringList expected;
    } cases[] = {
        {"every IPv4 interface on port 80", "0.0.0.0", 80, {"http://192.0.2.10/live", "http://198.51.100.7/live"}},
        {"every interface on another port",
         "::",
         8080,
         {"http://192.0.2.10:8080/live", "http://198.51.100.7:8080/live", "http://[2001:db8::5]:8080/live"}},
        {"one address", "192.0.2.10", 80, {"http://192.0.2.10/live"}},
        {"loopback only, as a test listens", "127.0.0.1", 41000, {"http://127.0.0.1:41000/live"}},
        {"an IPv6 address", "2001:db8::5", 81, {"http://[2001:db8::5]:81/live"}},
        {"no address", "not an address", 80, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LivePageAddresses::of(QString::fromLatin1(c.listen), c.port, own), c.expected) << c.what;
    // Loopback is left out when the service listens on every interface, but the table above
    // expects it when it is the listen address itself.
    EXPECT_TRUE(LivePageAddresses::of(QStringLiteral("0.0.0.0"), 80, {QHostAddress::LocalHost}).isEmpty())
        << "no phone reaches a PC that has loopback only";
}

TEST(QrCode, EncodesAnAddressWithFinderPatternsAndAnSvgOfIt)
{
    const QString address = QStringLiteral("http://192.0.2.10:8080/live");
    const std::optional<QrCode> code = QrCode::encode(address);
    // The checks below dereference the optional, so the test must end here if encoding failed.
    ASSERT_TRUE(code.has_value());
    const int size = code->size();
    // For example, a side of 29 gives 29 - 21 = 8, which 4 divides.
    EXPECT_EQ((size - 21) % 4, 0) << "a QR code has 21 + 4n modules a side, not " << size;
    EXPECT_TRUE(hasFinderAt(*code, 0, 0));
    // A finder is 7 modules wide, so the right one starts at size - 7: with 25 modules a side it
    // covers columns 18 to 24.
    EXPECT_TRUE(hasFinderAt(*code, size - 7, 0));
    EXPECT_TRUE(hasFinderAt(*code, 0, size - 7));
    // The fourth corner has no finder, which also shows that the helper can say no.
    EXPECT_FALSE(hasFinderAt(*code, size - 7, size - 7));

    // The picture: one well-formed SVG with the address as text, never as markup.
    const QByteArray svg = QrCode::encode(QStringLiteral("<b>&"))->svg(QStringLiteral("<b>&"));
    QXmlStreamReader reader(svg);
    QString caption;
    // The reader may hand over text in several pieces, so they are joined before comparing. The
    // loop also ends on malformed XML, hence the error check after it.
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::Characters)
            caption += reader.text();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(caption, QStringLiteral("<b>&"));

    EXPECT_FALSE(QrCode::encode(QString()).has_value());
    EXPECT_FALSE(QrCode::encode(QString(8000, QLatin1Char('x'))).has_value()) << "longer than any QR code holds";
}
