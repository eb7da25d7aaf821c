# scripts/check-hardening on small programs each built without one
# protection: it must fail naming that one alone, and pass the program built
# with them all.
# Run as cmake -DCHECK=<check-hardening> -DPROBE_<variant>=<program>... -P.
cmake_policy(VERSION 3.25)

# variant, what the check must say (empty: passes)
set(cases
    "all|"
    "no_pie|not PIE"
    "no_relro|no RELRO"
    "no_bindnow|no BIND_NOW"
    "no_stack_protector|no stack protector"
    "no_fortify|no FORTIFY: calls snprintf")

set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 variant)
  list(GET fields 1 expected)
  set(probe "${PROBE_${variant}}")
  execute_process(COMMAND "${CHECK}" "${probe}" RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  string(STRIP "${out}${err}" said)
  if(expected STREQUAL "")
    if(NOT status EQUAL 0 OR NOT said STREQUAL "")
      list(APPEND failures "${variant}: expected a pass, got ${status}: ${said}")
    endif()
  elseif(NOT status EQUAL 1 OR NOT said MATCHES "^[^\n]*: ${expected}[^\n]*$")
    list(APPEND failures "${variant}: expected status 1 and '${expected}' alone, got ${status}: ${said}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "The hardening check misjudged:\n  ${text}")
endif()
list(LENGTH cases count)
message(STATUS "The hardening check judged ${count} programs right")
