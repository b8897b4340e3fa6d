# A few lines over the CMake presets. Every target installs the packages that it lacks.
.PHONY: dll test test-native test-windows lint clean

# $(call build,PRESET[,TARGETS])
build = { test -f build/$(1)/build.ninja || cmake --preset $(1); } && cmake --build --preset $(1) $(if $(2),--target $(2))

dll: packages-build
	$(call build,windows,velqfilters)

test: lint test-native test-windows

test-native: packages-test
	$(call build,sanitize)
	ctest --preset sanitize

test-windows: dll packages-test
	$(call build,windows)
	scripts/with-wine.sh ctest --preset windows

lint: dll packages-lint
	scripts/lint.sh

clean:
	rm -rf build

packages-%:
	@scripts/install-packages.sh $*

# The targets share build directories and the package manager's lock.
.NOTPARALLEL:
