# Clicks on what has no window of its own (sourced by real-input test
# scripts, with DISPLAY set): a menu bar's titles and a popup menu's items,
# found where the screen shows ink (text drawn on a window's face).
#
#   click_point X Y        a click of the left button there (xdotool)
#   screen_levels rows|columns L T R B
#                          the grey level (0-255) of each row (or column) of
#                          the screen rectangle, averaged across it, one a line;
#                          status 1 (and no levels) when the screen could not
#                          be captured: no levels prove no ink gone
#   ink_runs GAP MIN       (levels on standard input) the middles of the runs
#                          of levels darker than the lightest by more than 12,
#                          runs closer than GAP joined, runs shorter than MIN
#                          left out, as offsets, one a line; a level "-" is
#                          outside the face (neither ink nor face)
#   menu_bar_titles L T R B
#                          the x offsets of a menu bar's titles, one a line
#   popup_menu_items L T R B
#                          the y offsets of a popup menu's lines of text (its
#                          items; separators are thinner), one a line
screen_levels() {
  local scale="1x$(($5 - $3))!"
  [ "$1" = columns ] && scale="$(($4 - $2))x1!"
  # A level a line; none (grep's status 1) when nothing came through.
  (
    set -o pipefail
    import -window root png:- 2>/dev/null |
      convert - -crop "$(($4 - $2))x$(($5 - $3))+$2+$3" +repage -colorspace gray -scale "$scale" -depth 8 \
        -compress none pgm:- 2>/dev/null | tail -n +4 | tr -s ' \n' '\n' | grep -v '^$'
  )
}

ink_runs() {
  awk -v gap="$1" -v min="$2" '
    { v[n++] = $1; if ($1 != "-" && $1 + 0 > face) face = $1 + 0 }
    END {
      g = -1; last = -100
      for (i = 0; i < n; i++) if (v[i] != "-" && face - v[i] > 12) {
        if (i - last > gap) s[++g] = i
        e[g] = i; last = i
      }
      for (k = 0; k <= g; k++) if (e[k] - s[k] + 1 >= min) print int((s[k] + e[k]) / 2)
    }'
}

# Titles are more than 8 columns apart; a title's letters are closer.
menu_bar_titles() { screen_levels columns "$@" | ink_runs 8 1; }

# The items' text, right of the icon column; only the rows of the menu
# itself count, where its right margin shows the menu's face (its lightest
# level there): the popup's window also covers the title above the menu and
# reaches below its drawing.
popup_menu_items() {
  local l=$1 t=$2 r=$3 b=$4
  paste <(screen_levels rows $((l + 34)) "$t" $((r - 12)) "$b") <(screen_levels rows $((r - 10)) "$t" $((r - 6)) "$b") |
    awk '{ row[n] = $1; margin[n++] = $2; if ($2 > face) face = $2 }
         END { for (i = 0; i < n; i++) print (margin[i] >= face - 8) ? row[i] : "-" }' | ink_runs 2 4
}

# xdotool's move waits for the pointer to move, which it does not when it is
# there already (a second click on the same title).
click_point() {
  local X= Y=
  eval "$(xdotool getmouselocation --shell 2>/dev/null | grep -E '^[XY]=[0-9]+$')"
  if [ "$X" = "$1" ] && [ "$Y" = "$2" ]; then
    xdotool click 1
  else
    xdotool mousemove --sync "$1" "$2" click 1
  fi
}
