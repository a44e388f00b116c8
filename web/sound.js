// The program's signals through Web Audio. A browser lets a page sound only after a user's
// gesture, so the audio starts on the first key; before that the program's signals keep
// their timing in silence.

export class Sound {
  constructor() {
    this.context = null;
  }

  // Called on every key until the audio runs.
  start() {
    if (this.context?.state === 'running') return;
    const AudioContext = window.AudioContext ?? window.webkitAudioContext;
    if (!AudioContext) return;
    this.context ??= new AudioContext();
    this.context.resume().catch(() => {});
  }

  // 0 while the page may not sound.
  sampleRate() {
    return this.context?.state === 'running' ? this.context.sampleRate : 0;
  }

  // 16-bit samples at sampleRate(), played at once; the program waits their time itself.
  play(samples) {
    const buffer = this.context.createBuffer(1, samples.length, this.context.sampleRate);
    const channel = buffer.getChannelData(0);
    for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
    const source = this.context.createBufferSource();
    source.buffer = buffer;
    source.connect(this.context.destination);
    source.start();
  }
}
