#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>

namespace lumivane::test {

// The control of `window` with this object name; when there is none the test fails (and
// goes on with null), so a renamed control is reported by its name.
template <typename T>
T* namedControl(const QObject& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        ADD_FAILURE() << "no control " << qPrintable(name);
    return found;
}

template <typename T>
T* namedControl(const QObject& window, const char* name)
{
    return namedControl<T>(window, QString::fromLatin1(name));
}

} // namespace lumivane::test
