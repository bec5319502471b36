#pragma once

#include "NamedControl.h"

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

namespace lumivane::test {

// Runs `step` on the next modal window once it is on screen, inside its own event loop, while
// `context` (a local of the test, or the window under test) lives: nothing of one test runs in
// a later one. `step` must close the window. A modal window that is not a T fails the test,
// naming both, and is closed, so that the test goes on instead of waiting for it; so is one
// in which `step` misses a control (namedControl).
template <typename T = QWidget, typename Step>
void onNextModal(const QObject& context, Step step)
{
    QTimer::singleShot(0, &context, [&context, step] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            onNextModal<T>(context, step);
            return;
        }
        T* expected = qobject_cast<T*>(modal);
        if (!expected) {
            ADD_FAILURE() << "the modal window is a " << modal->metaObject()->className() << " \""
                          << modal->windowTitle().toStdString() << "\", not a " << T::staticMetaObject.className();
            modal->close();
            return;
        }
        try {
            step(*expected);
        } catch (const MissingControl&) {
            modal->close();
        }
    });
}

} // namespace lumivane::test
