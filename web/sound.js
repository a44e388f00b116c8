// The program's signals through Web Audio. A browser lets a page sound only after a user's
// gesture, so the audio is let in on the first key; before that the program's signals keep
// their timing in silence. A running audio context costs the browser CPU even in silence,
// so it runs only while a signal plays.

export class Sound {
  constructor() {
    this.context = null;
    this.allowed = false;
    // Signals still sounding.
    this.playing = 0;
  }

  // Called on every key until the page may sound.
  start() {
    if (this.allowed) return;
    const AudioContext = window.AudioContext ?? window.webkitAudioContext;
    if (!AudioContext) return;
    this.context ??= new AudioContext();
    this.context.resume().then(() => {
      this.allowed = true;
      this.suspendWhenSilent();
    }).catch(() => {});
  }

  // 0 while the page may not sound.
  sampleRate() {
    return this.allowed ? this.context.sampleRate : 0;
  }

  // 16-bit samples at sampleRate(), played at once; the program waits their time itself.
  play(samples) {
    const buffer = this.context.createBuffer(1, samples.length, this.context.sampleRate);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.context.destination);
    ++this.playing;
    source.onended = () => {
      --this.playing;
      this.suspendWhenSilent();
    };
    this.context.resume().catch(() => {});
    source.start();
  }

  suspendWhenSilent() {
    if (this.playing === 0) this.context.suspend().catch(() => {});
  }
}
