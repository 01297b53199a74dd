// Reading skeletons from data (runtime-internal).
#pragma once

#include <memory>
#include <string>

#include "platform/skeleton.h"
#include "platform/value.h"

namespace vd::runtime {

// Builds skeleton `name` from its parsed file; on failure nullptr and `error` says what and
// where. The file (positions in world units, angles in degrees):
//   {"bones": [{"name": N, "parent": N, "x": X, "y": Y, "rotation": R, "scaleX": S, "scaleY": S}],
//    "animations": {NAME: {"duration": SECONDS,
//        "bones": {BONE: {"rotate": [{"time": T, "angle": A}],
//                         "translate": [{"time": T, "x": X, "y": Y}],
//                         "scale": [{"time": T, "x": X, "y": Y}]}},
//        "events": [{"time": T, "name": N, "int": I, "float": F, "string": S}]}}}
// A parent is declared before its children; keys are in time order within the duration.
std::shared_ptr<SkeletonData> LoadSkeletonData(const Value& json, const std::string& name,
                                               std::string& error);

// Makes the data folder's skeletons/NAME.json files the assets of kind "skeleton".
void RegisterSkeletonAssets();

}  // namespace vd::runtime
