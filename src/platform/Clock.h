#pragma once
// One seam for fixed waits and timer intervals, so that tests run them at zero.
namespace Clock {
// Waits ms milliseconds (scaled) while the event loop goes on; always processes pending events once.
void wait(int ms);
// Timer intervals go through this too.
int interval(int ms);
// 1.0 in the program; tests set 0.
void setScale(double scale);
double scale();
}
