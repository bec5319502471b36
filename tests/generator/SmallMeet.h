#pragma once

#include "MeetBuilder.h"

namespace lumivane::test {

// Meet 1 "Spring Open": group 1 (women, four events), group 2 (men, six events), and the
// sessions "1" Morning, "2" Afternoon, "3" Evening and "O'B" Quoted.
inline MeetBuilder& addSmallMeet(MeetBuilder& meet)
{
    return meet
        .eventGroup(1, QStringLiteral("Women"),
                    {QStringLiteral("Vault"), QStringLiteral("Bars"), QStringLiteral("Beam"), QStringLiteral("Floor")})
        .eventGroup(2, QStringLiteral("Men"),
                    {QStringLiteral("FX"), QStringLiteral("PH"), QStringLiteral("SR"), QStringLiteral("VT"),
                     QStringLiteral("PB"), QStringLiteral("HB")})
        .meet(1, QStringLiteral("Spring Open"), 1)
        .session(1, QStringLiteral("1"), QStringLiteral("Morning"), 1)
        .session(1, QStringLiteral("2"), QStringLiteral("Afternoon"), 1)
        .session(1, QStringLiteral("3"), QStringLiteral("Evening"), 2)
        .session(1, QStringLiteral("O'B"), QStringLiteral("Quoted"), 1);
}

} // namespace lumivane::test
