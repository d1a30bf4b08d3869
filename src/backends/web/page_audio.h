// SPDX-License-Identifier: MIT
#pragma once
// The page's WebAudio. The game renders the speaker into samples itself, with the desktop's
// band-limited square wave, and hands the page blocks of them, which it plays one after the
// other on its audio clock. The page starts its audio on the first key press or click, as
// browsers require; sounds before that are not heard.
namespace piramelo::backends::web {

inline constexpr int kPageSampleRate = 48000;

// How many samples the page can take now; -1 while it has no running audio.
int pageAudioRoom();
// The next block to play; the page copies it at once.
void playSamples(const float* samples, int count);
// A silent block: the page plays nothing and starts the next block after it.
void skipSamples(int count);
void toggleMute();

}  // namespace piramelo::backends::web
