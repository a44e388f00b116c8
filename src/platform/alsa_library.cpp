#include "platform/alsa_library.h"

#include <dlfcn.h>

#include <optional>

namespace tasto {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                              const char* format, ...);

void ignoreError(const char*, int, const char*, int, const char*, ...) {}

template <typename Function>
bool find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

// The library stays loaded until the process ends: plugins it loads in turn may keep
// threads or state that an unload would pull from under them.
std::optional<AlsaLibrary> load() {
    void* library = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return std::nullopt;
    AlsaLibrary alsa{};
    int (*setErrorHandler)(ErrorHandler) = nullptr;
    bool complete = find(library, "snd_lib_error_set_handler", setErrorHandler) &&
                    find(library, "snd_pcm_open", alsa.pcmOpen) &&
                    find(library, "snd_pcm_set_params", alsa.pcmSetParams) &&
                    find(library, "snd_pcm_writei", alsa.pcmWritei) &&
                    find(library, "snd_pcm_start", alsa.pcmStart) &&
                    find(library, "snd_pcm_drop", alsa.pcmDrop) &&
                    find(library, "snd_pcm_prepare", alsa.pcmPrepare) &&
                    find(library, "snd_pcm_state", alsa.pcmState) &&
                    find(library, "snd_pcm_delay", alsa.pcmDelay) &&
                    find(library, "snd_pcm_close", alsa.pcmClose);
    if (!complete) {
        ::dlclose(library);
        return std::nullopt;
    }
    setErrorHandler(ignoreError);
    return alsa;
}

}  // namespace

const AlsaLibrary* systemAlsaLibrary() {
    static const std::optional<AlsaLibrary> alsa = load();
    return alsa ? &*alsa : nullptr;
}

}  // namespace tasto
