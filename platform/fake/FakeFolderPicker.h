#pragma once

#include "platform/FolderPicker.h"

#include <QList>

namespace tavrinox {

// Answers with a scripted choice at once and records each request.
class FakeFolderPicker final : public FolderPicker {
public:
    std::optional<QString> answer;
    QList<FolderPickerRequest> requests;

    QCoro::Task<std::optional<QString>> chooseFolder(FolderPickerRequest request) override
    {
        requests.append(request);
        co_return answer;
    }
};

} // namespace tavrinox
