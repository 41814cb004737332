// Terms the showcases v56 to v64 share.
#include "corvane/capture/showcase_v56_v64_terms.hpp"

namespace corvane {

DatarefMap gear_down_store(int legs) {
    DatarefMap store = outside_view_store();
    set_gear_deploy(store, legs, 1.0f);
    return store;
}

}  // namespace corvane
