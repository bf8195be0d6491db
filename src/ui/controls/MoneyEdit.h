#pragma once

#include "core/base/Money.h"

class TqdEdit;

// An amount as typed: exact to the cent, empty as 0; text that is not a number, or a number
// beyond what an amount holds, is refused with an error that names the text.
TMoney ReadMoney(const TqdEdit* edit);
// Shows the amount for editing; 0 shows empty.
void ShowMoney(TqdEdit* edit, TMoney amount);
