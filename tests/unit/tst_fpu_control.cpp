#include "platform/FpuControl.h"

#include <QTest>

class TestFpuControl : public QObject {
    Q_OBJECT
private slots:
    void zeroDivideIsMaskedOnTheDefaultWord()
    {
#if defined(__i386__) || defined(__x86_64__)
        const unsigned saved = fpu::controlWord();
        fpu::setControlWord(0x0372); // every exception enabled but precision and underflow
        fpu::maskZeroDivideException();
        // The run time's default (all masked, 64-bit precision, nearest) with zero-divide masked.
        QCOMPARE(fpu::controlWord(), 0x037Fu);
        QVERIFY(fpu::controlWord() & 0x0004u);
        volatile long double zero = 0;
        const long double quotient = 1.0L / zero; // would trap with the mask bit clear
        QVERIFY(quotient > 0);
        fpu::setControlWord(saved);
#else
        QSKIP("no x87 unit on this processor");
#endif
    }
};

QTEST_GUILESS_MAIN(TestFpuControl)
#include "tst_fpu_control.moc"
