#pragma once
// Runs one function on a thread of its own and hands its result to a callback on the main
// thread. Each task gets a scene object named "AsyncTask" whose component polls once a frame
// and destroys the object after delivering, so the callback runs exactly once, in the first
// frame whose poll sees the task done: never inside Start, whatever the function's speed.
//
// The worker and the main thread share one TaskInfo. Its done flag is read and written only
// under the record's own lock; the result is written before the flag is set and read after it
// was seen set, so the lock hand-over orders the two. The task function must not touch the
// engine or data the main thread changes meanwhile.
//
// A function that throws does not end the game: the worker catches the error, and the poll
// logs it and delivers a TaskFailure (inside the result) instead of a value.
//
// There is no cancellation and no join: the thread is detached and ends with the function.
// Destroying the object early stops the polling, not the thread.
#include <any>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Runtime;
}

namespace framework {

// What a task takes and gives back: any value, or none (an empty std::any).
using TaskData = std::any;
// The function a task runs, on its worker thread.
using Task = std::function<TaskData(TaskData input)>;
// Receives the task's result on the main thread.
using TaskCallback = std::function<void(TaskData result)>;

// The result delivered for a task whose function threw.
struct TaskFailure {
    std::string message;  // the error's text
};

// The record shared by a task's worker thread and the main thread.
class TaskInfo {
public:
    // Reads the done flag under isDoneLock.
    bool IsDone() const {
        std::lock_guard<std::mutex> lock(isDoneLock);
        return isDone;
    }
    // Writes the done flag under isDoneLock.
    void SetIsDone(bool done) {
        std::lock_guard<std::mutex> lock(isDoneLock);
        isDone = done;
    }

    // The function's result (or a TaskFailure); written by the worker before IsDone turns true.
    TaskData OutData;

private:
    mutable std::mutex isDoneLock;
    bool isDone = false;
};

class AsyncTask : public engine::Component {
public:
    // Creates an object "AsyncTask" with an AsyncTask and runs `task(inData)` on a new thread;
    // `onFinishedCallback` gets the result on the main thread in a later frame.
    static engine::Ref<AsyncTask> Start(engine::Runtime& runtime, TaskData inData, Task task,
                                        TaskCallback onFinishedCallback);

    // Stores the callback, makes a fresh TaskInfo and starts the worker thread at once.
    void Run(TaskData data, Task task, TaskCallback onFinishedCallback);

    // The running task's shared record; none before Run and after delivery.
    std::shared_ptr<TaskInfo> taskInfo;
    // Called on the main thread with the result; a task without one drops its result.
    TaskCallback onFinishedCallback;

protected:
    // The poll: delivers a finished task's result and destroys this object.
    void OnFrame() override;
};

}  // namespace framework
