// The "Display units" panel on a fake clock: one line per unit, its state, lost in red.
#include "ui/main/DisplayUnitsPanel.h"

#include "FakeClock.h"

#include "units/UnitCommand.h"
#include "units/UnitHealthStore.h"

#include <gtest/gtest.h>

using namespace lumivane;
using namespace lumivane::test;

namespace {

// Smallest answer a check can carry: an array with one record whose command is Nothing. All checks
// below pass the same reply, so only the unit ID, the address and the clock tell them apart.
XmlRpcValue nothing()
{
    XmlRpcValue record = XmlRpcValue::record();
    record.add(QStringLiteral("command"), CommandCode::Nothing);
    XmlRpcValue reply = XmlRpcValue::array();
    reply.append(record);
    return reply;
}

// Reads the row texts from top to bottom, so one comparison covers the wording, the order and the
// number of rows.
QStringList lines(const DisplayUnitsPanel& panel)
{
    QStringList texts;
    for (int row = 0; row < panel.count(); ++row)
        texts << panel.item(row)->text();
    return texts;
}

} // namespace

TEST(DisplayUnitsPanel, ShowsEachUnitsStateAndTurnsALostUnitRed)
{
    FakeClock clock;
    UnitHealthStore health(clock);
    DisplayUnitsPanel panel(health);
    EXPECT_EQ(panel.objectName(), QStringLiteral("lstDisplayUnits"));
    panel.refresh();
    EXPECT_EQ(panel.count(), 0);

    health.recordCheck(QStringLiteral("F1"), QStringLiteral("192.0.2.20"), nothing());
    // An ID that looks like markup has to come out letter for letter. It is recorded second but
    // expected in row 0, which leaves F1 in row 1 for the rest of the test.
    health.recordCheck(QStringLiteral("<b>A2</b>"), QStringLiteral("192.0.2.21"), nothing());
    clock.advance(3000);
    health.recordCheck(QStringLiteral("F1"), QStringLiteral("192.0.2.20"), nothing());
    health.recordCheck(QStringLiteral("<b>A2</b>"), QStringLiteral("192.0.2.21"), nothing());
    panel.refresh();
    EXPECT_EQ(lines(panel), QStringList({QStringLiteral("<b>A2</b>  192.0.2.21  0 s  polling"),
                                         QStringLiteral("F1  192.0.2.20  0 s  polling")}));
    EXPECT_NE(panel.item(1)->foreground().color(), QColor(Qt::red));

    const struct {
        qint64 advance;
        const char* state;
        bool red;
    } steps[] = {{5999, "polling", false}, {1, "late", false}, {8999, "late", false}, {1, "lost", true}};
    // Only A2 checks in here, so F1's age adds up over the steps: 5999 ms is still polling, 6000
    // late, 14999 late and 15000 lost. Both limits are thus tested on the last millisecond before
    // and on the limit itself.
    for (const auto& step : steps) {
        clock.advance(step.advance);
        health.recordCheck(QStringLiteral("<b>A2</b>"), QStringLiteral("192.0.2.21"), nothing());
        panel.refresh();
        // Fatal on purpose: the lines below dereference item(1), which would be null with fewer
        // rows.
        ASSERT_EQ(panel.count(), 2);
        SCOPED_TRACE(panel.item(1)->text().toStdString());
        EXPECT_EQ(panel.item(1)->data(Qt::UserRole).toString(), QString::fromLatin1(step.state));
        EXPECT_EQ(panel.item(1)->foreground().color() == QColor(Qt::red), step.red);
        EXPECT_EQ(panel.item(0)->data(Qt::UserRole).toString(), QStringLiteral("polling"));
    }
    EXPECT_EQ(panel.item(1)->text(), QStringLiteral("F1  192.0.2.20  15 s  lost"));
}

TEST(DisplayUnitsPanel, NamesTheOtherAddressWhenTwoUseOneUnitIdAndGreysAMovedOne)
{
    FakeClock clock;
    UnitHealthStore health(clock);
    DisplayUnitsPanel panel(health);
    health.recordCheck(QStringLiteral("F1"), QStringLiteral("192.0.2.20"), nothing());
    health.recordCheck(QStringLiteral("F1"), QStringLiteral("192.0.2.99"), nothing());
    panel.refresh();
    EXPECT_EQ(lines(panel),
              QStringList({QStringLiteral("F1  192.0.2.20  0 s  polling  (unit ID also used by 192.0.2.99)"),
                           QStringLiteral("F1  192.0.2.99  0 s  polling  (unit ID also used by 192.0.2.20)")}));
    EXPECT_NE(panel.item(0)->foreground(), QBrush()) << "a shared unit ID stands out";

    // 192.0.2.99 goes quiet while F1 keeps polling from 192.0.2.20: it has moved, not died.
    for (int poll = 0; poll < 6; ++poll) {
        // Six polls of 3 s make the other address 18 s old, beyond the 15 s at which a unit counts
        // as lost in the test above. It is expected as moved because the same ID still polls from
        // elsewhere.
        clock.advance(3000);
        health.recordCheck(QStringLiteral("F1"), QStringLiteral("192.0.2.20"), nothing());
    }
    panel.refresh();
    EXPECT_EQ(lines(panel), QStringList({QStringLiteral("F1  192.0.2.20  0 s  polling"),
                                         QStringLiteral("F1  192.0.2.99  18 s  moved")}));
    // Once the other address has moved, the ID is no longer shared: the note is gone from the text
    // and the row is back to the default brush.
    EXPECT_EQ(panel.item(0)->foreground(), QBrush());
    EXPECT_NE(panel.item(1)->foreground().color(), QColor(Qt::red));
}
