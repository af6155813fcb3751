#include "platform/FpuControl.h"

#include <QTest>

class TestFpuControl : public QObject {
    Q_OBJECT
private slots:
    void theDefaultWordGetsTheZeroDivideMask_data()
    {
        QTest::addColumn<unsigned>("defaultWord");
        QTest::addColumn<unsigned>("loaded");
        // 64-bit precision, nearest; zero-divide, invalid and overflow enabled.
        QTest::newRow("the usual Windows default") << 0x1332u << 0x1336u;
        QTest::newRow("already masked (glibc's default)") << 0x037Fu << 0x037Fu;
        QTest::newRow("every exception enabled") << 0x0340u << 0x0344u;
    }
    void theDefaultWordGetsTheZeroDivideMask()
    {
        QFETCH(unsigned, defaultWord);
        QFETCH(unsigned, loaded);
        QCOMPARE(fpu::withZeroDivideMasked(defaultWord), loaded);
    }

    void theCallClearsPendingExceptionsAndLoadsTheMask()
    {
#if defined(__i386__) || defined(__x86_64__)
        const unsigned saved = fpu::controlWord();
        // A masked zero-divide leaves its flag pending; then a word that unmasks it.
        volatile long double zero = 0;
        volatile long double quotient = 1.0L / zero;
        Q_UNUSED(quotient);
        QVERIFY(fpu::pendingExceptions() & fpu::kZeroDivideMask);
        fpu::setControlWord(0x037B);

        // The usual Windows default, on this processor's own x87 unit.
        fpu::maskZeroDivideException(0x1332);
        const unsigned windowsWord = fpu::controlWord();
        const unsigned pending = fpu::pendingExceptions();
        // This run time's own default.
        fpu::maskZeroDivideException();
        const unsigned word = fpu::controlWord();
        fpu::setControlWord(saved);

        QCOMPARE(pending, 0u);
        QCOMPARE(windowsWord & ~0x0040u, 0x1336u); // bit 6 is reserved and always reads back set
        QVERIFY(word & fpu::kZeroDivideMask);
        QCOMPARE(word, fpu::withZeroDivideMasked(fpu::runTimeDefaultWord()));
        volatile long double again = 1.0L / zero; // would trap with the mask bit clear
        QVERIFY(again > 0);
#else
        QSKIP("no x87 unit on this processor");
#endif
    }
};

QTEST_GUILESS_MAIN(TestFpuControl)
#include "tst_fpu_control.moc"
