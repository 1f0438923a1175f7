// SPDX-License-Identifier: MIT
// The library's one entry point, looked up by name by the program.
#include "analysis_window/Unit_Filter_analysis.h"

#include <string_view>

extern "C" Q_DECL_EXPORT quimbrell::Analysis_window* quimbrell_create_analysis_window(int interface_version,
                                                                                      quimbrell::Analysis_host* host) {
    if (interface_version != quimbrell::Analysis_window_interface_version || !host) return nullptr;
    return new quimbrell::analysis_window::TFilter_analysis(*host);
}

// The name and the type the program looks the entry up with.
static_assert(std::string_view(Create_analysis_window_symbol) == "quimbrell_create_analysis_window");
[[maybe_unused]] static constexpr Create_analysis_window_function Entry = &quimbrell_create_analysis_window;
