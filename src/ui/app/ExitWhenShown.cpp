/*
 * After the named window's first paint, syncs the display, flushes every C output stream and ends
 * with status 0, skipping all teardown.
 */
#include "ui/app/ExitWhenShown.h"

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "ui/app/FirstPaint.h"

void InstallExitWhenShown(const QString& windowName) {
  if (qEnvironmentVariableIsEmpty("HARMOZ_EXIT_WHEN_SHOWN")) return;
  AfterFirstPaint(windowName, [] {
    QGuiApplication::sync();
    std::fflush(nullptr);
    std::_Exit(0);
  });
}
