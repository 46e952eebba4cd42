// How the host's operations are linked.
#pragma once

#if !defined(_WIN32)
#define YELT_HOST_API __attribute__((visibility("default")))
#elif defined(YELT_BUILDING_HOST)
#define YELT_HOST_API __declspec(dllexport)
#else
#define YELT_HOST_API __declspec(dllimport)
#endif

/// A host routine with a plain name. Unless its comment says otherwise it answers 0, or 1 for failure or "none".
#define YELT_HOST_ROUTINE extern "C" YELT_HOST_API

/// A block of memory that the host shares with the library.
#define YELT_HOST_DATA extern "C" YELT_HOST_API
