#pragma once
// The few entry points of the ALSA library that the speaker needs, looked up at run time:
// the program must start, silent, on a machine without the library, so it never links
// against it. A table of functions also lets a test stand in for a device that stalls or
// vanishes.

namespace tasto {

struct AlsaLibrary {
    struct Pcm;  // the library's snd_pcm_t, only ever handled by pointer

    // The library's constants for the requests made of it.
    static constexpr int streamPlayback = 0;
    static constexpr int openNonblocking = 1;
    static constexpr int formatS16LittleEndian = 2;
    static constexpr int formatS16BigEndian = 3;
    static constexpr int accessReadWriteInterleaved = 3;
    enum State : int {
        open,
        setup,
        prepared,
        running,
        underrun,
        draining,
        paused,
        suspended,
        disconnected
    };

    int (*pcmOpen)(Pcm** pcm, const char* name, int stream, int mode);
    int (*pcmSetParams)(Pcm* pcm, int format, int access, unsigned channels, unsigned rate,
                        int softResample, unsigned latencyUs);
    long (*pcmWritei)(Pcm* pcm, const void* frames, unsigned long count);
    int (*pcmStart)(Pcm* pcm);
    int (*pcmDrop)(Pcm* pcm);
    int (*pcmPrepare)(Pcm* pcm);
    int (*pcmState)(Pcm* pcm);
    int (*pcmDelay)(Pcm* pcm, long* frames);
    int (*pcmClose)(Pcm* pcm);
};

// The machine's libasound.so.2, loaded on first use and kept for the run; nullptr where it
// cannot be loaded. Its own error messages are switched off, since they would land in the
// middle of the screen.
const AlsaLibrary* systemAlsaLibrary();

}  // namespace tasto
