# The two commands a newcomer types: `make run` and `make test`; before a
# commit, `make lint` (and `make format` to mend what it finds).
# Each installs the Debian packages it needs first.

PRESET ?= debug
BUILD  := build/$(PRESET)
# Root installs directly; anyone else through sudo, where there is one.
SUDO   := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

# The Debian packages, one list per purpose; each command installs what it needs.

# Building and running the program: the compiler and build tools, Qt, and the
# keyboard library's headers, which Qt's CMake files look for and say so at
# every configure when they are missing. lrelease compiles the translations
# into the program; Qt's own French for its dialogs (qtbase_fr.qm) is loaded
# at start; Liberation Sans stands in for the designed font; libcups sends a
# print queue's jobs.
RUN_DEPS := g++ cmake ninja-build pkg-config qt6-base-dev libgl-dev libxkbcommon-dev \
            qt6-tools-dev qt6-l10n-tools qt6-translations-l10n fonts-liberation libcups2-dev

# The benchmarks (bench/, built when Google Benchmark is found).
BENCH_DEPS := libbenchmark-dev
# `make bench-desktop`: the program and its floors (bench/desktop/) on an X
# display of its own with a window manager and a private session bus, watched
# and driven through python3-xlib (XDamage, XTest); ps finds what the bus
# started; the dark run uses Qt's GTK platform theme and GTK's Adwaita dark.
BENCH_DESKTOP_DEPS := $(BENCH_DEPS) python3-xlib xvfb openbox dbus-daemon procps \
                      qt6-gtk-platformtheme gnome-themes-extra

# Everything the tests use besides what the program needs. GoogleTest, and
# the benchmarks, which `make test` builds too.
TEST_DEPS := libgtest-dev libgmock-dev $(BENCH_DEPS)
# Printing: the PDF read-back tests (pdftotext, pdfinfo) and their font, and the
# enscript | ps2pdf pipeline that bench/print_compare.sh measures against.
TEST_DEPS += poppler-utils fonts-dejavu-core enscript ghostscript time
# The Unicode data that the stand-ins for invisible characters are checked against.
TEST_DEPS += unicode-data
# The paper tests compile Canadian, American and French locales from the C
# library's sources, as a machine may have none of them installed.
TEST_DEPS += locales
# Installing: the menu entry's and the metadata's validators, and the display and
# key presses that the run of the installed program needs.
TEST_DEPS += desktop-file-utils appstream xvfb xdotool
# The desktop tests: a window manager to frame the window, and X tools to read it.
TEST_DEPS += openbox x11-utils
# Desktops: a private session bus with a stand-in global menu registrar, and a
# Wayland compositor nested in the X display for the program's native client.
TEST_DEPS += dbus-daemon dbus-bin python3-dbus python3-gi weston qt6-wayland
# Screen readers: the accessibility bus and its Python client that read the
# running program, and Orca, whose speech is checked.
TEST_DEPS += at-spi2-core gir1.2-atspi-2.0 procps orca
# Print queues: the print server, its lpadmin and its PDF queue's filter and
# driver, which the tests run privately.
TEST_DEPS += cups-daemon cups-client cups-filters cups-filters-core-drivers
# A dark desktop: Qt's GTK platform theme with GTK's Adwaita dark, and
# ImageMagick's import for the screenshot its colours are measured on.
TEST_DEPS += qt6-gtk-platformtheme gnome-themes-extra imagemagick

# `make lint` and `make format`: the formatter that .clang-format is written
# for, and the shell script checker.
CLANG_FORMAT := clang-format-14
LINT_DEPS    := clang-format-14 shellcheck

# `make package`: dpkg-shlibdeps works out the package's library dependencies.
PACKAGE_DEPS := dpkg-dev

# `make fuzz`: clang and its libFuzzer runtime.
FUZZ_DEPS := clang libclang-rt-14-dev

# What `packages` installs; each command sets it for itself and what it runs.
PACKAGES ?= $(RUN_DEPS)

.PHONY: all packages deps configure build run test translations bench bench-desktop fuzz package \
        lint format clean

all: build

# Installs those of PACKAGES that are missing.
packages:
	@if command -v dpkg-query >/dev/null 2>&1; then \
	  missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; \
	  done); \
	  if [ -n "$$missing" ]; then \
	    if [ -n "$(SUDO)" ] && ! command -v $(SUDO) >/dev/null 2>&1; then \
	      echo "Missing Debian packages, and no sudo to install them with. As root, run:" >&2; \
	      echo "  apt-get install --no-install-recommends" $$missing >&2; \
	      exit 1; \
	    fi; \
	    echo "Installing:" $$missing; \
	    $(SUDO) apt-get update && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $$missing; \
	  fi; \
	fi

