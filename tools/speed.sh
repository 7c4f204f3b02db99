# A machine's speed as the scripts' own waits see it (sourced, not run).
#
#   orvo_speed_factor     prints ORVO_SPEED_FACTOR: how many times slower
#                         this machine runs than the ones the waits were
#                         chosen on, a whole number from 1 to 30 (the
#                         emulated machine's stage measures it and sets
#                         it); 1 when it is unset or anything else
#   orvo_scaled SECONDS   prints SECONDS (a whole number) times that factor
orvo_speed_factor() {
  local factor=${ORVO_SPEED_FACTOR:-1}
  [[ "$factor" =~ ^[1-9][0-9]?$ ]] && [ "$factor" -le 30 ] || factor=1
  echo "$factor"
}
orvo_scaled() { echo $(($1 * $(orvo_speed_factor))); }
