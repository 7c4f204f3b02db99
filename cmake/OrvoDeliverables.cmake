# The target "deliverables": what a build gives its users and what is
# checked of it without running the test suite on it: every program and
# library outside tests/ (the product, the add-ons, the tools and the
# libraries they are made of) and the programs of the i686 smoke set.
#
# tools/test.sh builds only this of the Windows build it does not test
# (the i686 build on a machine whose kernel runs no 32-bit code, the x86_64
# build on one that does): the test programs of that build would never run,
# and compiling them was the larger half of its build. The build checks
# (label "build") and the smoke set need nothing else.

function(orvo_buildsystem_targets dir out)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    orvo_buildsystem_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

set(orvo_deliverables "")
foreach(area IN LISTS ORVO_AREAS)
  if(area STREQUAL "tests" OR NOT EXISTS ${CMAKE_SOURCE_DIR}/${area}/CMakeLists.txt)
    continue()
  endif()
  orvo_buildsystem_targets(${CMAKE_SOURCE_DIR}/${area} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(excluded ${t} EXCLUDE_FROM_ALL)
    if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$" AND NOT excluded)
      list(APPEND orvo_deliverables ${t})
    endif()
  endforeach()
endforeach()
get_property(orvo_smoke_programs GLOBAL PROPERTY ORVO_SMOKE_PROGRAMS)
foreach(t IN LISTS orvo_smoke_programs)
  if(TARGET ${t})
    list(APPEND orvo_deliverables ${t})
  endif()
endforeach()
list(REMOVE_DUPLICATES orvo_deliverables)
add_custom_target(deliverables)
if(orvo_deliverables)
  add_dependencies(deliverables ${orvo_deliverables})
endif()

# The target "vm_smoke": the deliverables and the programs of the smoke set
# that runs in the emulated machine (label i686-vm-smoke, tools/vm-i686.sh).
get_property(orvo_vm_smoke_programs GLOBAL PROPERTY ORVO_VM_SMOKE_PROGRAMS)
add_custom_target(vm_smoke)
add_dependencies(vm_smoke deliverables)
foreach(t IN LISTS orvo_vm_smoke_programs)
  if(TARGET ${t})
    add_dependencies(vm_smoke ${t})
  endif()
endforeach()
