#pragma once
// Sound through OpenAL (OpenAL Soft on the desktop, the browser's Web Audio
// under emscripten with -lopenal). ALSOFT_DRIVERS=null gives a silent device.
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"

namespace nw {

// Opens the default device; null (with the reason in *why) when there is none.
std::unique_ptr<AudioBackend> open_openal_backend(std::string* why = nullptr);

}  // namespace nw
