/*
 * Opens the detector and recogniser as onnxruntime sessions and runs single float tensors through
 * them. openSessions loads the library, or finds it already loaded, builds one environment from
 * the settings and hands it to both sessions, which hold it by shared_ptr so that it outlives
 * them. A run lends the caller's floats to an input tensor, executes the model and copies the
 * outputs into plain vectors. Statuses from the C API go through check, which turns a failure into
 * an exception, so raw pointers are put into owning handles right after they are created.
 */
#include "app/ocr/OnnxRuntimeBackend.h"

#include "app/ocr/OnnxRuntimeError.h"
#include "app/ocr/TextRecognitionError.h"

#include <onnxruntime_c_api.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <string>

namespace tavrinox {

namespace {

// Holds one of two states: `api` set and `error` empty, or `api` null and `error` saying why.
// Callers test `api`.
struct LoadedLibrary {
    const OrtApi* api = nullptr;
    QString error;
};

// The library starts a telemetry system with its environment: a device identifier and a queue of
// usage events (the program's path, its memory and processor time) under ~/.cache, a log file in
// /tmp for every process, and uploads of the queue. Nothing of a screenshot tool leaves the
// machine unasked. The variable keeps that system from starting, so it is set before the library
// is loaded. The program sets no other variable, so adding this one leaves in place the
// environment that other threads may be reading.
void keepTelemetryOff()
{
    ::setenv("ORT_DISABLE_TELEMETRY", "1", 1);
}

// dlopen once per name; the handle stays open for the process's life, since sessions and
// environments may outlive any one backend object.
LoadedLibrary loadLibrary(const QString& name)
{
    static std::mutex lock;
    static std::map<QString, LoadedLibrary> loaded;
    // Held across dlopen as well as the lookup, so two threads asking for the same name cannot
    // both load it; the second finds the first one's entry.
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto it = loaded.find(name); it != loaded.end()) {
        return it->second;
    }
    LoadedLibrary library;
    keepTelemetryOff();
    // RTLD_NOW resolves the library's functions here, so a missing symbol shows up as a load error
    // instead of in the middle of a run. RTLD_LOCAL keeps its symbols out of the lookup of
    // libraries loaded later.
    void* handle = ::dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror describes the latest failure and clears it, so it is read before any other dl
        // call. It may return null, which becomes an empty reason.
        const char* reason = ::dlerror();
        library.error = QStringLiteral("The onnxruntime library could not be loaded: ") + QString::fromLocal8Bit(reason ? reason : "");
    } else if (auto getApiBase = reinterpret_cast<const OrtApiBase* (*)()>(::dlsym(handle, "OrtGetApiBase"))) {
        const OrtApiBase* base = getApiBase();
        // ORT_API_VERSION comes from the header this was built with. A library too old to know
        // that version returns null, which is reported below instead of being called through.
        library.api = base ? base->GetApi(ORT_API_VERSION) : nullptr;
        if (library.api == nullptr) {
            library.error = QStringLiteral("The onnxruntime library does not offer API version %1.").arg(ORT_API_VERSION);
        }
    } else {
        library.error = QStringLiteral("The onnxruntime library has no OrtGetApiBase.");
    }
    // A library that failed is tried again next time: the user may install it meanwhile.
    if (library.api != nullptr) {
        loaded.emplace(name, library);
    }
    return library;
}

// Throws onnxruntime's own error for a failed call; releases the status either way.
void check(const OrtApi* api, OrtStatus* status)
{
    // A null status is how the C API reports success, and there is nothing to release.
    if (status == nullptr) {
        return;
    }
    const int code = api->GetErrorCode(status);
    // The text belongs to the status, so it is copied into a QString before the status is
    // released.
    const QString message = QString::fromUtf8(api->GetErrorMessage(status));
    api->ReleaseStatus(status);
    throw OnnxRuntimeError(code, message);
}

// The release functions are reached through the API table at run time, so the deleter is a
// std::function that captures the table. An empty handle never calls its deleter, so a
// default-made one needs none.
template <typename T>
using OrtHandle = std::unique_ptr<T, std::function<void(T*)>>;

// What both sessions share. Members are destroyed in reverse order, so `env`, the first handle, is
// released after the options and memory descriptions made under it.
struct OnnxEnvironment {
    const OrtApi* api = nullptr;
    OrtHandle<OrtEnv> env;
    OrtHandle<OrtSessionOptions> options;
    OrtHandle<OrtMemoryInfo> cpuMemory;
    // Asks the arena to give back what it holds at the end of the run; none without an arena.
    OrtHandle<OrtRunOptions> releaseArena;
};

