# When a Wine prefix counts as a finished template (sourced by
# tools/wine-run.sh, which makes templates and copies them, and by the
# emulated machine's scripts, which cache one for the guest).
#
# Which Wine made a prefix: Wine brings a prefix up to date when it was
# made by another version (by the date of its wine.inf), and rewrites the
# system files as it does, which copies share with their template. A
# template of another Wine is made anew, and so is a copy of one. A caller
# that sets wine_stamp (empty) before it sources this reads it with
# read_wine_stamp when it needs it.
read_wine_stamp() { wine_stamp=$(stat -c %Y /usr/share/wine/wine.inf 2>/dev/null); }
[ -n "${wine_stamp+set}" ] || read_wine_stamp
# The marks of wine-run.sh's prepare_prefix steps, in the prefix's folder:
prefix_marks=(.orvo-ready .orvo-crash-ends .orvo-theme-pinned .orvo-sound-devices .orvo-sdl-off .orvo-own-folders)

#   template_made PREFIX [STAMP]: PREFIX is a template finished by the Wine
#   of STAMP (this Wine's when not given)
template_made() {
  local made= stamp=${2-$wine_stamp}
  [ -n "$stamp" ] && [ -f "$1/.orvo-template" ] || return 1
  IFS= read -r made <"$1/.orvo-template"
  [ "$made" = "$stamp" ]
}

#   template_current PREFIX [STAMP]: ... and has every step (its copies
#   need none)
template_current() {
  local mark
  template_made "$1" "${2-$wine_stamp}" || return 1
  for mark in "${prefix_marks[@]}"; do [ -f "$1/$mark" ] || return 1; done
}
