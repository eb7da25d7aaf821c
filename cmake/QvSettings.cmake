# Build settings that stand in for values the program would otherwise carry as
# literals. Each becomes a compile definition of the core library.
set(QV_SETTINGS_DEFINITIONS "")
