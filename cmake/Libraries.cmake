# Everything comes from the system's packages (packages.txt); nothing is vendored.
find_package(PkgConfig REQUIRED)

foreach(package fmt nlohmann_json SDL2 TinyGLTF meshoptimizer SQLite3 pugixml CURL OpenSSL ZXing CLI11 GTest
                benchmark)
    find_package(${package} REQUIRED)
endforeach()
find_package(ICU REQUIRED COMPONENTS i18n uc)

pkg_check_modules(sigc REQUIRED IMPORTED_TARGET sigc++-3.0)
pkg_check_modules(gles REQUIRED IMPORTED_TARGET egl glesv2)
pkg_check_modules(pango REQUIRED IMPORTED_TARGET pangocairo)
pkg_check_modules(stb REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(zip REQUIRED IMPORTED_TARGET libzip)
pkg_check_modules(httplib REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(ffmpeg REQUIRED IMPORTED_TARGET
                  libavformat libavcodec libavfilter libavdevice libavutil libswscale libswresample)
