# The headless tests' files, one list per target: tests/CMakeLists.txt builds
# them on Linux, and the Windows build of the core's tests (tests/unit/core)
# builds them for Windows. A file added here is built and run in both.

# The test kit's headless part: the fakes, the game fixture, the invariant check.
set(worm_test_support_sources
  support/Autopilot.cpp support/Autopilot.h
  support/Fakes.cpp support/Fakes.h
  support/Game.cpp support/Game.h
  support/Invariants.cpp
  support/Memory.cpp support/Memory.h
  support/Sanitizers.h
  support/Snapshot.cpp support/Snapshot.h
)

# The rules alone: nothing but the rules library and GoogleTest.
set(worm_rules_tests_sources
  rules/FlyInTest.cpp
  rules/GeometryTest.cpp
  rules/LevelMapsTest.cpp
  rules/NumbersTest.cpp
  rules/SteeringTest.cpp
  rules/StepTest.cpp
)

# The game and the seam, and the invariant check's own table.
set(worm_tests_sources
  game/EditorTest.cpp
  game/EditModeTest.cpp
  game/FoodTest.cpp
  game/GameStateTest.cpp
  game/IdleTimerTest.cpp
  game/LevelFileTest.cpp
  game/LevelLoaderTest.cpp
  game/StartupTest.cpp
  game/SteeringTest.cpp
  game/TickTest.cpp
  game/WormDrawingTest.cpp
  platform/BeatTimerTest.cpp
  platform/ControlsTest.cpp
  platform/SystemClockTest.cpp
  platform/TwipsTest.cpp
  unit/InvariantsTest.cpp
  unit/MemoryTest.cpp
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
# parameterised suite's instance name ("Instance/LongSuite"). The tests'
# registration labels them long, and the storms' kit reads the same pattern,
# so a long run outside such a suite fails. The Windows build leaves them out
# by GoogleTest's filter of the same names.
set(WORM_LONG_SUITE "(^|/)Long[A-Z][^/]*$")
set(WORM_LONG_FILTER "-Long*:*/Long*")

foreach(list worm_test_support_sources worm_rules_tests_sources worm_tests_sources
             worm_storm_support_sources worm_storm_tests_sources)
  list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
