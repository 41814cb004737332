// Terms the showcases v56 to v64 share.
#include "corvane/capture/showcase_v56_v64_terms.hpp"

namespace corvane {

DatarefMap gear_down_store(int legs) {
    DatarefMap store = outside_view_store();
    for (int leg = 0; leg < legs; ++leg) store.set(showcase_ref::gear_deploy(leg), 1.0f);
    return store;
}

}  // namespace corvane
