// SPDX-License-Identifier: MIT
// The replays on the page. Every entry saved into the table keeps its replay in the browser's
// storage, in the folder replays/ beside QZ.SCO; "Your replays" lists them, each a download. A
// replay file chosen with "Watch a replay..." or dropped on the page is watched: the page
// starts again with it, and the keys are the viewer's (Space pauses, the arrows change the
// speed, Esc ends). page.js asks pirameloReplays for the run's words and files.
'use strict';

(function() {
const REPLAY_FOLDER = '/scores/replays';
const WATCH_PATH = '/watched.replay';
const SESSION_WATCH = 'piramelo-watch';
const SESSION_WATCH_NAME = 'piramelo-watch-name';

function storedReplays() {
  const FS = window.Module && window.Module.FS;
  if (!FS || !FS.analyzePath(REPLAY_FOLDER).exists) return [];
  return FS.readdir(REPLAY_FOLDER).filter((name) => name.endsWith('.replay')).sort();
}

function download(name) {
  const bytes = window.Module.FS.readFile(REPLAY_FOLDER + '/' + name);
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
  link.download = name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function showList() {
  const list = document.getElementById('replay-list');
  list.replaceChildren();
  const names = storedReplays();
  if (names.length === 0) list.textContent = 'No replays yet: a name entered in the table keeps one.';
  for (const name of names) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = 'control';
    button.textContent = name;
    button.addEventListener('click', () => download(name));
    button.addEventListener('mouseup', () => button.blur());
    list.appendChild(button);
  }
  list.hidden = !list.hidden;
}

function watch(file) {
  if (!file) return;
  file.text().then((text) => {
    sessionStorage.setItem(SESSION_WATCH, text);
    sessionStorage.setItem(SESSION_WATCH_NAME, file.name);
    const address = new URL(location.href);
    address.searchParams.delete('script');
    address.searchParams.delete('replay');
    address.searchParams.set('watch', '1');
    location.href = address.toString();
  });
}

function wire() {
  document.getElementById('replays').addEventListener('click', showList);
  document.getElementById('replays').addEventListener('mouseup', (event) => event.target.blur());
  document.getElementById('replay-file').addEventListener(
      'change', (event) => watch(event.target.files[0]));
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    watch(event.dataTransfer.files[0]);
  });
}

// The replay this run watches: [name, text], or null.
function watchOfRun() {
  const params = new URLSearchParams(location.search);
  if (params.get('watch') !== '1' || sessionStorage.getItem(SESSION_WATCH) === null) return null;
  return [sessionStorage.getItem(SESSION_WATCH_NAME), sessionStorage.getItem(SESSION_WATCH)];
}

window.pirameloReplays = {
  wire,
  watchOfRun,
  words: (watched) => (watched ? ['--watch', WATCH_PATH] : []),
  writeFiles: (watched) => {
    if (watched) window.Module.FS.writeFile(WATCH_PATH, watched[1]);
  },
  // What the game says while a replay is watched.
  watching: (text) => {
    document.title = 'Piramelo - ' + text;
    document.getElementById('status').textContent =
        text + '. Space pauses, the arrows change the speed, Esc ends.';
  },
};
})();
