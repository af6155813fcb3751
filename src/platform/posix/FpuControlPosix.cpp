#include "platform/FpuControl.h"

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>

namespace fpu {

void maskZeroDivideException()
{
    __asm__ volatile("fnclex");
    setControlWord(_FPU_DEFAULT | _FPU_MASK_ZM);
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

} // namespace fpu

#else

namespace fpu {
void maskZeroDivideException() { }
unsigned controlWord()
{
    return 0;
}
void setControlWord(unsigned) { }
} // namespace fpu

#endif
