# SPDX-License-Identifier: MIT
# The two commands a new player needs: `make play` and `make test`.
# Each first installs any missing Debian package, then builds with CMake.

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
CMAKE_FLAGS ?=
# The compiler cache, when there is one (the set-up step installs it): a build of what did not
# change takes the objects of the last one.
CCACHE_FLAG = $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

.PHONY: all deps configure build program play test test-asan bench format format-check clean install uninstall goldens

all: build

deps:
	@sh scripts/install-deps.sh

# Configures whenever the build folder has no build files, so that a configure cut short (its
# cache written, its Makefile not) is done again rather than leaving "No rule to make target".
configure:
	@if [ ! -f $(BUILD)/Makefile ] && [ ! -f $(BUILD)/build.ninja ]; then \
	  echo "+ cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPIRAMELO_WERROR=ON $(CCACHE_FLAG) $(CMAKE_FLAGS)"; \
	  cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DPIRAMELO_WERROR=ON $(CCACHE_FLAG) $(CMAKE_FLAGS); \
	fi

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# The program and what it installs with it (icons, menu entry, man page), without the tests.
program: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target piramelo_program

play: program
	./$(BUILD)/piramelo

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Writes the golden files of the headless tests (traces, shots, and the golden tour's frame logs,
# sound logs and traces) anew from the program as it is now: only after a change meant to alter
# what the game shows, sounds or does, and say in the commit message why each changed.
goldens: build
	sh tests/tools/update-goldens.sh ./$(BUILD)/piramelo

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIRAMELO_WERROR=ON -DPIRAMELO_SANITIZE=ON $(CCACHE_FLAG)
	cmake --build build-asan -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)

# The goals first, on the real program as a whole process; then the drawing's own costs and the
# window's pacing and input figures.
# Every part runs; `make bench` fails at the end when any goal was missed.
bench: build
	@sh scripts/install-deps.sh valgrind
	@status=0; \
	echo "Counting the instructions of the program as a whole process (valgrind, exact; about half a minute)..."; \
	sh bench/instructions/run.sh ./$(BUILD)/piramelo || status=1; \
	echo "Timing the program as a whole process: start-up, a virtual hour, the window (about two minutes)..."; \
	sh bench/window/run.sh ./$(BUILD)/piramelo-process-bench ./$(BUILD)/piramelo ./$(BUILD)/piramelo-window || status=1; \
	echo "Timing the drawing operations..."; \
	{ { ./$(BUILD)/piramelo-bench 2>&1 1>&3; echo $$? >$(BUILD)/bench.rc; } \
	  | grep -v 'Library was built as DEBUG' >&2; } 3>&1; [ "$$(cat $(BUILD)/bench.rc)" = 0 ] || status=1; \
	echo "Measuring the window: idle CPU, pacing, input and sound latency (about five minutes)..."; \
	sh bench/window/run.sh ./$(BUILD)/piramelo-window-bench || status=1; \
	exit $$status

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

# Also fails when a source, script or build file lacks the licence's SPDX line at its top
# (`python3 scripts/add-spdx.py` adds it), and when a C++ file's namespace is not its folder's.
format-check:
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')
	@command -v python3 >/dev/null || sh scripts/install-deps.sh python3
	python3 scripts/add-spdx.py --check
	python3 scripts/check_namespaces.py

clean:
	rm -rf build build-asan build-fuzz build-web build-web-test build-mutants build-deb

# The program, its menu entry and its icons under PREFIX (bin/, share/applications/,
# share/icons/hicolor/); through sudo when PREFIX is not writable. `make uninstall` removes
# what the last install from $(BUILD) put there, as listed in $(BUILD)/install_manifest.txt,
# then the folders the installs made ($(BUILD)/install_folders.txt) once they are empty.
PREFIX ?= /usr/local

install: program
	@if mkdir -p "$(PREFIX)" 2>/dev/null && [ -w "$(PREFIX)" ]; then sudo=""; else sudo="sudo"; fi; \
	echo "+ $$sudo cmake --install $(BUILD) --prefix $(PREFIX)"; \
	$$sudo cmake --install $(BUILD) --prefix "$(PREFIX)"

uninstall:
	@manifest=$(BUILD)/install_manifest.txt; folders=$(BUILD)/install_folders.txt; \
	if [ ! -f "$$manifest" ]; then echo "nothing to uninstall: no $$manifest"; exit 0; fi; \
	first=$$(head -n 1 "$$manifest"); \
	if [ -w "$$(dirname "$$first")" ]; then sudo=""; else sudo="sudo"; fi; \
	echo "+ $$sudo rm -f \$$(cat $$manifest)"; \
	tr '\n' '\0' < "$$manifest" | $$sudo xargs -0 rm -f && $$sudo rm -f "$$manifest" || exit 1; \
	if [ -f "$$folders" ]; then \
	  echo "+ $$sudo rmdir \$$(cat $$folders) (those left empty)"; \
	  while IFS= read -r folder; do \
	    [ -z "$$folder" ] || $$sudo rmdir "$$folder" 2>/dev/null || true; \
	  done < "$$folders"; \
	  $$sudo rm -f "$$folders"; \
	fi

# The readers of QZ.SCO, scripts, replays, the command line and the settings file under libFuzzer with the address and
# undefined-behaviour sanitizers (clang), FUZZ_SECONDS each; see fuzz/CMakeLists.txt.
FUZZ_SECONDS ?= 60

