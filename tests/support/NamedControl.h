#pragma once

#include <QObject>
#include <QString>
#include <gtest/gtest.h>
#include <stdexcept>

namespace lumivane::test {

// Thrown where a test looks for a control that is not there: GoogleTest ends the test with
// the control's name, and the test never goes on with a null control.
class MissingControl : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The control of `window` with this object name and type. When there is none, the test fails
// naming it, and MissingControl ends the test (also where an event handler would swallow the
// exception, the failure stays).
template <typename T>
T* namedControl(const QObject& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found) {
        const std::string what = "no control " + name.toStdString() + " (" + T::staticMetaObject.className() + ") in "
                                 + window.metaObject()->className() + " " + window.objectName().toStdString();
        ADD_FAILURE() << what;
        throw MissingControl(what);
    }
    return found;
}

template <typename T>
T* namedControl(const QObject& window, const char* name)
{
    return namedControl<T>(window, QString::fromLatin1(name));
}

} // namespace lumivane::test
