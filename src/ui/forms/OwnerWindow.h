#pragma once

class QCoreApplication;
class QWidget;

// The window that a box or dialog opened by a command belongs to: the modal window that is up,
// else the active window, else the window that was active last. Right after a file dialog closes
// no window is active yet, and a box that belongs to no window opens behind a list window that
// stays on top.
QWidget* OwnerWindow();

// Follows the activations of windows for OwnerWindow; the application installs it once.
void FollowActiveWindows(QCoreApplication* application);
