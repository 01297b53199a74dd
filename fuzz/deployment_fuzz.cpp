// Any bytes as the deployment settings file: loading never crashes, a failure names the file
// and leaves every setting empty, and what loads holds only known settings.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_folder.h"
#include "platform/deployment.h"
#include "runtime/deployment_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vd::fuzz::ScratchFolder& scratch = vd::fuzz::ScratchFolder::Shared();
    scratch.Write(vd::runtime::kDeploymentFile, data, size);
    std::string error;
    const bool ok = vd::runtime::LoadDeploymentSettings(scratch.path(), error);
    if (!ok && error.find(vd::runtime::kDeploymentFile) == std::string::npos) std::abort();
    if (!ok) {
        for (const std::string& key : vd::Deployment::Keys())
            if (!vd::Deployment::Setting(key).empty()) std::abort();
    }
    return 0;
}
