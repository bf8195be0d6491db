#pragma once

#include <functional>

// Work that blocks the event loop for a while, a statement after another (a database brought up
// to date at start-up), beats a pulse before each statement. The start-up's splash installs one
// that shows the splash once the start has taken long, which its timer cannot do while the event
// loop is blocked. Statements of other threads (a cancellable read) do not beat it.
using TWorkPulse = std::function<void()>;

// Installs the pulse for the calling thread's statements; returns the previous one. An empty
// pulse removes it.
TWorkPulse InstallWorkPulse(TWorkPulse pulse);
void BeatWorkPulse();
