# The web build: the page (polyrun.html with its .js, .wasm and .data, the manifest,
# the service worker and the icon) and the headless runner for node (polyrun-node.js).
# Included at the end of the top-level CMakeLists.txt when building with emcc.

target_link_libraries(polyrun_engine_audio PRIVATE Vorbis::vorbisfile)
target_compile_definitions(polyrun_engine_audio PRIVATE POLYRUN_VORBISFILE=1)

# SDL_ttf's FreeType with only the modules the game's fonts use (engine/ui/FreeTypeModules.cpp).
target_include_directories(polyrun_engine_ui SYSTEM PRIVATE ${POLYRUN_WEB_PREFIX}/include/freetype2)

# ---- size where speed does not matter --------------------------------------------------
# The preset compiles for speed (-O2): what runs in every frame (the engine's core, physics,
# rasteriser, animation, sound and widgets, the run's components, the autopilot, the art
# painted before the first menu frame) keeps it. The code that runs once or on a press (the
# scenes' and panels' building, the saves, settings and statistics, replays and challenges,
# the start-up options, the state dump) is compiled for size: it is most of our code, and
# every 100 KB of compressed wasm is half a second of a first visit on a slow phone network.
# scripts/bench-web-frame measures the frame that this keeps fast.
set(POLYRUN_WEB_SIZE_FOLDERS content game/save game/screen game/extras engine/platform app CACHE STRING
    "Folders of our code compiled for size on the web (empty: all of it for speed)")
set(POLYRUN_WEB_SPEED_FILES
  content/ArtCanvas.cpp content/StageLooks.cpp content/StageBackdrops.cpp      # the art, at start-up
  content/GameSession.cpp content/MenuWidgets.cpp content/StageHud.cpp content/TouchLayout.cpp
  content/PlayerRigParts.cpp
  game/screen/CameraFollow.cpp game/screen/RewardsAdManager.cpp
  game/extras/Autopilot.cpp game/extras/AttractMode.cpp game/extras/BestRunGhost.cpp
  game/extras/ClearShapes.cpp game/extras/FloorShadows.cpp game/extras/GravityCue.cpp
  game/extras/HandedLayout.cpp game/extras/HapticCues.cpp game/extras/ReplayRecorder.cpp
  game/extras/RunFeedback.cpp game/extras/RunInvariants.cpp game/extras/RunSparkles.cpp
  game/extras/RunTally.cpp game/extras/SkyTwinkle.cpp
  engine/platform/Application.cpp engine/platform/Input.cpp
  app/Runner.cpp)
foreach(folder ${POLYRUN_WEB_SIZE_FOLDERS})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  foreach(source ${sources})
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${source})
    if(NOT relative IN_LIST POLYRUN_WEB_SPEED_FILES)
      set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS -Os)
    endif()
  endforeach()
endforeach()

# Build-time programs run under node, on the real file system.
set(POLYRUN_NODE_LINK_OPTIONS -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
target_link_options(polyrun_synth PRIVATE ${POLYRUN_NODE_LINK_OPTIONS})
target_link_options(polyrun_icon PRIVATE ${POLYRUN_NODE_LINK_OPTIONS})
target_link_options(polyrun_glyphs PRIVATE ${POLYRUN_NODE_LINK_OPTIONS})

# ---- the fonts, cut down to the game's characters ----------------------------------------
# polyrun_glyphs lists the characters of every text the game can show (the string literals
# of its code and the dialogue); the fonts keep only those, and the build stops when a font
# lacks one of them.
find_program(POLYRUN_PYFTSUBSET pyftsubset REQUIRED)
find_program(POLYRUN_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)  # the one with fontTools
set(POLYRUN_TEXT_SOURCES "")
foreach(dir ${POLYRUN_TEXT_DIRS})
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.h)
  list(APPEND POLYRUN_TEXT_SOURCES ${found})
endforeach()
set(POLYRUN_FONT_CHARS ${CMAKE_BINARY_DIR}/fonts/characters.txt)
add_custom_command(
  OUTPUT ${POLYRUN_FONT_CHARS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/fonts
  COMMAND polyrun_glyphs ${POLYRUN_FONT_CHARS} --text ${CMAKE_SOURCE_DIR}/assets/dialog.tsv --source ${POLYRUN_TEXT_SOURCES}
  DEPENDS polyrun_glyphs ${POLYRUN_TEXT_SOURCES} ${CMAKE_SOURCE_DIR}/assets/dialog.tsv
  COMMENT "Listing the characters of the game's texts"
  VERBATIM)
set(POLYRUN_WEB_FONTS "")
foreach(font DejaVuSans DejaVuSans-Bold)
  set(out ${CMAKE_BINARY_DIR}/fonts/${font}.ttf)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${POLYRUN_PYFTSUBSET} /usr/share/fonts/truetype/dejavu/${font}.ttf --unicodes-file=${POLYRUN_FONT_CHARS}
            --output-file=${out}.part
    COMMAND ${POLYRUN_SYSTEM_PYTHON} ${CMAKE_SOURCE_DIR}/tools/glyphs/check_fonts.py ${POLYRUN_FONT_CHARS} ${out}.part
    COMMAND ${CMAKE_COMMAND} -E rename ${out}.part ${out}
    DEPENDS ${POLYRUN_FONT_CHARS} ${CMAKE_SOURCE_DIR}/tools/glyphs/check_fonts.py
    COMMENT "Cutting ${font} down to the game's characters"
    VERBATIM)
  list(APPEND POLYRUN_WEB_FONTS ${out})
endforeach()
add_custom_target(polyrun_web_fonts DEPENDS ${POLYRUN_WEB_FONTS})

