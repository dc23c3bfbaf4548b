/*
 * Builds an objective and evaluates one slice on a separate thread, then publishes the grid or the
 * error's text through ready_.
 */
#include "contours/SliceJob.h"

#include <exception>
#include <utility>

namespace sodrava {

SliceJob::SliceJob(FunctionSettings function, Method method, SlicePlane plane)
    : thread_([this, function = std::move(function), method,
               plane = std::move(plane)](std::stop_token stop) {
          // The objective watches programStop_, not the thread's token, so a stop is forwarded to
          // it; otherwise the join could wait on a program's answer.
          const std::stop_callback wake(stop, [this] { programStop_.Request(); });
          try {
              const std::unique_ptr<RunObjective> f = MakeSliceObjective(
                  function, method, static_cast<int>(plane.base.size()), &programStop_);
              grid_ = EvaluateSlice(*f, plane, stop);
          } catch (const std::exception& error) {
              // An exception that left the thread's function would end the whole process.
              failure_ = error.what();
          }
          // Stored last: the release pairs with the acquire in Ready, so whoever sees true also
          // sees grid_ and failure_ complete.
          ready_.store(true, std::memory_order_release);
      })
{}

SliceJob::~SliceJob() = default;

}  // namespace sodrava
