# The browser build (configured through emcmake by ./web): the same engine, game and scene
# sources, the SDL backend and the web platform layer, against the libraries scripts/web-deps
# builds from Debian's sources into POPGRID_WEB_DEPS. No tests, benchmarks or fuzzers here.
set(POPGRID_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH "Where scripts/web-deps installed the libraries")
set(WEB_INCLUDE ${POPGRID_WEB_DEPS}/include ${POPGRID_WEB_DEPS}/include/SDL2 ${POPGRID_WEB_DEPS}/include/bullet)
set(WEB_LIB ${POPGRID_WEB_DEPS}/lib)

function(popgrid_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  if(POPGRID_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

add_compile_options(-fexceptions)
add_link_options(-fexceptions)
add_compile_definitions(FMT_HEADER_ONLY)
include_directories(SYSTEM ${WEB_INCLUDE})

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "engine/backend/(sdl|web)/")
add_library(popgrid_engine STATIC ${ENGINE_SOURCES})
target_include_directories(popgrid_engine PUBLIC ${CMAKE_SOURCE_DIR})
popgrid_warnings(popgrid_engine)

# The headless target (PNG screenshots) has no use in a page.
file(GLOB_RECURSE SDL_SOURCES CONFIGURE_DEPENDS engine/backend/sdl/*.cpp engine/backend/web/*.cpp)
list(FILTER SDL_SOURCES EXCLUDE REGEX "SdlHeadlessTarget.cpp")
add_library(popgrid_sdl STATIC ${SDL_SOURCES})
target_link_libraries(popgrid_sdl PUBLIC popgrid_engine)
popgrid_warnings(popgrid_sdl)

file(GLOB_RECURSE GAME_SOURCES CONFIGURE_DEPENDS game/*.cpp)
add_library(popgrid_game STATIC ${GAME_SOURCES})
target_link_libraries(popgrid_game PUBLIC popgrid_engine)
popgrid_warnings(popgrid_game)

file(GLOB_RECURSE SCENE_SOURCES CONFIGURE_DEPENDS app/scene/*.cpp app/session/*.cpp app/bot/*.cpp)
add_library(popgrid_scene STATIC ${SCENE_SOURCES})
target_link_libraries(popgrid_scene PUBLIC popgrid_game)
popgrid_warnings(popgrid_scene)

# The page: index.html with the program, its wasm and the packed data (levels, tuning, fonts).
add_executable(popgrid browser/WebMain.cpp app/AppSetup.cpp app/RunReport.cpp)
set_target_properties(popgrid PROPERTIES OUTPUT_NAME index SUFFIX ".html")
target_compile_definitions(popgrid PRIVATE POPGRID_DATA_DIR="/data")
target_link_libraries(popgrid PRIVATE popgrid_scene popgrid_sdl
  ${WEB_LIB}/libSDL2_ttf.a ${WEB_LIB}/libfreetype.a ${WEB_LIB}/libSDL2.a
  ${WEB_LIB}/libbox2d.a ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a
  ${WEB_LIB}/libsqlite3.a idbfs.js)
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
target_link_options(popgrid PRIVATE
  -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sMINIFY_HTML=0 -sENVIRONMENT=web
  # SDL's audio resumes the browser's audio context at the first touch through this function.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/browser/library-funcs.json
  "-sEXPORTED_RUNTIME_METHODS=[\"FS\",\"ENV\",\"addRunDependency\",\"removeRunDependency\"]"
  "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/browser/shell.html" "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/browser/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans.ttf@${WEB_FONTS}/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONTS}/DejaVuSans-Bold.ttf@${WEB_FONTS}/DejaVuSans-Bold.ttf")
set_property(TARGET popgrid APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/browser/shell.html ${CMAKE_SOURCE_DIR}/browser/pre.js)
popgrid_warnings(popgrid)
