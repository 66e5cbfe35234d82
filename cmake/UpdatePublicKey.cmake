# Checks the UpdatePublicKey cache option: empty (no signed updates) or the 128 hex digits of a
# P-256 public key, X then Y. Included by the top CMakeLists.txt; the native tests also run it as
# a script: cmake -DUpdatePublicKey=... -P cmake/UpdatePublicKey.cmake
function(check_update_public_key key)
  string(LENGTH "${key}" length)
  if(length EQUAL 0)
    return()
  endif()
  if(NOT length EQUAL 128 OR NOT key MATCHES "^[0-9A-Fa-f]+$")
    message(FATAL_ERROR "UpdatePublicKey must be 128 hex digits (X then Y of a P-256 public "
                        "key, as tools/sign_update.py --public-key prints it), or empty; it has "
                        "${length} characters")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  check_update_public_key("${UpdatePublicKey}")
endif()
