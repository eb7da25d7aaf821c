# Test servers on loopback, sourced by scripts/test. qv_services_start exports
# what the tests need to find them; qv_services_stop ends what it started.

qv_services_start() {
  :
}

qv_services_stop() {
  :
}
