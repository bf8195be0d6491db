#pragma once

#include <QString>
#include <functional>

// Runs the work once, right after the window named windowName (any top-level window when the
// name is empty) was first painted and handed to the screen: start-up work that the first window
// need not wait for. Works that wait for the same paint run in the order they were given.
// Widgets only: the start-up benchmark's bare program compiles this file as well.
void AfterFirstPaint(const QString& windowName, std::function<void()> work);
