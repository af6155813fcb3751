#include "platform/FpuControl.h"

#if defined(_MSC_VER) && !defined(__clang__)
// MSVC has no inline assembly on x64; these are in FpuControlMsvc.asm.
extern "C" unsigned short zandrelReadControlWord();
extern "C" void zandrelLoadControlWord(unsigned short word);
extern "C" void zandrelClearExceptions();
extern "C" unsigned short zandrelReadStatusWord();
#else
namespace {
unsigned short zandrelReadControlWord()
{
    unsigned short word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
void zandrelLoadControlWord(unsigned short word)
{
    __asm__ volatile("fldcw %0" : : "m"(word));
}
void zandrelClearExceptions()
{
    __asm__ volatile("fnclex");
}
unsigned short zandrelReadStatusWord()
{
    unsigned short status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status;
}
} // namespace
#endif

namespace fpu {
namespace {

// The run time's default is the word the process started with, as the run time set it up.
const unsigned startWord = zandrelReadControlWord();

} // namespace

unsigned runTimeDefaultWord()
{
    return startWord;
}

void maskZeroDivideException(unsigned defaultWord)
{
    // No-wait forms only: a pending exception that the old word leaves unmasked must not fire.
    zandrelClearExceptions();
    setControlWord(withZeroDivideMasked(defaultWord));
}

unsigned controlWord()
{
    return zandrelReadControlWord();
}

void setControlWord(unsigned word)
{
    zandrelLoadControlWord(static_cast<unsigned short>(word));
}

unsigned pendingExceptions()
{
    return zandrelReadStatusWord()
        & 0x3Fu; // invalid, denormal, zero-divide, overflow, underflow, precision
}

} // namespace fpu
