# The headless tests' files, one list per target: tests/CMakeLists.txt builds
# them on Linux, and the Windows build of the core's tests (tests/build/run_windows.sh)
# builds them for Windows. A file added here is built and run in both.

# The test kit's headless part: the fakes, the game fixture, the invariant
# check, without GoogleTest (the benchmarks link them too); and its helpers
# that fail a test through GoogleTest.
set(worm_test_fakes_sources
  support/Autopilot.cpp support/Autopilot.h
  support/Fakes.cpp support/Fakes.h
  support/Game.cpp support/Game.h
  support/Invariants.cpp
  support/Memory.cpp support/Memory.h
  support/Sanitizers.h
  support/Snapshot.cpp support/Snapshot.h
)
set(worm_test_support_sources support/Arrange.cpp support/Arrange.h)

# The rules alone: nothing but the rules library and GoogleTest.
set(worm_rules_tests_sources
  rules/FlyInTest.cpp
  rules/GeometryTest.cpp
  rules/LevelMapsTest.cpp
  rules/NumbersTest.cpp
  rules/SteeringTest.cpp
  rules/StepTest.cpp
)

# The game, headless.
set(worm_tests_sources
  game/EditorTest.cpp
  game/EditModeTest.cpp
  game/EscapedBytesTest.cpp
  game/FoodTest.cpp
  game/GameStateTest.cpp
  game/IdleTimerTest.cpp
  game/LevelFileTest.cpp
  game/LevelLoaderTest.cpp
  game/StartupTest.cpp
  game/SteeringTest.cpp
  game/TickTest.cpp
  game/WormDrawingTest.cpp
)

# The seam: the platform library, and the fake window its controls tell.
set(worm_platform_tests_sources
  platform/BeatTimerTest.cpp
  platform/ControlsTest.cpp
  platform/SystemClockTest.cpp
  platform/TwipsTest.cpp
)

# The test kit's own figures: the invariant check and the memory readings.
set(worm_kit_tests_sources
  kit/InvariantsTest.cpp
  kit/MemoryTest.cpp
)

# The headless storm's kit, and its program with its long runs.
set(worm_storm_support_sources
  storm/LongGame.cpp storm/LongGame.h
  storm/Storm.cpp storm/Storm.h
  storm/StormKit.cpp storm/StormKit.h
)
set(worm_storm_tests_sources
  storm/StormTest.cpp
  storm/CloseTest.cpp
  storm/LongTest.cpp
)

# The suite names that mark long runs: Long<Name>, also behind a
# parameterised suite's instance name ("Instance/LongSuite"). The one
# definition: the tests' registration labels them long, on Linux as in the
# Windows and arm64 builds, whose runs leave that label out; and the storms'
# kit reads the same pattern, so a long run outside such a suite fails.
set(WORM_LONG_SUITE "(^|/)Long[A-Z][^/]*$")

foreach(list worm_test_fakes_sources worm_test_support_sources worm_rules_tests_sources
             worm_tests_sources worm_platform_tests_sources worm_kit_tests_sources
             worm_storm_support_sources worm_storm_tests_sources)
  list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
