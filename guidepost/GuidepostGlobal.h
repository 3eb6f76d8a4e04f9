#pragma once
// Export macro of libGuidepost.
//
// Every target shares one precompiled header, so the library is built without a define of its
// own. Linux exports with default visibility on both sides, hence Q_DECL_EXPORT always; a
// Windows build defines GUIDEPOST_BUILD when compiling the library and imports otherwise.

#include <QtGlobal>

#if defined(Q_OS_WIN) && !defined(GUIDEPOST_BUILD)
#define GUIDEPOST_EXPORT Q_DECL_IMPORT
#else
#define GUIDEPOST_EXPORT Q_DECL_EXPORT
#endif