.PHONY: fuzz soak mutants

fuzz:
	@sh scripts/install-deps.sh clang libclang-rt-14-dev
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DPIRAMELO_FUZZ=ON -DPIRAMELO_TESTS=OFF -DPIRAMELO_BENCH=OFF -DPIRAMELO_WERROR=ON
	cmake --build build-fuzz -j $(JOBS) --target piramelo_fuzzers
	sh fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

# SOAK_HOURS virtual hours of random input (seed in tests/support/random_script.h) in the
# sanitizer build; the run's script, trace and QZ.SCO stay in build-asan/soak/.
SOAK_HOURS ?= 10

soak: deps
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPIRAMELO_WERROR=ON -DPIRAMELO_SANITIZE=ON $(CCACHE_FLAG)
	cmake --build build-asan -j $(JOBS) --target piramelo_tests
	PIRAMELO_SOAK_HOURS=$(SOAK_HOURS) PIRAMELO_SOAK_DIR=build-asan/soak \
	  ./build-asan/tests/piramelo_tests --gtest_filter='Soak.*'

# The game in the browser, built with Debian's emscripten: build-web/ holds index.html,
# piramelo.js and piramelo.wasm. `make serve` shows it at http://127.0.0.1:$(WEB_PORT)/.
WEB_BUILD = build-web
WEB_PORT ?= 8000
WEB_ENV = NODE_PATH=/usr/share/nodejs

.PHONY: web serve test-web

# The page's icons are drawn by the desktop build's icon maker, built first.
web:
	@sh scripts/install-deps.sh emscripten brotli zopfli terser
	@$(MAKE) --no-print-directory configure
	cmake --build $(BUILD) -j $(JOBS) --target piramelo-icons
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DPIRAMELO_WERROR=ON \
	  -DPIRAMELO_ICON_TOOL=$(abspath $(BUILD))/piramelo-icons
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@python3 scripts/page_figures.py $(WEB_BUILD)

# Sends each file compressed as the build stored it (brotli or gzip, as the browser accepts),
# with its type and caching headers; prints each request with the bytes it sent.
serve:
	@sh scripts/install-deps.sh python3
	python3 scripts/serve_page.py --port $(WEB_PORT) $(WEB_BUILD)

# The page in headless chromium (playwright-core drives the chromium on PATH; no browser is
# downloaded): the title, keys, a replay against the native headless trace, scores kept across
# a reload, a storage that fails; then on a phone and a tablet served by make serve's server:
# games by touch, the first visit's size, the manifest, an offline start, an update. The
# phone's shots stay in build-web-test/shots/.
WEB_TEST_TOOLS = build-web-test

test-web: build web
	python3 tests/web/asyncify_list_test.py
	@sh scripts/install-deps.sh chromium
	@command -v npm >/dev/null || sh scripts/install-deps.sh npm
	PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm install --prefix $(WEB_TEST_TOOLS) --no-audit --no-fund --no-save playwright-core@1
	NODE_PATH=$(abspath $(WEB_TEST_TOOLS))/node_modules CHROMIUM=$$(command -v chromium) \
	  node tests/web/browser_test.js $(WEB_BUILD) $(BUILD)/piramelo tests/headless/scripts/player_game.script
	NODE_PATH=$(abspath $(WEB_TEST_TOOLS))/node_modules CHROMIUM=$$(command -v chromium) \
	  node tests/web/touch_test.js $(WEB_BUILD) $(WEB_TEST_TOOLS)/shots

# Breaks the game on purpose, one mutation of tests/mutants/mutants.txt at a time, in a scratch
# copy built in build-mutants/, and runs the tests against each; prints every mutation the
# tests miss and fails if there is one. Not part of `make test`: it takes a while.
mutants: deps
	python3 scripts/mutants.py --build build-mutants --jobs $(JOBS)

# The Debian packages, built with Debian's own tools from a copy of the files git knows of (all
# but those it ignores) as they stand in the work tree: build-deb/ then holds the source package (piramelo_VERSION.dsc and
# .tar.xz) and the binary one (piramelo_VERSION_ARCH.deb), which lintian must pass with no
# error and no warning. The package's own tests are left to `make test`; give
# DEB_BUILD_OPTIONS= to run them in the package build as well.
DEB_BUILD = build-deb
DEB_BUILD_OPTIONS ?= nocheck
DEB_TOOLS = debhelper lintian dpkg-dev fakeroot

.PHONY: deb

deb:
	@sh scripts/install-deps.sh $(DEB_TOOLS)
	rm -rf $(DEB_BUILD)
	mkdir -p $(DEB_BUILD)/piramelo
	git ls-files -z --cached --others --exclude-standard \
	  | tar --null --no-recursion --ignore-failed-read -T - -cf - | tar -xf - -C $(DEB_BUILD)/piramelo
	@# debian/rules is a makefile of its own: this make's variables stay out of it.
	cd $(DEB_BUILD)/piramelo && env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL \
	  DEB_BUILD_OPTIONS="$(strip $(DEB_BUILD_OPTIONS) parallel=$(JOBS))" \
	  dpkg-buildpackage --build=source,binary --no-sign \
	  $(if $(filter nocheck,$(DEB_BUILD_OPTIONS)),--build-profiles=nocheck)
	lintian --info --display-info --fail-on error,warning $(DEB_BUILD)/piramelo_*.changes
