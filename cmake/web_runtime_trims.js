// SPDX-License-Identifier: MIT
// Pieces of emscripten's run-time that the page's program links but never calls, each put in
// place of the library's own, linked by web.cmake: a smaller piramelo.js.
mergeInto(LibraryManager.library, {
  // The C++ library's locale brings in the formatting of dates with the streams; the game writes
  // no date, and the library's own (with its tables of day and month names) is some 1.5 KB of the
  // download gzipped. A call would be a fault of the build, and says so.
  strftime_l: function() {
    abort('strftime_l: the page formats no dates');
  },
});
