# The model runtime and the text-recognition models come from the cache that
# scripts/fetch-ocr-deps.sh fills; configuring and building never reach the network.
set(_deps_default "$ENV{TAVRINOX_DEPS_DIR}")
if(NOT _deps_default)
  if(DEFINED ENV{XDG_CACHE_HOME} AND NOT "$ENV{XDG_CACHE_HOME}" STREQUAL "")
    set(_deps_default "$ENV{XDG_CACHE_HOME}/tavrinox-deps")
  else()
    set(_deps_default "$ENV{HOME}/.cache/tavrinox-deps")
  endif()
endif()
set(TAVRINOX_DEPS_DIR "${_deps_default}" CACHE PATH "Cache of the fetched onnxruntime and model files")

set(_ort_dir ${TAVRINOX_DEPS_DIR}/onnxruntime-0.4.9)
set(_models_dir ${TAVRINOX_DEPS_DIR}/ocr-models-1.4.2)
foreach(required ${_ort_dir}/include/onnxruntime_c_api.h ${_ort_dir}/lib/libonnxruntime.so.1
                 ${_models_dir}/det.onnx ${_models_dir}/rec.onnx)
  if(NOT EXISTS ${required})
    message(FATAL_ERROR "${required} is missing: run scripts/install-deps.sh (or scripts/fetch-ocr-deps.sh) first")
  endif()
endforeach()

# Headers only: the program loads the library when text recognition first needs it, so a
# missing library leaves the program running with the on-device engine unavailable.
add_library(OnnxRuntimeHeaders INTERFACE)
target_include_directories(OnnxRuntimeHeaders SYSTEM INTERFACE ${_ort_dir}/include)

# The library sits in the build tree's lib/ under its SONAME; every program built here finds it
# through its run path.
set(TAVRINOX_LIBRARY_DIR ${CMAKE_BINARY_DIR}/lib)
configure_file(${_ort_dir}/lib/libonnxruntime.so.1 ${TAVRINOX_LIBRARY_DIR}/libonnxruntime.so.1 COPYONLY)
list(APPEND CMAKE_BUILD_RPATH ${TAVRINOX_LIBRARY_DIR})

# The model folder in the resource folder beside the program (app/tavrinox), byte for byte.
set(TAVRINOX_MODEL_DIR ${CMAKE_BINARY_DIR}/app/resources/Models/PP-OCRv6Tiny)
set(_model_sources ${CMAKE_SOURCE_DIR}/resources/Models/PP-OCRv6Tiny)
configure_file(${_models_dir}/det.onnx ${TAVRINOX_MODEL_DIR}/det/inference.onnx COPYONLY)
configure_file(${_models_dir}/rec.onnx ${TAVRINOX_MODEL_DIR}/rec/inference.onnx COPYONLY)
foreach(file det/inference.yml rec/inference.yml NOTICE.md)
  configure_file(${_model_sources}/${file} ${TAVRINOX_MODEL_DIR}/${file} COPYONLY)
endforeach()

pkg_check_modules(TESSERACT REQUIRED IMPORTED_TARGET tesseract)
