# Cross-compiles for 64-bit Arm Linux with Debian's cross compiler and the
# arm64 Qt, which Multi-Arch installs beside the host's (qt6-base-dev:arm64);
# moc, rcc and uic are the host's. The arm64 preset; its programs run under
# qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Libraries and packages from /usr/lib/aarch64-linux-gnu, never the host's.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(QT_HOST_PATH /usr)
# The host's Qt packages lie in the build machine's own multiarch folder
# (x86_64-linux-gnu on amd64, aarch64-linux-gnu on an arm64 host, ...):
# dpkg names it, even inside a cross package build, where DEB_HOST_* is arm64;
# without dpkg-dev, the host compiler does.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
  OUTPUT_VARIABLE worm_build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT worm_build_multiarch)
  execute_process(COMMAND cc -print-multiarch
    OUTPUT_VARIABLE worm_build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT worm_build_multiarch)
  message(FATAL_ERROR "cannot tell the host's multiarch folder: neither"
    " dpkg-architecture (dpkg-dev) nor cc -print-multiarch names it")
elseif(NOT EXISTS /usr/lib/${worm_build_multiarch}/cmake/Qt6HostInfo)
  message(FATAL_ERROR "no host Qt in /usr/lib/${worm_build_multiarch}/cmake: install qt6-base-dev")
endif()
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${worm_build_multiarch}/cmake)
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig)
# The C library and loader of the cross compiler's own (libc6-arm64-cross).
# A cache entry, so that -DCMAKE_CROSSCOMPILING_EMULATOR= builds as a machine
# without qemu does: the tests built, no program of the target's run.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L /usr/aarch64-linux-gnu
  CACHE STRING "What runs the arm64 programs here")
