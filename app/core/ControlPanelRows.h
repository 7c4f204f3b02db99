// The Control Panel's four rows: one feature switch of the service each,
// its status line in both states and its button's text.
//
// Classes in this file: Feature, FeatureRow. Functions: FeatureRowOf,
// FeatureStatusText, FeatureButtonText, FeatureSwitch.
#ifndef ORVO_APP_CONTROLPANELROWS_H
#define ORVO_APP_CONTROLPANELROWS_H

#include "HostConfig.h"

namespace orvo::app {

enum class Feature : int {
  kSharedFolders = 0,
  kIncomingFolder,
  kVoiceCalls,
  kVideoCalls,
};
constexpr int kFeatureCount = 4;

struct FeatureRow {
  Feature feature;
  const char* enabledText;
  const char* disabledText;
  // The settings file's switch of the feature.
  bool HostConfig::*setting;
};

const FeatureRow& FeatureRowOf(Feature feature);

inline const char* FeatureStatusText(Feature feature, bool on) {
  const FeatureRow& row = FeatureRowOf(feature);
  return on ? row.enabledText : row.disabledText;
}

// The button offers the other state.
inline const char* FeatureButtonText(bool on) { return on ? "Disable" : "Enable"; }

inline bool& FeatureSwitch(HostConfig& config, Feature feature) { return config.*(FeatureRowOf(feature).setting); }

}  // namespace orvo::app

#endif  // ORVO_APP_CONTROLPANELROWS_H
