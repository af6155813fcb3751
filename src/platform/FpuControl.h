// The x87 floating-point control word (x86 only; elsewhere these do nothing).
#pragma once

namespace fpu {

// Clears the pending x87 exceptions and loads the run time's default control word with the
// zero-divide exception masked.
void maskZeroDivideException();

// The current x87 control word (0 where there is no x87 unit).
unsigned controlWord();
void setControlWord(unsigned word);

} // namespace fpu
