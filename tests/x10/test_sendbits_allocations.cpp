// Sending a frame must not allocate: it runs in a tight loop on the UI thread.
// This executable counts every global allocation to prove it.
#include "linerecorder.h"
#include "x10/linesignaller.h"
#include "x10/x10codes.h"

#include <QTest>

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> g_allocations{0};
}

// Qt's containers allocate through malloc and C++ through operator new, which
// in turn calls malloc: counting here sees both.
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *p, std::size_t size);

void *malloc(std::size_t size)
{
    ++g_allocations;
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    ++g_allocations;
    return __libc_calloc(count, size);
}

void *realloc(void *p, std::size_t size)
{
    ++g_allocations;
    return __libc_realloc(p, size);
}
}

class TestSendBitsAllocations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendingAFrameAllocatesNothing()
    {
        LineRecorder lines;
        const QString frame = X10::commandFrame(2, true, X10::Command::UnitOn, 3);
        const long before = g_allocations.load();
        sendBits(frame, lines, lines);
        QCOMPARE(g_allocations.load() - before, 0L);
        QCOMPARE(lines.log().size(), size_t(40 * 10));
    }

    void theCounterSeesQtAllocations()
    {
        const long before = g_allocations.load();
        const QString text(64, QLatin1Char('x'));
        QVERIFY(g_allocations.load() > before);
    }
};

QTEST_GUILESS_MAIN(TestSendBitsAllocations)
#include "test_sendbits_allocations.moc"