QStringList declaredNames(const OrtApi* api, const OrtSession* session, bool inputs)
{
    // This is the library's own default allocator: it is borrowed here and must not be released.
    OrtAllocator* allocator = nullptr;
    check(api, api->GetAllocatorWithDefaultOptions(&allocator));
    size_t count = 0;
    check(api, inputs ? api->SessionGetInputCount(session, &count) : api->SessionGetOutputCount(session, &count));
    QStringList names;
    for (size_t i = 0; i < count; ++i) {
        char* name = nullptr;
        check(api, inputs ? api->SessionGetInputName(session, i, allocator, &name)
                          : api->SessionGetOutputName(session, i, allocator, &name));
        // The name was allocated by the library for this call. It is copied first, then given back
        // to the same allocator that made it.
        names.append(QString::fromUtf8(name));
        check(api, api->AllocatorFree(allocator, name));
    }
    return names;
}

// One loaded model. The names it declares are read once at construction, so asking for them later
// makes no library call.
class OnnxSession : public PaddleOCRModelSession {
public:
    OnnxSession(std::shared_ptr<OnnxEnvironment> environment, const QByteArray& model)
        : environment_(std::move(environment))
    {
        const OrtApi* api = environment_->api;
        OrtSession* session = nullptr;
        check(api, api->CreateSessionFromArray(environment_->env.get(), model.constData(), size_t(model.size()),
                                               environment_->options.get(), &session));
        // Owned before the names are read: if declaredNames throws, the destructor of OnnxSession
        // does not run, but this finished member still releases the session.
        session_ = OrtHandle<OrtSession>(session, [api](OrtSession* s) { api->ReleaseSession(s); });
        inputNames_ = declaredNames(api, session_.get(), true);
        outputNames_ = declaredNames(api, session_.get(), false);
    }

    QStringList inputNames() const override { return inputNames_; }
    QStringList outputNames() const override { return outputNames_; }

    PaddleOCRModelRunResult run(const QString& inputName, std::vector<float> data, const std::vector<std::int64_t>& shape,
                                const QStringList& outputNames) override
    {
        // The input tensor points into `data`, which is this method's own copy and so stays alive
        // for the whole run.
        std::vector<OrtHandle<OrtValue>> outputs = runOnce(nullptr, inputName, data, shape, outputNames);
        PaddleOCRModelRunResult result;
        for (size_t i = 0; i < outputs.size(); ++i) {
            // Outputs come back in the order they were asked for, so index i pairs a value with
            // its name. read copies the floats, because the handles free the library's memory when
            // this method returns.
            result.emplace(outputNames[qsizetype(i)], read(outputs[i].get()));
        }
        return result;
    }

