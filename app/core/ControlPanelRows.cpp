/*
 * Ties each feature to its two status texts and its HostConfig switch, in one table that the
 * header's inline helpers read through FeatureRowOf.
 */
#include "ControlPanelRows.h"

namespace orvo::app {

namespace {

// Rows must stand in the order of the enum, as the lookup is by position: kVoiceCalls is 2 and
// takes the third row.
const FeatureRow kFeatureRows[kFeatureCount] = {
    {Feature::kSharedFolders, "Share local files: Enabled", "Share local files: Disabled",
     &HostConfig::enableSharedFolders},
    {Feature::kIncomingFolder, "Accept incoming files: Enabled", "Accept incoming files: Disabled",
     &HostConfig::enableIncomingFolder},
    {Feature::kVoiceCalls, "Accept voice calls: Enabled", "Accept voice calls: Disabled", &HostConfig::enableAudioCall},
    {Feature::kVideoCalls, "Accept video calls: Enabled", "Accept video calls: Disabled", &HostConfig::enableVideoCall},
};

}  // namespace

const FeatureRow& FeatureRowOf(Feature feature) { return kFeatureRows[static_cast<int>(feature)]; }

}  // namespace orvo::app
