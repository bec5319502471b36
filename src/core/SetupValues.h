#pragma once

#include "core/OperatorSettings.h"

#include <QString>

namespace lumivane {

// The four operator settings as the settings window edits them: both intervals within 1 to
// 99 seconds, the main scoreboard unit ID blank or two hexadecimal digits in upper case.
class SetupValues {
public:
    static constexpr int MinimumSeconds = 1;
    static constexpr int MaximumSeconds = 99;

    // The settings as the window shows and stores them: intervals brought into range, the
    // unit ID in upper case. Whatever the settings held, the window opens on usable values.
    static OperatorSettings normalized(OperatorSettings settings);
    static int clampSeconds(int seconds);
    static QString unitIdText(const QString& typed);
    // Blank (every unit) or two hexadecimal digits; a unit ID of one character would name
    // no display unit at all.
    static bool isUnitId(const QString& text);
    static QString invalidUnitIdMessage();
};

} // namespace lumivane
