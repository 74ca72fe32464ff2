# The dependency table: each room (top-level folder) and what its files may #include besides
# their own room. An entry that is a folder admits everything below it; an entry that is a file
# admits that header only (a facade); "*" admits everything. The build gives each room only these
# folders and links it to their rooms; the IncludeArrows test checks every source against them.
# Adding a room is one line here, plus its outpost_room() call.
set(OUTPOST_ROOMS engine platform framework sdk game render app tools)
set(OUTPOST_ROOM_engine_MAY_INCLUDE "")
set(OUTPOST_ROOM_platform_MAY_INCLUDE engine)
set(OUTPOST_ROOM_framework_MAY_INCLUDE engine platform)
set(OUTPOST_ROOM_sdk_MAY_INCLUDE framework platform engine)
set(OUTPOST_ROOM_game_MAY_INCLUDE engine sdk/host/NymSDK.h)
set(OUTPOST_ROOM_render_MAY_INCLUDE engine)
set(OUTPOST_ROOM_app_MAY_INCLUDE "*")
set(OUTPOST_ROOM_tools_MAY_INCLUDE "")

# Third-party headers that only some folders may see: "<include prefix>=<folder>[,<folder>...]".
set(OUTPOST_THIRD_PARTY_ONLY_IN
  "SDL=render,app"
  "epoxy/=render,app"
  "GL/=render,app"
  "imgui=app"
  "bullet/=engine/physics"
  "btBullet=engine/physics"
  "Bullet=engine/physics"
  "LinearMath/=engine/physics"
  "recastnavigation/=engine/navigation"
  "Recast=engine/navigation"
  "Detour=engine/navigation"
  "curl/=platform/http"
  "httplib=tools")
