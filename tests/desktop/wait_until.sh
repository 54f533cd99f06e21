# Sourced by the tests that wait on a window, a display or a host: they wait
# for the event itself (the check passes), polling it, never for a fixed
# time; the bound is generous (VANTEL_TEST_WAIT seconds, 120 unless set), so
# that a loaded machine is only slower, and a fault still ends the test.
wait_until() {  # COMMAND... : true once COMMAND succeeded, false at the bound
  local deadline=$((SECONDS + ${VANTEL_TEST_WAIT:-120}))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}
