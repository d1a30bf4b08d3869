// SPDX-License-Identifier: MIT
// The page as an app of its own: kept by a service worker (sw.js) so that it starts without the
// network after the first visit, brought up to date only as it starts, and holding the screen
// awake while a game is played.
'use strict';

window.pirameloStandalone = (function() {
  const SERVICE_WORKER = 'sw.js';
  // How long a start waits for a new version to say it has taken over; the page starts again
  // after it either way, so that its files all come from one version.
  const TAKE_OVER_MS = 10000;
  // Set for the start that follows a take-over, which does not look again.
  const TOOK_OVER = 'piramelo-took-over';

  // --- Offline and updates -----------------------------------------------------------------

  // A new version found during an earlier visit waits in the background: it takes over here, as
  // the page starts and before the game runs, and the page starts again with it. Never later,
  // so a game in progress keeps the files it started with. Resolves true when the page may go
  // on, false when it is starting again.
  async function startLatest() {
    if (!('serviceWorker' in navigator) || !navigator.serviceWorker.controller) return true;
    if (sessionStorage.getItem(TOOK_OVER) !== null) {
      sessionStorage.removeItem(TOOK_OVER);
      return true;
    }
    let registration;
    try {
      registration = await navigator.serviceWorker.getRegistration();
    } catch (error) {
      return true;
    }
    if (!registration || !registration.waiting) return true;
    const tookOver = new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('controllerchange', resolve, {once: true});
      setTimeout(resolve, TAKE_OVER_MS);
    });
    registration.waiting.postMessage('take over');
    await tookOver;
    sessionStorage.setItem(TOOK_OVER, '1');
    location.reload();
    return false;
  }

  // Called once the game's files are in: the service worker keeps them (they come from the
  // browser's cache by then, so a first visit does not fetch them twice) and looks for a new
  // version at every start.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    // Offline, the look for a new version fails; the page kept before still starts.
    navigator.serviceWorker.register(SERVICE_WORKER).catch((error) => {
      if (!navigator.serviceWorker.controller)
        console.warn('The page cannot be kept for offline use: ' + (error.message || error));
    });
  }

  // --- The screen kept awake during a game -------------------------------------------------

  const awake = {wanted: false, lock: null, asking: false, state: 'off'};

  function askForLock() {
    if (awake.lock || awake.asking || document.visibilityState !== 'visible') return;
    if (!navigator.wakeLock) {
      awake.state = 'unsupported';
      return;
    }
    awake.asking = true;
    navigator.wakeLock.request('screen').then((lock) => {
      awake.asking = false;
      awake.lock = lock;
      awake.state = 'held';
      lock.addEventListener('release', () => {
        awake.lock = null;
        if (awake.state === 'held') awake.state = 'off';
      });
      if (!awake.wanted) letGo();
    }, () => {
      awake.asking = false;
      awake.state = 'refused';
    });
  }

  function letGo() {
    if (!awake.lock) return;
    awake.state = 'off';
    awake.lock.release().catch(() => {});
    awake.lock = null;
  }

  function wantAwake(on) {
    awake.wanted = on;
    if (on) askForLock();
    else letGo();
  }

  // The trace says when a player's game runs: from its start, or from a turn of a
  // demonstration game that a key handed over, until the menu (or the end of the program).
  function traced(line) {
    if (line.startsWith('{"ev":"game"') || line.startsWith('{"ev":"turn"')) {
      if (!line.includes('"demo":true')) wantAwake(true);
    } else if (line.startsWith('{"ev":"menu"') || line.startsWith('{"ev":"exit"')) {
      wantAwake(false);
    }
  }

  // A lock goes when the page is hidden; it is asked for again when the page comes back.
  document.addEventListener('visibilitychange', () => {
    if (awake.wanted && document.visibilityState === 'visible') askForLock();
  });

  return {startLatest, keepForOffline, traced, awake: () => awake.state};
})();
