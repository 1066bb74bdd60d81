// A second start hands over to the running copy only when that copy confirms; a copy on its way
// out is waited for, and a start that can neither hand over nor run says so.
#include "platform/SingleInstance.h"
#include "support/FirstCopy.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtNetwork/QLocalSocket>
#include <gtest/gtest.h>

namespace {

const char* const Guard = "GuardTest";

// Connects as a plain client and sends nothing. The guard tested lives in the calling thread,
// whose event loop does not run here, so this proves a listening socket and not an answering copy.
bool someoneListens()
{
    QLocalSocket s;
    s.connectToServer(SingleInstance::socketName(Guard));
    return s.waitForConnected(500);
}

// A real running copy in a thread of its own: raised counts the hand-overs it confirmed.
class RealCopy : public QThread {
public:
    enum class State { Running, Ending, WindowClosed };
    // Returns once the thread has made its claim and taken on its state, so a second start cannot
    // overtake it. The members are initialised before start, since run reads them.
    explicit RealCopy(State state, int goneAfterMs = -1) : m_state(state), m_goneAfter(goneAfterMs)
    {
        start();
        while (!m_ready.load()) QThread::msleep(5);
    }
    // run uses members of this object, so the thread must have ended before they are destroyed.
    ~RealCopy() override { quit(); wait(); }
    int raised() const { return m_raised.load(); }
    bool primary() const { return m_primary.load(); }

protected:
    void run() override
    {
        {
            // Made inside run, so the guard belongs to this thread and exec delivers its signals.
            // The inner block destroys it as soon as the loop quits, which lets a waiting start
            // take over.
            SingleInstance guard(Guard);
            m_primary = guard.claim(300, 0) == SingleInstance::Role::Primary;
            if (m_state == State::Ending) guard.setEnding();
            QObject::connect(&guard, &SingleInstance::activationRequested, &guard, [&] {
                // The handler runs directly within the signal, so the ending state is set before
                // the guard's emit returns; the second start is then not confirmed and waits
                // instead of handing over.
                if (m_state == State::WindowClosed) guard.setEnding();   // as the program does
                else ++m_raised;
            });
            if (m_goneAfter >= 0) QTimer::singleShot(m_goneAfter, &guard, [this] { quit(); });
            m_ready = true;
            exec();
        }
    }

private:
    State m_state;
    int m_goneAfter;
    std::atomic<bool> m_ready{false}, m_primary{false};
    std::atomic<int> m_raised{0};
};

}  // namespace

TEST(SingleInstanceTest, SecondStartHandsOverOnlyOnConfirmation)
{
    using A = FirstCopy::Answers;
    using R = SingleInstance::Role;
    // claim(confirm 300 ms, wait 1500 ms)
    struct Fall { const char* why; bool first; A answers; int goneAfter; R role; int minMs; int maxMs; };
    // minMs proves a real wait and maxMs that it ends: a copy gone after 600 ms must let the claim
    // through from about 550 ms on, one that stays must use up the full 1500 ms before Failed.
    const Fall faelle[] = {
        {"nobody runs", false, A::Ok, -1, R::Primary, 0, 1000},
        {"running copy confirms", true, A::Ok, -1, R::HandedOver, 0, 1000},
        {"ending copy, gone after 600 ms", true, A::Ending, 600, R::Primary, 550, 1500},
        {"silent copy, gone after 600 ms", true, A::Nothing, 600, R::Primary, 550, 1700},
        {"ending copy that stays", true, A::Ending, -1, R::Failed, 1500, 3000},
        {"silent copy that stays", true, A::Nothing, -1, R::Failed, 1500, 3500},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.why);
        // Declared before both copies and so destroyed after them.
        OwnTempDir tmp;
        std::unique_ptr<FirstCopy> first;
        if (f.first) {
            first = std::make_unique<FirstCopy>(Guard, f.answers, f.goneAfter);
            ASSERT_TRUE(first->listening());
        }
        SingleInstance second(Guard);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(second.claim(300, 1500), f.role);
        EXPECT_GE(t.elapsed(), f.minMs);
        EXPECT_LE(t.elapsed(), f.maxMs);
        if (first) EXPECT_GE(first->asked(), 1);
        // The copy that runs now holds the guard; one that was turned away holds nothing.
        if (f.role == R::Primary) EXPECT_TRUE(someoneListens());
        if (f.role == R::Failed) EXPECT_FALSE(first->gone());
    }
}

TEST(SingleInstanceTest, RunningCopyConfirmsAndEndingCopyTellsSo)
{
    using S = RealCopy::State;
    using R = SingleInstance::Role;
    struct Fall { const char* why; S state; R role; int raised; };
    const Fall faelle[] = {
        {"running copy raises its window", S::Running, R::HandedOver, 1},
        {"ending copy, gone after 500 ms", S::Ending, R::Primary, 0},
        {"main window closed for good, gone after 500 ms", S::WindowClosed, R::Primary, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.why);
        OwnTempDir tmp;
        RealCopy first(f.state, f.state == S::Running ? -1 : 500);
        ASSERT_TRUE(first.primary());
        SingleInstance second(Guard);
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(second.claim(300, 5000), f.role);
        EXPECT_EQ(first.raised(), f.raised);
        // The 500 ms run from the first copy's start, a little before t, hence 450.
        if (f.role == R::Primary) EXPECT_GE(t.elapsed(), 450);
    }
}

TEST(SingleInstanceTest, TwoStartsAtOnceGiveOneRunningCopy)
{
    OwnTempDir tmp;
    std::atomic<int> primaries{0}, handedOver{0};
    // Each start raises the other's window only once that one confirms; both run event loops.
    auto start = [&] {
        SingleInstance g(Guard);
        const auto role = g.claim(300, 3000);
        if (role == SingleInstance::Role::Primary) {
            ++primaries;
            QEventLoop loop;
            // The winner has to keep its event loop running to confirm to the other start. It
            // leaves after 1500 ms, within the other's wait of 3000 ms, so a start that got no
            // confirmation would become primary too and make the count 2.
            QTimer::singleShot(1500, &loop, &QEventLoop::quit);
            loop.exec();
        } else if (role == SingleInstance::Role::HandedOver) {
            ++handedOver;
        }
    };
    // Which thread wins is up to the scheduler, so the race is run five times.
    for (int round = 0; round < 5; ++round) {
        primaries = 0;
        handedOver = 0;
        QThread* a = QThread::create(start);
        QThread* b = QThread::create(start);
        a->start();
        b->start();
        a->wait();
        b->wait();
        delete a;
        delete b;
        EXPECT_EQ(primaries.load(), 1) << "round " << round;
        EXPECT_EQ(handedOver.load(), 1) << "round " << round;
    }
}
