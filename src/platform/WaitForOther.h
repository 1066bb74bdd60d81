#pragma once
// Waits ms milliseconds of real time, without events, for another workstation to finish what it
// holds (a commit under way there). Not through the Clock seam: the other one runs in real time,
// in tests as well.
void waitForOther(int ms);
