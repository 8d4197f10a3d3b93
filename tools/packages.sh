# The Debian packages the build needs; sourced by run.sh and test.sh.
# qt6-translations-l10n gives Qt's own texts (the buttons of its dialogs) in Russian.
# Qt Charts finds itself only beside the development files of Qt OpenGL, which it does not pull in.
BUILD_PACKAGES=(g++ cmake ninja-build pkgconf zlib1g-dev libdeflate-dev libjpeg62-turbo-dev libstorm-dev nlohmann-json3-dev qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-tools-dev qt6-l10n-tools libsqlite3-dev qt6-translations-l10n)
# The Debian package's build: dependencies computed by dpkg-shlibdeps, which needs `file` too.
PACKAGE_PACKAGES=(dpkg-dev file)
# The tests; the installed program's test also validates the desktop files and builds the package.
TEST_PACKAGES=(libgtest-dev desktop-file-utils appstream "${PACKAGE_PACKAGES[@]}")
# Only for the fuzz step of test.sh: clang and its fuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
