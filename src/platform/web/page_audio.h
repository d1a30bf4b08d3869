#pragma once
// The speaker through the page's WebAudio: each tone a square wave scheduled at the moment of
// the page's clock when the game's virtual clock reaches its start. The page starts its audio on
// the first key press or click, as browsers require; sounds before that are not heard.
namespace platform::web {

// A tone of `hz` from `startMillis` (the page's clock, performance.now) for `durationMillis`.
void scheduleTone(double startMillis, int hz, double durationMillis);
// Stops the sound at once and drops every tone scheduled.
void silenceTones();
void toggleMute();

}  // namespace platform::web
