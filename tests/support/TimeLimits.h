#pragma once
// Time limits of tests. The build under AddressSanitizer (scripts/test-sanitized.sh) runs our
// code several times slower, so a limit is widened there; elsewhere it stands as written.
#include <QtCore/QtGlobal>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr qint64 kTimeLimitFactor = 8;
#else
inline constexpr qint64 kTimeLimitFactor = 1;
#endif

inline constexpr qint64 timeLimit(qint64 ms) { return ms * kTimeLimitFactor; }
