# The libraries of the game and of the machine below it, shared by the desktop and the browser
# builds. src/ itself is no include path: each library is given an include root of its own
# that holds links to the folders it may use and no others, so an include that points
# upwards (a rule that reaches for a screen, the machine that reaches for the game) fails to
# compile.

# An include root named `name` that shows the folders of src/ given after it, e.g. game/state.
function(piramelo_include_root name)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  foreach(folder IN LISTS ARGN)
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  set(PIRAMELO_INCLUDE_ROOT ${root} PARENT_SCOPE)
endfunction()

# The game, one static library per layer, each linked only to the layers below it:
#   state   the game state, the tables, the score table         -> the machine
#   actors  ZUMO, the SNAKE, the FRUIT and the tiles' rules     -> state
#   screens title, menu, option screens, bonus and pause screen,
#           high scores                                          -> actors
#   flow    start-up, the main loop, rounds, what follows a turn -> screens
# piramelo_game stands for the whole game.
function(piramelo_game_layers machine_target)
  set(below ${machine_target})
  set(visible)
  foreach(layer IN ITEMS state actors screens flow)
    list(APPEND visible game/${layer})
    file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/game/${layer}/*.cpp)
    add_library(piramelo_${layer} STATIC ${sources})
    piramelo_include_root(${layer} ${visible})
    target_include_directories(piramelo_${layer} PUBLIC ${PIRAMELO_INCLUDE_ROOT})
    target_link_libraries(piramelo_${layer} PUBLIC ${below} PRIVATE piramelo_warnings)
    set(below piramelo_${layer})
  endforeach()
  add_library(piramelo_game INTERFACE)
  target_link_libraries(piramelo_game INTERFACE piramelo_flow)
endfunction()
