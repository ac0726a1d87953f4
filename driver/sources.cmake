# Portable core sources of this folder (built for both targets).
set(DRIVER_CORE_SOURCES)
# Sources only the DOS build uses.
set(DRIVER_DOS_SOURCES)
# Sources only the host build uses.
set(DRIVER_HOST_SOURCES)
