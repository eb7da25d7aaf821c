# Build settings that stand in for values the program would otherwise carry as
# literals. Each becomes a compile definition of the core library.
set(QV_SETTINGS_DEFINITIONS "")

# Pass phrase of the enciphered cloud credentials in config.ini. Stored values
# only move between builds that share it. Kept to letters and digits below 32
# characters so that it stays a plain single-byte text in AES-128 mode.
set(QV_CREDENTIAL_PASSPHRASE "r7kx2m9q" CACHE STRING "Pass phrase of the stored cloud credentials")
if(NOT QV_CREDENTIAL_PASSPHRASE MATCHES "^[A-Za-z0-9]+$")
  message(FATAL_ERROR "QV_CREDENTIAL_PASSPHRASE must be letters and digits only")
endif()
string(LENGTH "${QV_CREDENTIAL_PASSPHRASE}" qv_passphrase_length)
if(qv_passphrase_length GREATER 31)
  message(FATAL_ERROR "QV_CREDENTIAL_PASSPHRASE must be shorter than 32 characters")
endif()
list(APPEND QV_SETTINGS_DEFINITIONS QV_CREDENTIAL_PASSPHRASE="${QV_CREDENTIAL_PASSPHRASE}")

# The database administrator's password: the login of a connection that no
# open flow has set up yet, and the default of [Database] pwd in config.ini.
set(QV_ADMIN_PASSWORD "quillbore" CACHE STRING "Default database administrator password")
list(APPEND QV_SETTINGS_DEFINITIONS QV_ADMIN_PASSWORD="${QV_ADMIN_PASSWORD}")
