#include "ui/graph/layout/background_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#elif defined(__APPLE__)
#include <pthread.h>
#endif

namespace zorel::ui::graph {

void lowerCurrentThreadPriority() {
#if defined(__linux__)
    // On Linux a nice value belongs to a single thread. At 10 the thread weighs a tenth of
    // an ordinary one: it still runs on any core left free.
    setpriority(PRIO_PROCESS, id_t(gettid()), 10);
#elif defined(__APPLE__)
    pthread_set_qos_class_self_np(QOS_CLASS_UTILITY, 0);
#endif
}

} // namespace zorel::ui::graph
