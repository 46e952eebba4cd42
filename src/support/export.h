// How the library's interface is exported.
#pragma once

#if !defined(_WIN32)
#define YELT_API __attribute__((visibility("default")))
#elif defined(YELT_BUILDING_LIBRARY)
#define YELT_API __declspec(dllexport)
#else
#define YELT_API __declspec(dllimport)
#endif

/// A kernel routine: a plain name, every argument by reference, the error word last. Unless its comment says
/// otherwise it returns 0, or reports once and returns 1.
#define YELT_ROUTINE extern "C" YELT_API
