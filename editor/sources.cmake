# Portable core sources of this folder (built for both targets).
set(EDITOR_CORE_SOURCES)
# Sources only the DOS build uses.
set(EDITOR_DOS_SOURCES)
# Sources only the host build uses.
set(EDITOR_HOST_SOURCES)
