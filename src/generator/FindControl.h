#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>

namespace lumivane {

// A window's control by its object name. The windows name every control that others look
// up, so a missing one is a fault of the program, not of its input.
template <typename T>
T* FindControl(const QObject& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        throw std::logic_error("the window has no control " + name.toStdString());
    return found;
}

} // namespace lumivane
