#pragma once

#include <QString>

// The start-up benchmark's finish line: when HARMOZ_EXIT_WHEN_SHOWN is set, the process ends
// (status 0, nothing torn down) right after the window named windowName was first painted and
// handed to the screen. Without the variable nothing is installed. Widgets only: the benchmark's
// bare program compiles this file as well.
void InstallExitWhenShown(const QString& windowName);
