#include "framework/AsyncTask.h"

#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Runtime.h"

namespace framework {

namespace {

// The worker body: the result first, then the flag under the lock.
void Work(const std::shared_ptr<TaskInfo>& info, const Task& task, TaskData data) {
    try {
        if (!task) throw std::runtime_error("no task function was given");
        info->OutData = task(std::move(data));
    } catch (const std::exception& e) {
        info->OutData = TaskFailure{e.what()};
    } catch (...) {
        info->OutData = TaskFailure{"unknown exception"};
    }
    info->SetIsDone(true);
}

}  // namespace

engine::Ref<AsyncTask> AsyncTask::Start(engine::Runtime& runtime, TaskData inData, Task task,
                                        TaskCallback onFinishedCallback) {
    engine::SceneObject* object = runtime.CreateObject("AsyncTask");
    AsyncTask* component = object->AddComponent<AsyncTask>();
    component->Run(std::move(inData), std::move(task), std::move(onFinishedCallback));
    return component;
}

void AsyncTask::Run(TaskData data, Task task, TaskCallback callback) {
    onFinishedCallback = std::move(callback);
    auto info = std::make_shared<TaskInfo>();
    taskInfo = info;
    try {
        std::thread([info, task = std::move(task), data = std::move(data)]() mutable {
            Work(info, task, std::move(data));
        }).detach();
    } catch (const std::system_error& e) {
        // No thread to be had: the task fails, and the poll reports it like any other failure.
        info->OutData = TaskFailure{std::string("the worker thread could not start: ") + e.what()};
        info->SetIsDone(true);
    }
}

void AsyncTask::OnFrame() {
    if (!taskInfo || !taskInfo->IsDone()) return;
    std::shared_ptr<TaskInfo> info = std::move(taskInfo);
    taskInfo.reset();
    if (const auto* failure = std::any_cast<TaskFailure>(&info->OutData))
        log().Error("[AsyncTask] The task failed: " + failure->message);
    // Destroyed at the end of this frame, even if the callback throws.
    runtime().Destroy(object());
    if (onFinishedCallback) onFinishedCallback(std::move(info->OutData));
}

}  // namespace framework
