# The window program's icon, drawn from the same SVG as the Linux one (with rsvg-convert
# and ImageMagick, at build time), and its version resource: KS936_WINDOWS_RESOURCE is
# the .rc file to add to ks936-config.exe, KS936_WINDOWS_ICON the icon (the installer
# uses it too).
find_program(KS936_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KS936_IMAGEMAGICK_CONVERT convert REQUIRED)

set(svg ${PROJECT_SOURCE_DIR}/packaging/ks936-config.svg)
set(KS936_WINDOWS_ICON ${PROJECT_BINARY_DIR}/ks936-config.ico)
set(icon_commands)
set(icon_images)
foreach(size 16 24 32 48 64 256)
    set(image ${PROJECT_BINARY_DIR}/icon/ks936-config-${size}.png)
    list(APPEND icon_commands COMMAND ${KS936_RSVG_CONVERT} -w ${size} -h ${size} -o ${image} ${svg})
    list(APPEND icon_images ${image})
endforeach()
add_custom_command(OUTPUT ${KS936_WINDOWS_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/icon
    ${icon_commands}
    COMMAND ${KS936_IMAGEMAGICK_CONVERT} ${icon_images} ${KS936_WINDOWS_ICON}
    DEPENDS ${svg}
    COMMENT "Drawing the Windows icon")
add_custom_target(ks936-windows-icon DEPENDS ${KS936_WINDOWS_ICON})

set(KS936_WINDOWS_RESOURCE ${PROJECT_BINARY_DIR}/ks936-config.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ks936-config.rc.in ${KS936_WINDOWS_RESOURCE} @ONLY)
