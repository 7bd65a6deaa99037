// Screenshots are the same for every backend.
#include "platform/render/RenderBackend.h"

#include "platform/render/Screenshot.h"

namespace platform {

bool RenderBackend::saveScreenshot(const std::string &path) { return Screenshot::save(path); }

} // namespace platform
