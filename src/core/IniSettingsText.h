#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QSettings>

namespace lumivane {

// The text of a settings file where there is no registry: the INI layout Qt writes
// ([section], key=value, quoting and backslash escapes, %-escaped keys, "General" for the
// keys outside any section), read and written as plain text only.
//
// Qt's own INI reader also decodes values written as "@Variant(...)" or "@DateTime(...)"
// through its binary stream format, and a few damaged bytes there can make it reserve
// gigabytes before it notices. This program only ever stores text, so such a value is kept
// as the text it is, and every reader of a setting then falls back to its default.
namespace IniSettingsText {

QSettings::SettingsMap parse(QByteArrayView text);
QByteArray compose(const QSettings::SettingsMap& values);

// The settings format built on the two above, registered with QSettings once.
QSettings::Format format();

} // namespace IniSettingsText

} // namespace lumivane
