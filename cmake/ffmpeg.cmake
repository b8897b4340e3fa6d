# velq_ffmpeg: libavcodec and libswscale, built from source while configuring. Presets with the same target share a build.
set(VELQ_FFMPEG_SOURCE "$ENV{VELQ_FFMPEG_SOURCE}" CACHE PATH "An FFmpeg 5.1 source tree; without one, Debian's is fetched")

block()
    set(scripts ${PROJECT_SOURCE_DIR}/scripts)
    set(source ${VELQ_FFMPEG_SOURCE})
    if(NOT source)
        set(source ${PROJECT_SOURCE_DIR}/build/sources/ffmpeg)
        execute_process(COMMAND ${scripts}/fetch-source.sh ffmpeg ${source} COMMAND_ERROR_IS_FATAL ANY)
    endif()

    if(WIN32)
        set(target windows)
    elseif(VELQ_LIBFUZZER)
        set(target fuzz)
    else()
        set(target native)
    endif()
    set(prefix ${PROJECT_SOURCE_DIR}/build/ffmpeg/${target})
    execute_process(COMMAND ${scripts}/build-ffmpeg.sh ${target} ${source} ${prefix} COMMAND_ERROR_IS_FATAL ANY)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${scripts}/build-ffmpeg.sh)

    add_library(velq_ffmpeg INTERFACE)
    target_include_directories(velq_ffmpeg SYSTEM INTERFACE ${prefix}/include)
    target_link_libraries(velq_ffmpeg INTERFACE
        ${prefix}/lib/libavcodec.a ${prefix}/lib/libswscale.a ${prefix}/lib/libavutil.a)
endblock()
