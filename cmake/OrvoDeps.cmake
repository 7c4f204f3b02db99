# The three third-party libraries of the system, as imported targets:
#   Orvo::gsm       libgsm (GSM 06.10 full rate)
#   Orvo::jpeg      libjpeg-turbo, IJG API 62
#   Orvo::xvidcore  XviD 1.0 API (xvid.h); on Windows an import library of
#                   xvidcore.dll, which the user installs with XviD
# Windows builds take them from ${ORVO_DEPS}/<triple> (tools/build-deps.sh);
# the native build takes Debian's own packages.

function(orvo_import name lib inc)
  if(NOT EXISTS ${lib})
    message(WARNING "${name}: ${lib} missing; run tools/setup.sh")
    return()
  endif()
  add_library(Orvo::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(Orvo::${name} PROPERTIES
    IMPORTED_LOCATION ${lib}
    INTERFACE_INCLUDE_DIRECTORIES ${inc})
endfunction()

if(ORVO_WINDOWS)
  set(ORVO_DEPS_PREFIX ${ORVO_DEPS}/${ORVO_TRIPLE})
  orvo_import(gsm ${ORVO_DEPS_PREFIX}/lib/libgsm.a ${ORVO_DEPS_PREFIX}/include)
  orvo_import(jpeg ${ORVO_DEPS_PREFIX}/lib/libjpeg.a ${ORVO_DEPS_PREFIX}/include)
  orvo_import(xvidcore ${ORVO_DEPS_PREFIX}/lib/libxvidcore.a ${ORVO_DEPS_PREFIX}/include)
else()
  find_library(ORVO_GSM_LIB gsm)
  find_library(ORVO_JPEG_LIB jpeg)
  find_library(ORVO_XVID_LIB xvidcore)
  find_path(ORVO_GSM_INC gsm.h PATH_SUFFIXES gsm)
  foreach(v GSM JPEG XVID)
    if(NOT ORVO_${v}_LIB)
      message(WARNING "native ${v} library missing; run tools/setup.sh")
    endif()
  endforeach()
  if(ORVO_GSM_LIB AND ORVO_GSM_INC)
    add_library(Orvo::gsm UNKNOWN IMPORTED GLOBAL)
    set_target_properties(Orvo::gsm PROPERTIES IMPORTED_LOCATION ${ORVO_GSM_LIB}
      INTERFACE_INCLUDE_DIRECTORIES ${ORVO_GSM_INC})
  endif()
  if(ORVO_JPEG_LIB)
    add_library(Orvo::jpeg UNKNOWN IMPORTED GLOBAL)
    set_target_properties(Orvo::jpeg PROPERTIES IMPORTED_LOCATION ${ORVO_JPEG_LIB})
  endif()
  if(ORVO_XVID_LIB)
    add_library(Orvo::xvidcore UNKNOWN IMPORTED GLOBAL)
    set_target_properties(Orvo::xvidcore PROPERTIES IMPORTED_LOCATION ${ORVO_XVID_LIB})
  endif()
endif()
