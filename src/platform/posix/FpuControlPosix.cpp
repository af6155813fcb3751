#include "platform/FpuControl.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>

namespace fpu {

unsigned runTimeDefaultWord()
{
    return _FPU_DEFAULT;
}

void maskZeroDivideException(unsigned defaultWord)
{
    // No-wait forms only: a pending exception that the old word leaves unmasked must not fire.
    __asm__ volatile("fnclex");
    setControlWord(withZeroDivideMasked(defaultWord));
}

unsigned controlWord()
{
    fpu_control_t word = 0;
    _FPU_GETCW(word);
    return word;
}

void setControlWord(unsigned word)
{
    fpu_control_t value = static_cast<fpu_control_t>(word);
    _FPU_SETCW(value);
}

unsigned pendingExceptions()
{
    unsigned short status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status & 0x3Fu; // invalid, denormal, zero-divide, overflow, underflow, precision
}

} // namespace fpu

#else

namespace fpu {
unsigned runTimeDefaultWord()
{
    return 0;
}
void maskZeroDivideException(unsigned) { }
unsigned controlWord()
{
    return 0;
}
void setControlWord(unsigned) { }
unsigned pendingExceptions()
{
    return 0;
}
} // namespace fpu

#endif
