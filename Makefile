# SPDX-License-Identifier: MIT
# The two commands that matter: `make play` and `make test`. See README.md.
BUILD      ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD  ?= build-web
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all install build package play tour display-check level-map contact-sheet test test-unit test-sanitize fuzz bench format clean web serve-web web-package

all: build

install:
	@bash scripts/install.sh

$(BUILD)/build.ninja: CMakeLists.txt
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

build: install $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# The Debian packages durnhold, wavecrate, libzelvo3 and libzelvo-dev, in $(BUILD)/.
package: build
	cmake --build $(BUILD) --target package

# Says in one line when there is no display to play on, before building anything.
play: display-check build
	@bash scripts/play.sh $(BUILD)

display-check:
ifeq ($(strip $(DISPLAY)$(WAYLAND_DISPLAY)),)
	$(error make play: no display (DISPLAY is not set), the game needs one for its window)
endif

# Every test: unit, OpenGL and end-to-end (the last two under an Xvfb started here); the same
# tests built with AddressSanitizer and UndefinedBehaviorSanitizer; then every fuzz target for
# FUZZ_SMOKE_SECONDS under libFuzzer.
FUZZ_SMOKE_SECONDS ?= 10
test: build
	bash scripts/with-xvfb.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600
	$(MAKE) --no-print-directory test-sanitize
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: install
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDH_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  bash scripts/with-xvfb.sh ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) --timeout 1200

# Long fuzzing with libFuzzer (clang). FUZZ_SECONDS per target.
FUZZ_SECONDS ?= 60
fuzz: install
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DDH_FUZZ=ON $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	bash scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# BENCH_EARLIER: an earlier build's folder, whose timedemo runs in turn with this one's.
BENCH_ROUNDS ?= 2
BENCH_EARLIER ?=
bench: build
	@cd $(BUILD) && for b in bench/*; do [ -x "$$b" ] && echo "== $$b" && bash $(CURDIR)/scripts/with-xvfb.sh "./$$b"; done; true
	@echo "== timedemo of the tour, 1024x768: culling off and with the cells, alternated"
	@bash scripts/culling-bench.sh $(BUILD) $(BENCH_ROUNDS) $(BENCH_EARLIER)
	@echo "== light of the tour, every 10th frame at 1024x768"
	@bash scripts/tour-light.sh $(BUILD) 10

# The tour demo (the whole game won): in a window with a display, else filmed into build/tour.mp4.
tour: build
	@bash scripts/tour.sh $(BUILD)

# A top-down map of the level's surfaces with the test walks: build/run/level_map.png
level-map: build
	cmake --build $(BUILD) --target level_map

# The art on one sheet (figures in every animation from four sides, swords, door, waterfall, font):
# $(CONTACT_OUT)/contact_sheet.png
CONTACT_OUT ?= $(BUILD)/contact_sheet
contact-sheet: build
	cmake --build $(BUILD) --target dh_contact_views dh_image_assets
	bash game/tools/contact_sheet.sh $(BUILD) $(CONTACT_OUT)

# The game for a web page in $(WEB_BUILD)/: durnhold.html, durnhold.js, durnhold.wasm and
# durnhold.data (the game's data). The native build makes the data (its generators, demos, baked
# lightmaps, and the songs rendered by the sound library for the browser); emscripten compiles
# the game. Debian's emscripten runs on Debian's node modules, which NODE_PATH names for any node.
WEB_NATIVE_TARGETS = dh_world dh_image_assets dh_sound_data dh_web_songs dh_run_config dh_tour_demo \
  dh_baked_lightmaps
web: install $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(WEB_NATIVE_TARGETS)
	bash scripts/web-stage.sh $(BUILD) $(WEB_BUILD)/stage
	NODE_PATH=/usr/share/nodejs emcmake cmake -S web -B $(WEB_BUILD)/cmake -G Ninja \
	  -DDH_NATIVE_BUILD=$(abspath $(BUILD)) -DDH_WEB_DATA=$(abspath $(WEB_BUILD))/stage
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/cmake -j $(JOBS)
	cp $(WEB_BUILD)/cmake/durnhold.js $(WEB_BUILD)/cmake/durnhold.wasm $(WEB_BUILD)/cmake/durnhold.data web/page/durnhold.html $(WEB_BUILD)/
	@echo "web: $(WEB_BUILD)/durnhold.html ($$(du -ch $(WEB_BUILD)/durnhold.* | tail -1 | cut -f1) with its data)"

# The page for a game portal: $(BUILD)/durnhold-web-VERSION.zip holds the four files of the page
# at its top, as a static server serves them.
WEB_VERSION = $(shell grep -m1 '^project' CMakeLists.txt | grep -o 'VERSION [0-9.]*' | cut -d' ' -f2)
web-package: web
	rm -f $(BUILD)/durnhold-web-$(WEB_VERSION).zip
	cd $(WEB_BUILD) && zip -q -X $(abspath $(BUILD))/durnhold-web-$(WEB_VERSION).zip \
	  durnhold.html durnhold.js durnhold.wasm durnhold.data
	@echo "web-package: $(BUILD)/durnhold-web-$(WEB_VERSION).zip ($$(du -h $(BUILD)/durnhold-web-$(WEB_VERSION).zip | cut -f1))"

# Serves $(WEB_BUILD) on 127.0.0.1 only.
WEB_PORT ?= 8039
serve-web: web
	@echo "serve-web: http://127.0.0.1:$(WEB_PORT)/durnhold.html (Ctrl+C ends it)"
	python3 -m http.server --bind 127.0.0.1 --directory $(WEB_BUILD) $(WEB_PORT)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