# Everything the program and every test need, for a machine that runs the tests.
deps:
	@$(MAKE) --no-print-directory packages PACKAGES="$(RUN_DEPS) $(TEST_DEPS)"

# Configured at every command, so that what a command just installed (the
# tests' GoogleTest, the benchmarks' library) is found.
configure: packages
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

# The program users get: the release build, without the test build's
# sanitizers, and only the program (and the help file beside it, copied at
# configure), not the tests or the benchmarks.
run: packages
	cmake --preset release
	cmake --build --preset release --target quorvane
	build/release/app/quorvane

test: PACKAGES = $(RUN_DEPS) $(TEST_DEPS)
test: build
	ctest --preset $(PRESET) -j$$(nproc)

# Brings translations/*.ts in step with the code: new texts come out unfinished
# for Qt Linguist, and `make test` fails until each has its translation.
translations: configure
	cmake --build --preset $(PRESET) --target translations

bench:
	$(MAKE) build PRESET=release PACKAGES="$(RUN_DEPS) $(BENCH_DEPS)"
	build/release/bench/quorvane-bench

# The release program against its floors on a display of its own, BENCH_PAIRS
# pairs in English, in French and on a dark theme.
BENCH_PAIRS ?= 30
bench-desktop:
	@$(MAKE) --no-print-directory packages PACKAGES="$(RUN_DEPS) $(BENCH_DESKTOP_DEPS)"
	cmake --preset release
	cmake --build --preset release --target quorvane desktop-floors
	/usr/bin/python3 bench/desktop/run_desktop_bench.py build/release --pairs $(BENCH_PAIRS)

# Every fuzz target (build/fuzz/fuzz/*_fuzz) runs for FUZZ_SECONDS on a copy of its
# committed corpus, fuzz/corpus/<name>/, so what it finds stays out of the tree.
# Clang and its libFuzzer runtime are needed for this target only.
FUZZ_BUILD   := build/fuzz
FUZZ_SECONDS ?= 30
FUZZ_FLAGS   := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined

fuzz: PACKAGES = $(RUN_DEPS) $(FUZZ_DEPS)
fuzz: packages
	@[ -f $(FUZZ_BUILD)/build.ninja ] || CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)"
	cmake --build $(FUZZ_BUILD) --target fuzzers
	@set -e; for fuzzer in $(FUZZ_BUILD)/fuzz/*_fuzz; do \
	  name=$$(basename $$fuzzer _fuzz); \
	  corpus=$(FUZZ_BUILD)/corpus/$$name; \
	  rm -rf $$corpus; mkdir -p $$corpus; \
	  if [ -d fuzz/corpus/$$name ]; then cp fuzz/corpus/$$name/* $$corpus/; fi; \
	  echo "Fuzzing $$name for $(FUZZ_SECONDS) s"; \
	  $$fuzzer -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_BUILD)/$$name- $$corpus; \
	done

# The Debian package, from the release build: build/release/quorvane_<version>_<arch>.deb.
# dpkg-dev's dpkg-shlibdeps works out the package's library dependencies.
package:
	$(MAKE) build PRESET=release PACKAGES="$(RUN_DEPS) $(PACKAGE_DEPS)"
	cd build/release && cpack

# Every tracked C++ file formatted as .clang-format says, and every tracked
# shell script (*.sh, or a sh or bash #! line) free of shellcheck findings;
# both are checked in full before the run fails.
lint:
	@$(MAKE) --no-print-directory packages PACKAGES="$(LINT_DEPS)"
	@status=0; \
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) --dry-run -Werror || status=1; \
	scripts=$$(git ls-files | while read -r file; do \
	  [ -f "$$file" ] || continue; \
	  case $$file in \
	    *.sh) echo "$$file" ;; \
	    *) head -n1 "$$file" | grep -qE '^#!(/usr/bin/env +|/bin/|/usr/bin/)(ba)?sh( |$$)' && echo "$$file" ;; \
	  esac; \
	done); \
	shellcheck $$scripts || status=1; \
	[ "$$status" -eq 0 ] && echo "lint: clean" || echo "lint: findings above (make format mends the C++ ones)" >&2; \
	exit $$status

format:
	@$(MAKE) --no-print-directory packages PACKAGES=$(CLANG_FORMAT)
	git ls-files -z '*.cpp' '*.h' | xargs -0 $(CLANG_FORMAT) -i

clean:
	rm -rf build
