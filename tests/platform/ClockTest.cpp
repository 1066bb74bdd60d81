#include "platform/Clock.h"
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <gtest/gtest.h>

namespace {

struct EchteZeit {
    double vorher = Clock::scale();
    EchteZeit() { Clock::setScale(1.0); }
    ~EchteZeit() { Clock::setScale(vorher); }
};

} // namespace

// Work done in a fixed wait: the steps run in order while time is left, one not yet begun when
// the time is up is left out, and the wait lasts its time however long the steps take.
TEST(Clock, WaitDoingRunsStepsWithinTheWait)
{
    EchteZeit echt;
    struct Case { const char* why; int ms; std::vector<int> dauer; int laufen; int mindestens; };
    const Case cases[] = {
        {"quick steps all run, then the rest is waited", 300, {1, 1, 1}, 3, 300},
        {"a step begun runs whole; the next is left out", 50, {80, 80}, 1, 80},
        {"no steps: a plain wait", 50, {}, 0, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::vector<int> gelaufen;
        std::vector<std::function<void()>> schritte;
        for (size_t i = 0; i < c.dauer.size(); ++i)
            schritte.push_back([&gelaufen, &c, i] {
                gelaufen.push_back(int(i));
                QThread::msleep(c.dauer[i]);
            });
        QElapsedTimer t;
        t.start();
        Clock::waitDoing(c.ms, schritte);
        EXPECT_EQ(int(gelaufen.size()), c.laufen);
        for (int i = 0; i < int(gelaufen.size()); ++i) EXPECT_EQ(gelaufen[size_t(i)], i);
        EXPECT_GE(t.elapsed(), c.mindestens);
    }
    Clock::setScale(0);
    bool gelaufen = false;
    Clock::waitDoing(100, {[&] { gelaufen = true; }});
    EXPECT_FALSE(gelaufen) << "tests run the waits at zero, and the work with them";
}
