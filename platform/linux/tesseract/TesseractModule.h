#pragma once

// The one entry point of libtavrinox-tesseract.so: a new system recogniser, owned by the caller.
// Program and module are built together from one tree, so the C++ interface crosses safely.

namespace tavrinox {

class TextRecognizer;

using TesseractModuleFactory = TextRecognizer* (*)();
inline constexpr const char* kTesseractModuleFactorySymbol = "tavrinoxMakeTesseractTextRecognizer";

} // namespace tavrinox
