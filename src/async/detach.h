#pragma once

#include <QCoro/QCoroTask>

#include <utility>

namespace zorel::async {

// Lets a started coroutine run on by itself, for a caller that neither waits for it nor
// wants its result: `detach(store.openFile(path));`. A QCoro task runs from its call until
// its first suspension; once its task object is gone, the coroutine frees itself when it
// finishes. What it touches after a co_await must outlive it or be held by QPointer.
//
// The other half of the rule, inside coroutines: bind a task to a named local before
// awaiting it (`auto reading = host.readTextFile(path); co_await reading;`), never
// `co_await host.readTextFile(path)`. GCC 12 may destroy the temporaries of a co_await
// full-expression twice.
template <typename T> void detach(QCoro::Task<T>&& task) {
    [[maybe_unused]] QCoro::Task<T> runsOn = std::move(task);
}

} // namespace zorel::async
