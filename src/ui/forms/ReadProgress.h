#pragma once

#include <QString>

#include "core/db/CancellableRead.h"

class QWidget;

// Runs a long read on a connection of its own (TCancellableRead) while the screen stays painted.
// After a short moment a progress window says what is being read, with 取消, which ends the
// statement in the database; the command then ends quietly. The read's error reaches the caller.
void RunReadWithProgress(QWidget* parent, const QString& text, const TCancellableRead::TRead& read);