# ---- the page ----------------------------------------------------------------------------
# Everything the first menu needs, packed into polyrun.data under /assets (POLYRUN_ASSETS).
# The sounds are not: the page fetches them after the first menu frame, into the same
# folder, in this order: the menu's tune (POLYRUN_MUSIC_OGG starts with it), the effects a
# stage plays (a tenth of a megabyte, half a second of a slow phone network before the menu
# when they were packed), then the stages' tunes.
list(GET POLYRUN_MUSIC_OGG 0 menu_tune)
set(POLYRUN_SITE_MUSIC ${menu_tune})
foreach(f ${POLYRUN_AUDIO_FILES})
  if(NOT f MATCHES "^music_")  # the tunes are POLYRUN_MUSIC_OGG, from tools/
    list(APPEND POLYRUN_SITE_MUSIC ${POLYRUN_ASSET_DIR}/audio/${f})
  endif()
endforeach()
foreach(tune ${POLYRUN_MUSIC_OGG})
  if(NOT tune STREQUAL menu_tune)
    list(APPEND POLYRUN_SITE_MUSIC ${tune})
  endif()
endforeach()
set(POLYRUN_PAGE_FILES "")
list(APPEND POLYRUN_PAGE_FILES "${CMAKE_SOURCE_DIR}/assets/dialog.tsv@/assets/dialog.tsv")
foreach(font ${POLYRUN_WEB_FONTS})
  get_filename_component(n ${font} NAME)
  list(APPEND POLYRUN_PAGE_FILES "${font}@/assets/fonts/${n}")
endforeach()
set(POLYRUN_PRELOAD "")
foreach(f ${POLYRUN_PAGE_FILES})
  # One SHELL: group each, or CMake folds the repeated --preload-file words together.
  list(APPEND POLYRUN_PRELOAD "SHELL:--preload-file ${f}")
endforeach()

set_target_properties(polyrun PROPERTIES SUFFIX ".html")
# The link's own optimiser for size (the compiled code keeps its flags): 9 KB less compressed
# wasm and a smaller loader, the frame no slower (scripts/bench-web-frame); the page's
# script carries only its code for a browser.
target_link_options(polyrun PRIVATE -Oz -sENVIRONMENT=web)
target_link_options(polyrun PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -lidbfs.js
  -sEXPORTED_FUNCTIONS=_main,_polyrun_page_pause,_polyrun_page_resume,_polyrun_page_back,_polyrun_page_scene,_polyrun_page_state,_polyrun_page_asset_arrived,_polyrun_page_music,_polyrun_page_open_shared
  -sEXPORTED_RUNTIME_METHODS=ccall
  -sMINIFY_HTML=0
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/saves.js"
  ${POLYRUN_PRELOAD})
set_property(TARGET polyrun APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/shell.html ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/saves.js
  ${POLYRUN_WEB_FONTS})
add_dependencies(polyrun polyrun_assets polyrun_web_fonts)

# The home-screen icons, painted by the same tool as the desktop's.
set(POLYRUN_WEB_ICONS ${CMAKE_BINARY_DIR}/icons/polyrun-192.png ${CMAKE_BINARY_DIR}/icons/polyrun-512.png)
add_custom_command(
  OUTPUT ${POLYRUN_WEB_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons
  COMMAND polyrun_icon ${CMAKE_BINARY_DIR}/icons 192 512
  DEPENDS polyrun_icon
  COMMENT "Painting the page's icons"
  VERBATIM)
add_custom_target(polyrun_web_icons ALL DEPENDS ${POLYRUN_WEB_ICONS})

# ---- the site ----------------------------------------------------------------------------
# build/web/site holds only what a browser fetches, with precompressed copies: publish that
# folder. It is rebuilt whenever the page, its data, the music or the site's own files change.
find_program(POLYRUN_BROTLI brotli REQUIRED)
find_program(POLYRUN_GZIP gzip REQUIRED)
find_program(POLYRUN_OPTIPNG optipng REQUIRED)
set(POLYRUN_SITE_DIR ${CMAKE_BINARY_DIR}/site)
string(REPLACE ";" "|" site_music "${POLYRUN_SITE_MUSIC}")  # one word on the command line
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/site-build.txt
  COMMAND ${CMAKE_COMMAND} -DBIN=${CMAKE_BINARY_DIR} -DSRC=${CMAKE_SOURCE_DIR} -DSITE=${POLYRUN_SITE_DIR}
          -DSTAMP=${CMAKE_BINARY_DIR}/site-build.txt
          -DBROTLI=${POLYRUN_BROTLI} -DGZIP=${POLYRUN_GZIP} -DOPTIPNG=${POLYRUN_OPTIPNG} -DMUSIC=${site_music}
          -P ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
  DEPENDS polyrun ${POLYRUN_WEB_ICONS} ${POLYRUN_SITE_MUSIC} ${CMAKE_SOURCE_DIR}/cmake/WebSite.cmake
          ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
  COMMENT "Assembling the site in ${POLYRUN_SITE_DIR}"
  VERBATIM)
add_custom_target(polyrun_site ALL DEPENDS ${CMAKE_BINARY_DIR}/site-build.txt)

# ---- the headless runner for node --------------------------------------------------------
add_executable(polyrun_node ${APP_SOURCES})
target_include_directories(polyrun_node PRIVATE ${CMAKE_BINARY_DIR}/layers/app)
target_link_libraries(polyrun_node PRIVATE polyrun_game)
set_target_properties(polyrun_node PROPERTIES OUTPUT_NAME polyrun-node SUFFIX ".js")
target_link_options(polyrun_node PRIVATE ${POLYRUN_NODE_LINK_OPTIONS})
target_link_options(polyrun_node PRIVATE -Oz)  # optimised as the page's wasm is, for the benchmark
add_dependencies(polyrun_node polyrun_assets)
