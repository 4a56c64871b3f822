# Installation and the Debian package. Every program finds its data as "<exe dir>/../share/<name>",
# so the installed layout is the build tree's: programs in bin/, read-only data in share/.
include(GNUInstallDirs)

foreach(program quillet quillet-cli tessel tessel-cli orvane)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()

# What the programs made or copied into <build>/share at build time (help pages, tips, web
# templates, the skin template and its library, the player's own data).
install(DIRECTORY ${QUILLET_SHARE_DIR}/quillet ${QUILLET_SHARE_DIR}/tessel ${QUILLET_SHARE_DIR}/orvane
        DESTINATION ${CMAKE_INSTALL_DATADIR} OPTIONAL)

set(dist_dir ${PROJECT_SOURCE_DIR}/dist)
file(GLOB desktop_entries ${dist_dir}/desktop/*.desktop)
install(FILES ${desktop_entries} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
file(GLOB metainfo_files ${dist_dir}/metainfo/*.metainfo.xml)
install(FILES ${metainfo_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${dist_dir}/mime/example.orvane.Quillet.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
file(GLOB manual_pages ${dist_dir}/man/*.1)
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Icons: the drawings are SVG; the PNG sizes are rendered from them at build time, so the
# repository holds no binary pictures.
set(app_icons quillet tessel orvane)
set(mime_icons application-x-orvane-show application-x-orvane-skin-project)
set(icon_sizes 16 24 32 48 64 128 256)
set(icon_root ${CMAKE_BINARY_DIR}/icons/hicolor)
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
set(rendered_icons)
foreach(icon ${app_icons} ${mime_icons})
  if(icon IN_LIST app_icons)
    set(context apps)
  else()
    set(context mimetypes)
  endif()
  install(FILES ${dist_dir}/icons/${icon}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/${context})
  foreach(size ${icon_sizes})
    set(png ${icon_root}/${size}x${size}/${context}/${icon}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_root}/${size}x${size}/${context}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${dist_dir}/icons/${icon}.svg
      DEPENDS ${dist_dir}/icons/${icon}.svg
      VERBATIM)
    list(APPEND rendered_icons ${png})
  endforeach()
endforeach()
add_custom_target(desktop_icons ALL DEPENDS ${rendered_icons})
install(DIRECTORY ${icon_root} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# cpack -G DEB in the build folder makes the package; library dependencies come from
# dpkg-shlibdeps, the programs that are started rather than linked are listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillet)
set(CPACK_PACKAGE_VENDOR "Maruvo")
set(CPACK_PACKAGE_CONTACT "Maruvo <support@orvane.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "slide show editor, skin designer and player")
set(CPACK_PACKAGE_DESCRIPTION
    "Quillet browses image folders as thumbnails and assembles slide shows of images, clips and\n"
    "sub-shows with texts and sounds; Orvane presents them; Tessel designs the player's skin.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# gzip keeps the test that builds the package quick; dpkg reads it like any other.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The player loads its decoders at run time: playbin, WAV, MP2/MP3, MIDI through fluidsynth
# with a General MIDI sound font, the AVI codecs, and the sound outputs.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "xdg-utils, shared-mime-info, hicolor-icon-theme, adwaita-icon-theme, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, gstreamer1.0-plugins-bad, gstreamer1.0-libav, fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gstreamer1.0-pulseaudio, gstreamer1.0-alsa, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "wine")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orvane.example/")
include(CPack)
