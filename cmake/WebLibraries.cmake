# The web build's libraries, built by scripts/build-web-libs into build/web-libs/prefix,
# under the target names the desktop build uses. Included before the find_package calls.

set(POLYRUN_WEB_PREFIX "${CMAKE_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH "Where scripts/build-web-libs installed the web libraries")
if(NOT EXISTS "${POLYRUN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "The web libraries are missing from ${POLYRUN_WEB_PREFIX}: run scripts/build-web-libs (scripts/build-web does).")
endif()
list(PREPEND CMAKE_PREFIX_PATH "${POLYRUN_WEB_PREFIX}")
list(PREPEND CMAKE_FIND_ROOT_PATH "${POLYRUN_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${POLYRUN_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# SDL2_image was built with stb (reading) and miniz (PNG saving), yet its installed
# configuration still asks for libpng: an empty stand-in answers that question.
if(NOT TARGET PNG::PNG)
  add_library(PNG::PNG INTERFACE IMPORTED)
endif()

# Static-only builds of SDL2_ttf and SDL2_image export only their "-static" targets.
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_image REQUIRED)
foreach(lib SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    set_target_properties(${lib}::${lib} PROPERTIES INTERFACE_LINK_LIBRARIES ${lib}::${lib}-static)
  endif()
endforeach()

# Emscripten's own OpenAL (Web Audio underneath): headers in its sysroot, the library
# one of its JavaScript ones. Its FindOpenAL makes no target and points at a header
# folder that would hide the sysroot's, so the target is made here and nothing is found.
find_package(OpenAL REQUIRED)
if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  set_target_properties(OpenAL::OpenAL PROPERTIES INTERFACE_LINK_LIBRARIES "-lopenal")
endif()

# The sounds are read through vorbisfile: every one of them ships as OGG Vorbis, and the
# web links no libsndfile (engine/audio/AudioFile.cpp).
find_package(Vorbis REQUIRED CONFIG)

# The standard library of this toolchain has <coroutine> only as <experimental/coroutine>.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
add_compile_options(-Wno-deprecated-experimental-coroutine)
