# The layers of the tree, lowest first: a folder may include its own layer's folders and the
# layers below, never one above. The game folders keep their own order, lowest first: a game
# folder includes only itself and the folders before it. Read by the build (each game library may
# name only the libraries before it) and by the include check (cmake/CheckIncludeOrder.cmake).
set(CITYDRIVE_LAYERS engine kits game content "app server tools")
set(CITYDRIVE_GAME_ORDER persistence core ui interaction ownership map city tutorial population
  online missions multiplayer racing services)
