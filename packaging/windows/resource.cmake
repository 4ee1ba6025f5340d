# The programs' icon, drawn from the same SVG as the Linux one (with rsvg-convert and
# ImageMagick, at build time), their manifests and their version resources:
# ks936_windows_resource() adds them to a program; KS936_WINDOWS_ICON is the icon (the
# installer uses it too), KS936_PUBLISHER the name Windows shows as their publisher.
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

set(KS936_PUBLISHER "KS936 Config developers")

# ks936_windows_resource(TARGET DESCRIPTION): the icon, the manifest (run as the user,
# Windows 10 and 11, common controls 6) and the version resource of one program.
function(ks936_windows_resource target description)
    set(KS936_PROGRAM_NAME ${target})
    set(KS936_PROGRAM_DESCRIPTION "${description}")
    set(KS936_PROGRAM_MANIFEST ${PROJECT_BINARY_DIR}/${target}.manifest)
    configure_file(${KS936_WINDOWS_PACKAGING}/program.manifest.in ${KS936_PROGRAM_MANIFEST} @ONLY)
    set(resource ${PROJECT_BINARY_DIR}/${target}.rc)
    configure_file(${KS936_WINDOWS_PACKAGING}/program.rc.in ${resource} @ONLY)
    target_sources(${target} PRIVATE ${resource})
    # The resource holds the icon, drawn at build time, and the manifest.
    set_source_files_properties(${resource} PROPERTIES
        OBJECT_DEPENDS "${KS936_WINDOWS_ICON};${KS936_PROGRAM_MANIFEST}")
    add_dependencies(${target} ks936-windows-icon)
endfunction()
set(KS936_WINDOWS_PACKAGING ${CMAKE_CURRENT_LIST_DIR})
