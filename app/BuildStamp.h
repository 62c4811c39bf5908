#pragma once

#include <QtGlobal>

// Seconds since 1970-01-01 00:00 UTC at which this program was built. Defined
// in a source file that the build writes (cmake/WriteBuildStamp.cmake).
qint64 BuildTimeStamp();
