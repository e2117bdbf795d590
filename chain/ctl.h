#pragma once

#include "chain/control_table.h"

#include <cstddef>

namespace quelm::chain {

// Every control whose value the computations read or write, named as on the pages, in the order of
// the table of controls.
enum class Ctl {
#define QUELM_CONTROL_NAME(name, entry) name,
    QUELM_CONTROLS(QUELM_CONTROL_NAME)
#undef QUELM_CONTROL_NAME
        Count
};

inline constexpr std::size_t controlCount = static_cast<std::size_t>(Ctl::Count);

} // namespace quelm::chain
