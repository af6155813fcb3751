// The x87 floating-point control word (x86 only; elsewhere these do nothing).
#pragma once

namespace fpu {

inline constexpr unsigned kZeroDivideMask = 0x0004; // bit 2 of the control word

// The control word maskZeroDivideException loads: the run time's default word with the
// zero-divide exception masked, and nothing else changed.
constexpr unsigned withZeroDivideMasked(unsigned defaultWord)
{
    return defaultWord | kZeroDivideMask;
}

// The run time's default control word (0 where there is no x87 unit).
unsigned runTimeDefaultWord();

// Clears the pending x87 exceptions and loads the run time's default control word with the
// zero-divide exception masked.
void maskZeroDivideException(unsigned defaultWord = runTimeDefaultWord());

// The current x87 control word (0 where there is no x87 unit).
unsigned controlWord();
void setControlWord(unsigned word);
// The exception flags of the x87 status word that are set (0 where there is no x87 unit).
unsigned pendingExceptions();

} // namespace fpu
