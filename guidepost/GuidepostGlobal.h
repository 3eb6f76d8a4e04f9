#pragma once
// Export macro of libGuidepost.
//
// CMake defines Guidepost_EXPORTS while the library itself is compiled.

#include <QtGlobal>

#if defined(Guidepost_EXPORTS)
#define GUIDEPOST_EXPORT Q_DECL_EXPORT
#else
#define GUIDEPOST_EXPORT Q_DECL_IMPORT
#endif
