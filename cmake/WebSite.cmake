# Assembles the deployable site from the web build: only what a browser fetches, each large
# file with a brotli and a gzip copy beside it for servers that send precompressed files.
# The build's name is a hash of what the site holds, written into the page and the service
# worker: a changed build opens a new offline cache and the old one is deleted.
#   cmake -DBIN=<build dir> -DSRC=<source dir> -DSITE=<site dir> -DSTAMP=<file for the build's name>
#         -DBROTLI=<brotli> -DGZIP=<gzip> -DOPTIPNG=<optipng> -DMUSIC=<ogg files, joined by |>
#         -P cmake/WebSite.cmake
foreach(v BIN SRC SITE STAMP BROTLI GZIP OPTIPNG)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "WebSite.cmake: ${v} is not set")
  endif()
endforeach()

# site path -> file it comes from. The page's three files come first (the loading bar
# counts them), then the sounds in the order the page fetches them.
set(entries
  "polyrun.js=${BIN}/polyrun.js"
  "polyrun.wasm=${BIN}/polyrun.wasm"
  "polyrun.data=${BIN}/polyrun.data"
  "polyrun.html=${BIN}/polyrun.html"
  "sw.js=${SRC}/web/sw.js"
  "manifest.webmanifest=${SRC}/web/manifest.webmanifest"
  "icons/polyrun-192.png=${BIN}/icons/polyrun-192.png"
  "icons/polyrun-512.png=${BIN}/icons/polyrun-512.png")
string(REPLACE "|" ";" MUSIC "${MUSIC}")
foreach(ogg ${MUSIC})
  get_filename_component(n "${ogg}" NAME)
  list(APPEND entries "audio/${n}=${ogg}")
endforeach()

file(REMOVE_RECURSE "${SITE}")
set(digest "")
set(sizes "")
foreach(e ${entries})
  string(REGEX REPLACE "=.*" "" rel "${e}")
  string(REGEX REPLACE "^[^=]*=" "" from "${e}")
  if(NOT EXISTS "${from}")
    message(FATAL_ERROR "WebSite.cmake: ${from} is missing")
  endif()
  file(SHA256 "${from}" h)
  string(APPEND digest "${rel} ${h}\n")
  get_filename_component(dir "${SITE}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  if(rel MATCHES "\\.png$")
    # The icon painter stores its pixels uncompressed; a browser fetches the small icon on
    # the first visit, beside the game's own files.
    execute_process(COMMAND "${OPTIPNG}" -quiet -o2 -out "${SITE}/${rel}" "${from}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "WebSite.cmake: optipng failed on ${rel}")
    endif()
  else()
    file(COPY_FILE "${from}" "${SITE}/${rel}")
  endif()
  # The page downloads these itself and shows how far it is.
  if(rel MATCHES "^(polyrun\\.(js|wasm|data)|audio/.*)$")
    file(SIZE "${from}" n)
    string(APPEND sizes "\"${rel}\": ${n}, ")
  endif()
endforeach()
string(SHA256 build "${digest}")
string(SUBSTRING "${build}" 0 16 build)

foreach(f polyrun.html sw.js)
  file(READ "${SITE}/${f}" text)
  string(REPLACE "@POLYRUN_BUILD@" "${build}" text "${text}")
  string(REPLACE "/*@POLYRUN_SIZES@*/" "${sizes}" text "${text}")
  file(WRITE "${SITE}/${f}" "${text}")
endforeach()

# Precompressed copies of what compresses (PNG and OGG are compressed already).
file(GLOB_RECURSE files RELATIVE "${SITE}" "${SITE}/*")
foreach(rel ${files})
  if(NOT rel MATCHES "\\.(html|js|wasm|data|webmanifest)$")
    continue()
  endif()
  file(SIZE "${SITE}/${rel}" n)
  if(n LESS 1024)
    continue()
  endif()
  execute_process(COMMAND "${BROTLI}" --quality=11 --force --keep "${SITE}/${rel}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "WebSite.cmake: brotli failed on ${rel}")
  endif()
  execute_process(COMMAND "${GZIP}" -9 --no-name --force --keep "${SITE}/${rel}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "WebSite.cmake: gzip failed on ${rel}")
  endif()
endforeach()
file(WRITE "${STAMP}" "${build}\n")
message(STATUS "Site ${build} in ${SITE}")
