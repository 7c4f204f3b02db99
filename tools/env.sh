# Shared paths of the set-up, build and test scripts (sourced, not run).
# The cross-built third-party libraries live outside the work tree, so that
# a fresh clone (CI) on the same machine reuses them and nothing of theirs
# can be committed.
: "${ORVO_DEPS:=/opt/orvo5-deps}"
export ORVO_DEPS
