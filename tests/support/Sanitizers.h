#pragma once

// Whether AddressSanitizer instruments this build: WORM_ASAN is 1 or 0.
// GCC says so by a macro; Clang, the sanitizer build's compiler, defines no
// such macro and answers __has_feature instead.
#if defined(__SANITIZE_ADDRESS__)
#define WORM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WORM_ASAN 1
#endif
#endif
#if !defined(WORM_ASAN)
#define WORM_ASAN 0
#endif