    void releaseWorkingMemory(const QString& inputName, const std::vector<std::int64_t>& probeShape,
                              const QStringList& outputNames) override
    {
        // The handle is set only when the arena is on; without one there is nothing to shrink and
        // the probe run would be wasted.
        if (!environment_->releaseArena) {
            return;
        }
        // The product of the dimensions is the number of floats the probe needs: {1, 3, 32, 32}
        // gives 3072. A zero dimension gives an empty buffer, and a negative product is clamped to
        // 0 before the conversion to an unsigned size.
        std::int64_t count = 1;
        for (const std::int64_t dimension : probeShape) {
            count *= dimension;
        }
        std::vector<float> zeros(std::size_t(std::max<std::int64_t>(count, 0)), 0.0f);
        runOnce(environment_->releaseArena.get(), inputName, zeros, probeShape, outputNames);
    }

private:
    // Shared by real runs and the memory probe, which differ only in `options`; null means the
    // library's default run options. The caller must keep `data` alive and unchanged until this
    // returns.
    std::vector<OrtHandle<OrtValue>> runOnce(const OrtRunOptions* options, const QString& inputName,
                                             std::vector<float>& data, const std::vector<std::int64_t>& shape,
                                             const QStringList& outputNames)
    {
        const OrtApi* api = environment_->api;
        OrtValue* rawInput = nullptr;
        // Wraps the buffer without copying it. The length is in bytes, so 3072 floats are passed
        // as 12288, and it has to cover the shape or the call fails.
        check(api, api->CreateTensorWithDataAsOrtValue(environment_->cpuMemory.get(), data.data(),
                                                       data.size() * sizeof(float), shape.data(), shape.size(),
                                                       ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT, &rawInput));
        const OrtHandle<OrtValue> input(rawInput, [api](OrtValue* v) { api->ReleaseValue(v); });

        const std::string inputNameBytes = inputName.toStdString();
        const char* inputNamePointer = inputNameBytes.c_str();
        std::vector<std::string> outputNameBytes;
        for (const QString& name : outputNames) {
            outputNameBytes.push_back(name.toStdString());
        }
        // Pointers are taken only once all the strings are in place. Growing the vector moves its
        // strings, and a short string keeps its characters inside itself, so an earlier pointer
        // would dangle.
        std::vector<const char*> outputNamePointers;
        for (const std::string& name : outputNameBytes) {
            outputNamePointers.push_back(name.c_str());
        }
        // Null entries ask the library to allocate the outputs itself, since their sizes are not
        // known beforehand.
        std::vector<OrtValue*> rawOutputs(outputNamePointers.size(), nullptr);
        const OrtValue* inputs[] = {input.get()};
        OrtStatus* status = api->Run(session_.get(), options, &inputNamePointer, inputs, 1, outputNamePointers.data(),
                                     outputNamePointers.size(), rawOutputs.data());
        // The outputs get their owners before the status is checked, so that any value already
        // produced is released when check throws.
        std::vector<OrtHandle<OrtValue>> outputs;
        for (OrtValue* value : rawOutputs) {
            outputs.emplace_back(value, [api](OrtValue* v) {
                if (v != nullptr) {
                    api->ReleaseValue(v);
                }
            });
        }
        check(api, status);
        return outputs;
    }

    // Copies one tensor's shape and contents out of the library's memory, leaving the result
    // independent of `value`.
    PaddleOCRModelOutput read(const OrtValue* value) const
    {
        const OrtApi* api = environment_->api;
        OrtTensorTypeAndShapeInfo* rawInfo = nullptr;
        check(api, api->GetTensorTypeAndShape(value, &rawInfo));
        const OrtHandle<OrtTensorTypeAndShapeInfo> info(rawInfo,
                                                        [api](OrtTensorTypeAndShapeInfo* i) { api->ReleaseTensorTypeAndShapeInfo(i); });
        size_t dimensions = 0;
        check(api, api->GetDimensionsCount(info.get(), &dimensions));
        PaddleOCRModelOutput output;
        // GetDimensions fills a buffer supplied by the caller, so the vector is sized by the count
        // first.
        output.shape.resize(dimensions);
        check(api, api->GetDimensions(info.get(), output.shape.data(), dimensions));
        size_t bytes = 0;
        check(api, api->GetTensorSizeInBytes(value, &bytes));
        const void* data = nullptr;
        check(api, api->GetTensorData(value, &data));
        // Raw bytes read as 32-bit floats; a trailing partial element is ignored.
        const size_t count = bytes / sizeof(float);
        output.data.resize(count);
        // An empty tensor may have no valid data pointer, and memcpy must not be given one even
        // for zero bytes.
        if (count > 0) {
            std::memcpy(output.data.data(), data, count * sizeof(float));
        }
        return output;
    }

    std::shared_ptr<OnnxEnvironment> environment_;
    OrtHandle<OrtSession> session_;
    QStringList inputNames_;
    QStringList outputNames_;
};

// `all` leaves the switch and shares the final return with any value outside the enumeration, so
// every path returns a level.
GraphOptimizationLevel graphLevel(OnnxSessionSettings::GraphOptimization level)
{
    switch (level) {
    case OnnxSessionSettings::GraphOptimization::basic: return ORT_ENABLE_BASIC;
    case OnnxSessionSettings::GraphOptimization::extended: return ORT_ENABLE_EXTENDED;
    case OnnxSessionSettings::GraphOptimization::all: break;
    }
    return ORT_ENABLE_ALL;
}

