# A few lines over the CMake presets. Every target installs the packages that it lacks.
.PHONY: dll demo test test-native test-windows lint bench fuzz fuzz-coverage fuzz-valgrind clean

ifneq ($(words [$(CURDIR)]),1)
$(error FFmpeg cannot be built in a folder whose path holds a space, so move the project out of "$(CURDIR)")
endif

# $(call build,PRESET[,TARGETS])
build = { test -f build/$(1)/build.ninja || cmake --preset $(1); } && cmake --build --preset $(1) $(if $(2),--target $(2))

dll: packages-build
	$(call build,windows,velqfilters)

demo: dll packages-demo
	$(call build,windows,examples)
	scripts/with-wine.sh scripts/demo.sh

test: lint test-native test-windows demo

test-native: packages-test
	$(call build,sanitize)
	ctest --preset sanitize

# The benchmark is only built, so that it cannot rot.
test-windows: dll packages-test
	$(call build,windows,all bench)
	scripts/with-wine.sh ctest --preset windows

lint: dll packages-lint
	scripts/lint.sh

# make bench [BENCH=mjpeg|mpeg]
bench: dll packages-test
	$(call build,windows,bench)
	scripts/with-wine.sh env --chdir build/windows wine bench.exe $(BENCH)

# make fuzz [FUZZ_SECONDS=1200] [FUZZ_TARGETS="mpeg_video mpeg_audio"]
FUZZ_SECONDS ?= 60
fuzz: packages-fuzz
	$(call build,fuzz,fuzzers)
	scripts/fuzz.sh run $(FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz-coverage: packages-fuzz
	$(call build,coverage,fuzzers)
	scripts/fuzz.sh coverage $(FUZZ_TARGETS)

fuzz-valgrind: packages-fuzz
	$(call build,native,fuzzers)
	scripts/fuzz.sh valgrind $(FUZZ_TARGETS)

clean:
	rm -rf build

packages-%:
	@scripts/install-packages.sh $*

# The targets share build directories and the package manager's lock.
.NOTPARALLEL:
