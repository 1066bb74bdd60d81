#pragma once
#include <functional>
#include <vector>
// One seam for fixed waits and timer intervals, so that tests run them at zero.
namespace Clock {
// Waits ms milliseconds (scaled) while the event loop goes on; always processes pending events once.
void wait(int ms);
// The same wait, used for work that makes what follows it faster: the steps run one after the
// other while time is left (events are processed between them), then the rest of the time is
// waited. A step that has not begun when the time is up is left out; the wait is never shorter.
// At a scale of zero nothing runs.
void waitDoing(int ms, const std::vector<std::function<void()>>& steps);
// Timer intervals go through this too.
int interval(int ms);
// 1.0 in the program; tests set 0.
void setScale(double scale);
double scale();
}
