# The Qt-free core's files, one list per library: the top CMakeLists.txt builds
# the libraries from them, and so does the Windows build of the core's tests
# (tests/build/run_windows.sh). A file added here is built in both; what each library
# is, the top CMakeLists.txt says.

set(worm_rules_sources
  rules/Cell.h
  rules/Direction.h
  rules/FlyIn.h
  rules/Geometry.cpp rules/Geometry.h
  rules/LevelMaps.cpp rules/LevelMaps.h
  rules/Module1.cpp rules/Module1.h
  rules/Numbers.h
  rules/Steering.h
  rules/Step.cpp rules/Step.h
  rules/WallGrid.h
  rules/WormTable.h
)

set(worm_platform_sources
  platform/BeatTimer.cpp platform/BeatTimer.h
  platform/Box.h
  platform/Clock.h
  platform/Colour.h
  platform/Controls.h
  platform/FormEvents.h
  platform/MixingRandom.cpp platform/MixingRandom.h
  platform/Random.h
  platform/Scene.h
  platform/Shape.h
  platform/ShapeArray.h
  platform/Surface.h
  platform/SystemClock.cpp platform/SystemClock.h
  platform/Twips.h
  platform/Window.h
)

set(worm_game_sources
  game/Form1.cpp game/Form1.h
  game/Tick.cpp
  game/Food.cpp
  game/WormDrawing.cpp
  game/LevelLoader.cpp
  game/Steering.cpp
  game/Editor.cpp
  game/GameOptions.h
  game/LevelFile.cpp game/LevelFile.h
  game/EscapedBytes.cpp game/EscapedBytes.h
  game/Utf8.h
)

# Whoever includes this file gets full paths, wherever it builds from.
foreach(list worm_rules_sources worm_platform_sources worm_game_sources)
  list(TRANSFORM ${list} PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
endforeach()
