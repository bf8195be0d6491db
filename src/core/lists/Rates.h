#pragma once

#include <QString>

// A discount rate as typed: a number from 0 (free) to 1 (full price). Text that is not a number
// shows "折率不是有效的数字", a number outside 0 to 1 "折率必须在0和1之间, 请重新选择或输入",
// each in an error box that ends the asking command silently.
double CheckDiscount(const QString& text);