// Builds everything the sessions share, before either is opened. The options must be complete on
// return, because both sessions then read them, on two threads.
std::shared_ptr<OnnxEnvironment> makeEnvironment(const OrtApi* api, const OnnxSessionSettings& settings)
{
    auto environment = std::make_shared<OnnxEnvironment>();
    environment->api = api;
    OrtEnv* env = nullptr;
    check(api, api->CreateEnv(ORT_LOGGING_LEVEL_WARNING, "tavrinox", &env));
    environment->env = OrtHandle<OrtEnv>(env, [api](OrtEnv* e) { api->ReleaseEnv(e); });
    // Switches telemetry events off through the API too, in addition to the environment variable
    // set before loading.
    check(api, api->DisableTelemetryEvents(env));
    OrtSessionOptions* options = nullptr;
    check(api, api->CreateSessionOptions(&options));
    environment->options = OrtHandle<OrtSessionOptions>(options, [api](OrtSessionOptions* o) { api->ReleaseSessionOptions(o); });
    check(api, api->SetSessionGraphOptimizationLevel(options, graphLevel(settings.graphOptimization)));
    // Operators run one after another, so the parallel work is inside an operator, on the intra-op
    // threads set next.
    check(api, api->SetSessionExecutionMode(options, ORT_SEQUENTIAL));
    check(api, api->SetIntraOpNumThreads(options, settings.intraOpThreads));
    check(api, api->AddSessionConfigEntry(options, "session.intra_op.allow_spinning", settings.allowSpinning ? "1" : "0"));
    check(api, api->AddSessionConfigEntry(options, "session.inter_op.allow_spinning", settings.allowSpinning ? "1" : "0"));
    check(api, settings.memoryArena ? api->EnableCpuMemArena(options) : api->DisableCpuMemArena(options));
    check(api, settings.memoryPattern ? api->EnableMemPattern(options) : api->DisableMemPattern(options));
    // Zero or a negative value adds no entry and leaves the library's own way of splitting work.
    if (settings.dynamicBlockBase > 0) {
        check(api, api->AddSessionConfigEntry(options, "session.dynamic_block_base",
                                              std::to_string(settings.dynamicBlockBase).c_str()));
    }
    OrtMemoryInfo* memory = nullptr;
    // Describes ordinary CPU memory; runOnce passes it to say where the input buffer lies. It
    // allocates no tensor memory itself.
    check(api, api->CreateCpuMemoryInfo(OrtArenaAllocator, OrtMemTypeDefault, &memory));
    environment->cpuMemory = OrtHandle<OrtMemoryInfo>(memory, [api](OrtMemoryInfo* m) { api->ReleaseMemoryInfo(m); });
    // Leaving the handle empty without an arena is what makes releaseWorkingMemory return early.
    if (settings.memoryArena) {
        OrtRunOptions* release = nullptr;
        check(api, api->CreateRunOptions(&release));
        environment->releaseArena = OrtHandle<OrtRunOptions>(release, [api](OrtRunOptions* r) { api->ReleaseRunOptions(r); });
        check(api, api->AddRunConfigEntry(release, "memory.enable_memory_arena_shrinkage", "cpu:0"));
    }
    return environment;
}

} // namespace

OnnxRuntimeBackend::OnnxRuntimeBackend(QString libraryName, OnnxSessionSettings settings)
    : libraryName_(std::move(libraryName)), settings_(settings)
{
}

PaddleOCRModelSessions OnnxRuntimeBackend::openSessions(const QByteArray& detectionModel, const QByteArray& recognitionModel)
{
    const LoadedLibrary library = loadLibrary(libraryName_);
    if (library.api == nullptr) {
        // A library that cannot be loaded gets this separate error, while failures after loading
        // surface as OnnxRuntimeError from check.
        throw TextRecognitionError::paddleOCRUnavailable(library.error);
    }
    std::shared_ptr<OnnxEnvironment> environment = makeEnvironment(library.api, settings_);
    PaddleOCRModelSessions sessions;
    sessions.environment = environment;
    // Both sessions are built side by side, the recogniser's on a thread of its own: 210-240 ms
    // for the two instead of 270-300 here. A failure of the detector's still comes first, as in
    // the order of use; the future waits for the other build either way.
    std::future<std::unique_ptr<OnnxSession>> recognition = std::async(std::launch::async, [&] {
        return std::make_unique<OnnxSession>(environment, recognitionModel);
    });
    // If this throws, the future's destructor waits for the other thread, and that thread's own
    // result or error is dropped. The future is declared after `environment`, so it is destroyed
    // first and the captured references stay valid until the thread ends.
    sessions.detection = std::make_unique<OnnxSession>(environment, detectionModel);
    // Waits for the second build and rethrows here whatever it threw on its thread.
    sessions.recognition = recognition.get();
    return sessions;
}

} // namespace tavrinox
